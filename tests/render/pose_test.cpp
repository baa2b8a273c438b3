// Animated parts as drawn: the animator's state poses the rig's joints in the drawn matrices while
// the objects' own transforms stay as the game left them.
#include "content/models/rig.h"
#include "render/transforms.h"
#include "testkit/testkit.h"

namespace {

using engine::Vec3;

class PoseTest : public testkit::WorldTest {
  protected:
    // Maps a point in the object's own space through the matrix held in poses_, so poses_.Build
    // must have run after the last Advance or the point shows an older pose.
    Vec3 DrawnPoint(const engine::GameObject& o, const Vec3& local) {
        engine::Mat4 m;
        EXPECT_TRUE(poses_.WorldMatrix(o, m));
        return Vec3(m * engine::Vec4(local, 1));
    }
    render::PoseTable poses_;
};

TEST_F(PoseTest, TheDoorStateSwingsTheLeavesOutAndBack) {
    engine::GameObject* door = world().CreateObject("Door");
    auto* anim = door->AddComponent<engine::Animator>();
    anim->AddState("Door", 1, false);
    auto* rig = door->AddComponent<models::Rig>();
    rig->kind = models::RigKind::Door;
    engine::GameObject* leaf = world().CreateObject("Leaf", door);
    rig->AddJoint(leaf);
    // The edge is one unit from the hinge, so a swing about the vertical axis moves its x from 0
    // towards -1; an x below -0.9 needs a turn of more than about 64 degrees.
    const Vec3 edge{0, 0, -1};  // the leaf's free edge, behind its hinge
    poses_.Build(world());
    EXPECT_NEAR(DrawnPoint(*leaf, edge).x, 0, 1e-4);

    anim->SetFloat("speed", 1);
    anim->Play("Door");
    world().Advance(1.2f);
    poses_.Build(world());
    EXPECT_LT(DrawnPoint(*leaf, edge).x, -0.9f);  // swung out to the left
    EXPECT_EQ(leaf->localRotation, engine::Quat(1, 0, 0, 0));

    anim->SetFloat("speed", -1);
    // At speed -1 the state runs backwards, so it starts from 1, its end, and the 1.2 seconds are
    // enough to bring the leaf back to x near 0.
    anim->Play("Door", 0, 1);
    world().Advance(1.2f);
    poses_.Build(world());
    EXPECT_NEAR(DrawnPoint(*leaf, edge).x, 0, 0.05f);
}

TEST_F(PoseTest, FigureStatesPoseTheBody) {
    engine::GameObject* person = world().CreateObject("Person");
    auto* anim = person->AddComponent<engine::Animator>();
    auto* rig = person->AddComponent<models::Rig>();
    std::vector<engine::GameObject*> joints;
    for (int i = 0; i < models::kFigureJoints; ++i) {
        // The first joint hangs from the person and all later ones from that first joint;
        // joints[0] is read only once it exists.
        joints.push_back(world().CreateObject("Joint", i == 0 ? person : joints[0]));
        rig->AddJoint(joints.back());
    }
    joints[models::kHips]->localPosition = {0, 0.95f, 0};
    const auto hipsHeight = [&] {
        poses_.Build(world());
        return DrawnPoint(*joints[models::kHips], {0, 0, 0}).y;
    };
    // The point 0.9 below the leg's joint has z near 0 while the leg hangs straight and near 0.9
    // when it is level.
    const auto footForward = [&] {
        poses_.Build(world());
        return DrawnPoint(*joints[models::kLegL], {0, -0.9f, 0}).z;
    };
    anim->Play("Idle");
    world().Advance(0.3f);
    // Taken from the Idle pose rather than the 0.95 set above, so Sit is judged by its drop alone.
    const float standing = hipsHeight();
    anim->Play("Sit");
    world().Advance(0.1f);
    EXPECT_LT(hipsHeight(), standing - 0.3f);
    EXPECT_GT(footForward(), 0.7f);  // thighs forward on the seat
    anim->Play("Walk");
    // The extremes start beyond any real value, so the first of the 40 samples, spread over 2
    // seconds, replaces both.
    float minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 40; ++i) {
        world().Advance(0.05f);
        minZ = std::min(minZ, footForward());
        maxZ = std::max(maxZ, footForward());
    }
    EXPECT_GT(maxZ - minZ, 0.3f);  // the legs swing
}

TEST_F(PoseTest, AnInactiveParentHidesWhatHangsBelowIt) {
    engine::GameObject* a = world().CreateObject("A");
    engine::GameObject* b = world().CreateObject("B", a);
    a->localPosition = {1, 2, 3};
    b->localPosition = {1, 0, 0};
    poses_.Build(world());
    engine::Mat4 m;
    ASSERT_TRUE(poses_.WorldMatrix(*b, m));
    // The fourth column holds the translation: (1, 2, 3) + (1, 0, 0) = (2, 2, 3), exact in floats.
    EXPECT_EQ(Vec3(m[3]), Vec3(2, 2, 3));
    a->SetActive(false);
    // There is no new Build after SetActive, so a table filled while A was active must already
    // refuse B.
    EXPECT_FALSE(poses_.WorldMatrix(*b, m));
}

}  // namespace
