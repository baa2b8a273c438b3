// A material's texture, texture offset, colour and float properties as drawn, on one quad that
// fills the view.
#include "content/testdrive/primitives.h"
#include "tests/render/gl_fixture.h"

namespace {

class MaterialTest : public rendertest::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        auto tex = std::make_shared<engine::Texture>();
        tex->width = 2;
        tex->height = 1;
        tex->filter = false;
        tex->rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // left red, right blue
        material_ = content::testdrive::MakeMaterial("quad", tex);
        content::testdrive::Shapes s;
        s.Quad({0, 0, 5}, {0, 0, -1}, {0, 1, 0}, 8, 8);
        engine::GameObject* quad = world().CreateObject("Quad");
        auto* r = quad->AddComponent<engine::MeshRenderer>();
        r->SetMesh(s.Build("quad"));
        r->materials = {material_};
        auto* cam = world().CreateObject("Camera")->AddComponent<engine::Camera>();
        cam->fieldOfView = 40;
        auto& rs = world().renderSettings();
        rs.ambientLight = engine::Color(1);
        rs.fog = false;
        rs.sun = nullptr;
        Frames(1);
    }
    // Colour at a point given in fractions of the picture (from the top left).
    engine::Vec3 At(const rendertest::Image& img, float fx, float fy) {
        const int x = static_cast<int>(fx * static_cast<float>(img.width));
        const int y = static_cast<int>(fy * static_cast<float>(img.height));
        const std::uint8_t* p = &img.rgba[static_cast<std::size_t>((y * img.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    std::shared_ptr<engine::Material> material_;
};

TEST_F(MaterialTest, TextureOffsetColourAndEmissionChangeWhatIsDrawn) {
    const auto plain = Draw(false);
    // The viewer's left half shows the texture's left texel.
    const engine::Vec3 left = At(plain, 0.25f, 0.5f), right = At(plain, 0.75f, 0.5f);
    EXPECT_GT(left.x, left.z + 60);
    EXPECT_GT(right.z, right.x + 60);

    material_->textureOffset = {0.5f, 0};
    const auto shifted = Draw(false);
    EXPECT_GT(At(shifted, 0.25f, 0.5f).z, At(shifted, 0.25f, 0.5f).x + 60);

    material_->textureOffset = {0, 0};
    material_->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    const auto tinted = Draw(false);
    EXPECT_LT(At(tinted, 0.25f, 0.5f).x, left.x * 0.7f);

    // No light at all: black, unless the material glows by itself.
    material_->color = engine::Color(1);
    world().renderSettings().ambientLight = engine::Color(0, 0, 0, 1);
    const auto dark = Draw(false);
    EXPECT_LT(At(dark, 0.25f, 0.5f).x, 10);
    material_->SetFloat("_Emission", 1);
    const auto glowing = Draw(false);
    EXPECT_GT(At(glowing, 0.25f, 0.5f).x, 200);
}

TEST_F(MaterialTest, TheSkyFollowsItsBlendFromDayToNight) {
    // Nothing in front of the sky.
    world().Find("Quad")->SetActive(false);
    auto& rs = world().renderSettings();
    rs.skybox = content::testdrive::MakeMaterial("Sky", nullptr, engine::Color(1), "sky");
    double previous = 1e9;
    for (const float blend : {0.0f, 0.5f, 1.0f}) {
        rs.skybox->SetFloat("_Blend", blend);
        const auto img = Draw(false);
        const double b = img.Brightness(0, 0, img.width, img.height);
        EXPECT_LT(b, previous) << "blend " << blend;
        previous = b;
    }
    EXPECT_LT(previous, 40);
}

TEST_F(MaterialTest, GlassWithBothFacesDimsTheViewOnceAndTwoSidedMaterialsShowTheirBacks) {
    // White behind, and a pane of half-transparent black glass in front, built with both faces.
    material_->shader = "unlit";
    material_->mainTexture = nullptr;
    content::testdrive::Shapes pane;
    pane.Quad({0, 0, 3}, {0, 0, -1}, {0, 1, 0}, 1, 1);
    pane.Quad({0, 0, 3}, {0, 0, 1}, {0, 1, 0}, 1, 1);
    auto glass =
        content::testdrive::MakeMaterial("glass", nullptr, engine::Color(0, 0, 0, 0.5f), "transparent");
    engine::GameObject* g = world().CreateObject("Glass");
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetMesh(pane.Build("pane"));
    r->materials = {glass};
    Frames(1);
    const auto img = Draw(false);
    EXPECT_NEAR(At(img, 0.5f, 0.5f).x, 128, 8);  // dimmed once, not twice (64)
    EXPECT_GT(At(img, 0.05f, 0.05f).x, 250);     // white round the pane

    // One face only, seen from behind: culled, unless the material is two-sided.
    content::testdrive::Shapes back;
    back.Quad({0, 0, 3}, {0, 0, 1}, {0, 1, 0}, 1, 1);  // faces away from the camera
    r->SetMesh(back.Build("back"));
    glass->color = engine::Color(0, 0, 0, 1);
    glass->shader = "standard";
    EXPECT_GT(At(Draw(false), 0.5f, 0.5f).x, 250);
    glass->SetFloat("_Cull", 0);
    EXPECT_LT(At(Draw(false), 0.5f, 0.5f).x, 5);
}

TEST_F(MaterialTest, RepeatedObjectsGoOutInOneInstancedDrawCall) {
    content::testdrive::Shapes s;
    s.Box({-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f});
    auto box = s.Build("box");
    auto mat = content::testdrive::MakeMaterial("box", nullptr, engine::Color(0.2f, 0.8f, 0.3f, 1));
    world().Find("Quad")->SetActive(false);
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* o = world().CreateObject("Box");
        o->localPosition = {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 12};
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetMesh(box);
        r->materials = {mat};
    }
    Frames(1);
    const auto img = Draw(false);
    EXPECT_GT(img.Contrast(), 10);
    EXPECT_EQ(scene_->stats().instances, 100);
    EXPECT_EQ(scene_->stats().drawCalls, 1);  // no sky, no particles: the boxes alone
    EXPECT_EQ(scene_->stats().triangles, 100 * 12);
    // A material that asks not to be instanced draws object by object.
    mat->enableInstancing = false;
    Draw(false);
    EXPECT_EQ(scene_->stats().drawCalls, 100);
}

}  // namespace
