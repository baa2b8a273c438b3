// Hidden-object culling: the coarse depth buffer hides only boxes wholly behind surfaces that are
// drawn (front faces, between the near and far planes), and leaving out what it hides changes no
// pixel of a city's picture.
#include "render/occlusion.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "tests/render/gl_fixture.h"

namespace {

using engine::Vec3;

// Two triangles of one quad, as a mesh, wound as given.
engine::Mesh QuadMesh(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    engine::Mesh m;
    m.positions = {a, b, c, d};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

engine::Mat4 ViewProj(const Vec3& eye, const Vec3& target) {
    return glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
           glm::lookAtLH(eye, target, Vec3(0, 1, 0));
}

// A wall 20 m wide and 10 m high across the view, 20 m ahead, facing the eye at (0, 1.5, 0).
const engine::Mesh kWall = QuadMesh({-10, 0, 20}, {-10, 10, 20}, {10, 10, 20}, {10, 0, 20});

TEST(OcclusionBufferTest, HidesOnlyBoxesWhollyBehindTheWall) {
    const std::vector<render::OccluderPolygon> wall = render::OccluderPolygonsOf(kWall);
    ASSERT_EQ(wall.size(), 1u);  // the two triangles make one quad
    EXPECT_EQ(wall[0].count, 4);
    const Vec3 eye{0, 1.5f, 0};
    render::OcclusionBuffer buffer;
    buffer.Begin(ViewProj(eye, {0, 1.5f, 1}), 0.3f);
    buffer.AddPolygons(wall, engine::Mat4(1), eye, false);
    EXPECT_GT(buffer.CoveredCells(), 0);
    struct Case {
        const char* what;
        Vec3 lo, hi;
        bool hidden;
    };
    const Case cases[] = {
        {"behind the middle", {-1, 2, 30}, {1, 4, 32}, true},
        {"far behind the middle", {-1, 1, 900}, {1, 3, 902}, true},
        {"behind, rising above the top", {-1, 20, 40}, {1, 25, 42}, false},
        {"behind, beside the wall", {20, 1, 30}, {22, 3, 32}, false},
        {"in front of the wall", {-1, 1, 10}, {1, 3, 12}, false},
        {"touching the wall's back", {-1, 2, 20.01f}, {1, 4, 22}, false},
        {"through the near plane", {-1, 1, -1}, {1, 2, 25}, false},
        {"behind the eye", {-1, 1, -30}, {1, 2, -25}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(buffer.BoxHidden(c.lo, c.hi, engine::Mat4(1)), c.hidden) << c.what;
}

TEST(OcclusionBufferTest, OnlyDrawnSurfacesHide) {
    const std::vector<render::OccluderPolygon> wall = render::OccluderPolygonsOf(kWall);
    const engine::Mat4 mirror = glm::scale(engine::Mat4(1), Vec3(-1, 1, 1));
    const Vec3 front{0, 1.5f, 0}, back{0, 1.5f, 40};
    struct Case {
        const char* what;
        Vec3 eye;
        bool twoSided;
        engine::Mat4 model;
        bool hidden;  // a box beyond the wall from the eye
    };
    const Case cases[] = {
        {"its front face", front, false, engine::Mat4(1), true},
        {"its back face: culled as drawn", back, false, engine::Mat4(1), false},
        {"two-sided, from behind", back, true, engine::Mat4(1), true},
        {"mirrored: its winding turns, from behind", back, false, mirror, true},
        {"mirrored, from the front", front, false, mirror, false},
    };
    for (const Case& c : cases) {
        const bool fromBack = c.eye.z > 20;
        render::OcclusionBuffer buffer;
        buffer.Begin(ViewProj(c.eye, c.eye + Vec3(0, 0, fromBack ? -1.0f : 1.0f)), 0.3f);
        buffer.AddPolygons(wall, c.model, c.eye, c.twoSided);
        const Vec3 lo{-1, 2, fromBack ? 8.0f : 30.0f};
        EXPECT_EQ(buffer.BoxHidden(lo, lo + Vec3(2, 2, 2), engine::Mat4(1)), c.hidden) << c.what;
    }
}

TEST(OcclusionBufferTest, TheNearAndFarPlanesBoundWhatHides) {
    const Vec3 eye{0, 1.5f, 0};
    const engine::Mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 300.0f) *
                                  glm::lookAtLH(eye, Vec3(-0.3f, 1.5f, 1), Vec3(0, 1, 0));
    // A street's side wall from 50 m behind the eye to 600 m ahead, facing the street: the part in
    // view still hides what stands behind it.
    const engine::Mesh side = QuadMesh({-4, 0, -50}, {-4, 15, -50}, {-4, 15, 600}, {-4, 0, 600});
    render::OcclusionBuffer buffer;
    buffer.Begin(viewProj, 0.3f);
    buffer.AddPolygons(render::OccluderPolygonsOf(side), engine::Mat4(1), eye, false);
    EXPECT_TRUE(buffer.BoxHidden({-20, 1, 40}, {-15, 5, 45}, engine::Mat4(1)));
    // A wall beyond the far plane is not drawn and hides nothing.
    const engine::Mesh far = QuadMesh({-200, 0, 400}, {-200, 100, 400}, {200, 100, 400}, {200, 0, 400});
    buffer.Begin(viewProj, 0.3f);
    buffer.AddPolygons(render::OccluderPolygonsOf(far), engine::Mat4(1), eye, false);
    EXPECT_EQ(buffer.CoveredCells(), 0);
    EXPECT_FALSE(buffer.BoxHidden({-120, 1, 410}, {-110, 5, 420}, engine::Mat4(1)));
}

TEST(OcclusionBufferTest, OnlyFlatConvexPairsJoinIntoQuads) {
    struct Case {
        const char* what;
        engine::Mesh mesh;
        std::size_t polygons;
    };
    const Case cases[] = {
        {"flat square", QuadMesh({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}), 1},
        {"bent along the diagonal", QuadMesh({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0.5f}), 2},
        {"flat but not convex", QuadMesh({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.2f, 0.8f, 0}), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(render::OccluderPolygonsOf(c.mesh).size(), c.polygons) << c.what;
    engine::Mesh broken = QuadMesh({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    broken.indices[4] = 9;  // out of range: the mesh is not used as an occluder
    EXPECT_TRUE(render::OccluderPolygonsOf(broken).empty());
}

class OcclusionViewTest : public rendertest::GlTest {};

TEST_F(OcclusionViewTest, LeavingOutHiddenRenderersChangesNoPixelOfJakarta) {
    world().renderSettings().qualityLevel = 2;
    content::RegisterScenes(world());
    engine::Settings().SetString("StartCity", "Jakarta");
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    world().Advance(2.0f);  // the city comes in; the bus settles
    auto* camera = vehicle::VehicleCamera::Instance.get();
    ASSERT_TRUE(camera);
    for (int view = 0; view < 2; ++view) {
        SCOPED_TRACE(view);
        camera->SwitchCamera(view);
        Frames(2);
        scene_->SetOcclusionCulling(false);
        const rendertest::Image all = Draw(false);
        const long allTriangles = scene_->stats().triangles;
        EXPECT_EQ(scene_->stats().occluded, 0);
        scene_->SetOcclusionCulling(true);
        const rendertest::Image culled = Draw(false);
        EXPECT_GT(scene_->stats().occluded, 0);
        EXPECT_LT(scene_->stats().triangles, allTriangles);
        EXPECT_GT(all.Contrast(), 5);
        EXPECT_TRUE(culled.rgba == all.rgba) << "mean difference " << culled.DifferenceTo(all);
    }
}

}  // namespace
