// World poses are cached: each write to a local transform (or a new parent) must reach the object
// and everything below it, and the world must hand a moved object once to each watcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "testkit/testkit.h"

namespace {

class TransformCache : public testkit::WorldTest {};

// The world matrix worked out from scratch along the parent chain.
engine::Mat4 Uncached(const engine::GameObject& o) {
    // Read from right to left: scale first, then rotate, then translate. Only local values and the
    // parent link are used, so no cached pose can leak into the expected result.
    engine::Mat4 m = glm::translate(engine::Mat4(1), engine::Vec3(o.localPosition)) *
                     glm::mat4_cast(engine::Quat(o.localRotation)) *
                     glm::scale(engine::Mat4(1), engine::Vec3(o.localScale));
    return o.parent() ? Uncached(*o.parent()) * m : m;
}

void ExpectPose(const engine::GameObject& o, const char* after) {
    const engine::Mat4 want = Uncached(o);
    const engine::Mat4& got = o.localToWorld();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << after << " [" << c << "][" << r << "]";
    // Column 3 of the matrix holds the translation. position() is checked separately because it is
    // another way of reading the pose.
    EXPECT_NEAR(glm::distance(o.position(), engine::Vec3(want[3])), 0, 1e-4f) << after;
}

TEST_F(TransformCache, EveryKindOfWriteReachesTheObjectAndItsDescendants) {
    auto* root = world().CreateObject("root");
    auto* mid = world().CreateObject("mid", root);
    auto* leaf = world().CreateObject("leaf", mid);
    auto* other = world().CreateObject("other");
    leaf->localPosition = {1, 2, 3};
    ExpectPose(*leaf, "first read");

    // The writes run in this order on the same objects and build on each other; the move of the
    // new parent, for example, only affects the leaf because the step before it put mid under
    // other.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"root position",
         [&] {
             root->localPosition = {10, 0, 0};
         }},
        {"root rotation", [&] { root->localRotation = engine::Euler(0, 90, 0); }},
        {"mid scale",
         [&] {
             mid->localScale = {2, 2, 2};
         }},
        {"mid +=", [&] { mid->localPosition += engine::Vec3(0, 5, 0); }},
        {"leaf *=", [&] { leaf->localRotation *= engine::Euler(30, 0, 0); }},
        {"SetPosition",
         [&] {
             mid->SetPosition({-4, 1, 7});
         }},
        {"Rotate",
         [&] {
             root->Rotate({0, 0, 15});
         }},
        {"LookAt",
         [&] {
             mid->LookAt({100, 0, 0});
         }},
        {"re-parent keeping the pose", [&] { mid->SetParent(other, true); }},
        {"move the new parent",
         [&] {
             other->localPosition = {0, 0, 50};
         }},
        {"re-parent dropping the pose", [&] { mid->SetParent(root, false); }},
    };
    // Reading all three levels first gives each a valid cached pose. Otherwise a level could still
    // be waiting for a refresh from the previous write, and a write that failed to invalidate it
    // would go unnoticed.
    for (const auto& [what, write] : writes) {
        (void)root->localToWorld();  // every level fresh before the write
        (void)mid->localToWorld();
        (void)leaf->localToWorld();
        write();
        // The leaf is read before mid, so it has to notice a change higher up without its parent
        // having been refreshed first.
        ExpectPose(*leaf, what);
        ExpectPose(*mid, what);
    }
    // Keeping the world pose on re-parenting still holds with cached poses.
    const engine::Vec3 before = leaf->position();
    mid->SetParent(other, true);
    // Looser than the other checks, because keeping the pose means working out new local values
    // under another parent, which adds rounding.
    EXPECT_NEAR(glm::distance(leaf->position(), before), 0, 1e-3f);
}

TEST_F(TransformCache, AWatcherSeesAMovedObjectOnceAndAStillOneNever) {
    auto* group = world().CreateObject("group");
    auto* still = world().CreateObject("still");
    auto* child = world().CreateObject("child", group);
    // The group is not watched, so it must not appear in the list itself, even when its move is
    // what changes the child.
    child->WatchPose(engine::GameObject::kPhysicsWatcher);
    still->WatchPose(engine::GameObject::kPhysicsWatcher);
    std::vector<std::string> seen;
    // Returns a copy of the names. Each call also uses up the list of moved objects, so a second
    // call straight after must come back empty.
    auto take = [&] {
        seen.clear();
        world().TakeMoved(engine::GameObject::kPhysicsWatcher,
                          [&](engine::GameObject& o) { seen.push_back(o.name); });
        return seen;
    };
    EXPECT_EQ(take(), (std::vector<std::string>{"child", "still"})) << "watching starts with one visit";
    EXPECT_TRUE(take().empty());
    group->localPosition = {1, 0, 0};  // the parent moves: the child's world pose changes
    // Two writes between visits still make one entry, and the position read afterwards is that of
    // the second.
    group->localPosition = {2, 0, 0};
    EXPECT_EQ(take(), (std::vector<std::string>{"child"}));
    EXPECT_NEAR(child->position().x, 2, 1e-6f);
    still->localPosition = engine::Vec3(still->localPosition);  // the same value: no move
    EXPECT_TRUE(take().empty());
    // Puts the child on the list just before its parent is destroyed, which takes the child with
    // it. The visit must then skip it; the child pointer is not used again.
    child->localScale = {3, 3, 3};
    world().DestroyImmediate(group);  // a destroyed object leaves the list
    EXPECT_TRUE(take().empty());
}

// Overriding OnBecameVisible makes this the renderer with a listener, to compare with a plain
// MeshRenderer that has none.
class Watcher : public engine::MeshRenderer {
    BISKOTA_COMPONENT(Watcher, engine::MeshRenderer)
  public:
    void OnBecameVisible() override { ++shown; }
    int shown = 0;
};

TEST_F(TransformCache, RenderersWithoutListenersStillTellWhetherTheyAreSeen) {
    // The camera keeps its default pose at the origin and looks along +z, so z = 20 is in view and
    // z = -20 is behind it.
    world().CreateObject("cam")->AddComponent<engine::Camera>();
    auto* ahead = world().CreateObject("ahead");
    ahead->localPosition = {0, 0, 20};
    auto* plain = ahead->AddComponent<engine::MeshRenderer>();
    auto* behind = world().CreateObject("behind");
    behind->localPosition = {0, 0, -20};
    auto* watcher = behind->AddComponent<Watcher>();
    Frames(1);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(watcher->isVisible());
    ahead->localPosition = {0, 0, -20};
    behind->localPosition = {0, 0, 20};
    Frames(1);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(watcher->isVisible());
    // Hidden in the first frame and seen in the second, so there was a single change to visible.
    EXPECT_EQ(watcher->shown, 1);
}

}  // namespace

namespace {

// The renderers the index hands out for a box test round `at` (half size `half`), by object name.
std::vector<std::string> Near(const engine::World& w, engine::Vec3 at, float half) {
    std::vector<std::string> names;
    w.rendererIndex().Query(
        [&](const engine::Vec3& c, float r) {
            // A box test on each axis, widened by the radius r: with half = 10 round x = 200, a
            // renderer centred at x = 400 is 200 away and is accepted only if r is at least 190.
            const engine::Vec3 d = glm::abs(c - at);
            return d.x <= half + r && d.y <= half + r && d.z <= half + r;
        },
        [&](engine::Renderer& r) { names.push_back(r.go().name); });
    // The order in which the index hands out renderers is not part of what is tested.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(TransformCache, TheRendererIndexFindsStillAndMovingRenderersWhereTheyAre) {
    auto* group = world().CreateObject("group");
    engine::GameObject* parts[3];
    for (int i = 0; i < 3; ++i) {
        parts[i] = world().CreateObject(std::string("part") + char('0' + i), group);
        parts[i]->localPosition = engine::Vec3(static_cast<float>(i) * 200, 0, 0);  // cells apart
        parts[i]->AddComponent<engine::MeshRenderer>();
    }
    auto* far = world().CreateObject("far");
    far->localPosition = {5000, 0, 0};
    far->AddComponent<engine::MeshRenderer>();
    Frames(4);  // all of them still long enough to be filed in the grid
    EXPECT_EQ(world().rendererIndex().movingCount(), 0u);
    EXPECT_EQ(Near(world(), {200, 0, 0}, 10), (std::vector<std::string>{"part1"}));

    group->localPosition = {0, 0, 1000};  // a parent moves: its renderers with it
    // No frame has run since the move, so the query itself must already give the new places and
    // not the old grid cells.
    EXPECT_TRUE(Near(world(), {200, 0, 0}, 10).empty());
    EXPECT_EQ(Near(world(), {400, 0, 1000}, 10), (std::vector<std::string>{"part2"}));
    // The three parts count as moving through their parent; "far" lies outside the group and stays
    // in the grid.
    EXPECT_EQ(world().rendererIndex().movingCount(), 3u);
    Frames(4);
    EXPECT_EQ(world().rendererIndex().movingCount(), 0u) << "still again, back in the grid";
    EXPECT_EQ(Near(world(), {400, 0, 1000}, 10), (std::vector<std::string>{"part2"}));

    parts[2]->SetActive(false);  // disabled and destroyed renderers leave the index
    world().DestroyImmediate(parts[0]);
    EXPECT_TRUE(Near(world(), {400, 0, 1000}, 10).empty());
    // This box spans x from -500 to 5500 and z from -2500 to 3500. All four places lie inside it,
    // so part0 and part2 are missing because they left the index and not because they are out of
    // reach.
    EXPECT_EQ(Near(world(), {2500, 0, 500}, 3000), (std::vector<std::string>{"far", "part1"}));
    parts[2]->SetActive(true);
    // Active again, the part is found at once, without a frame in between.
    EXPECT_EQ(Near(world(), {400, 0, 1000}, 10), (std::vector<std::string>{"part2"}));
}

}  // namespace
