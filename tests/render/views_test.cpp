// The test street drawn headless from the game's views: every view shows something, the views
// differ, the HUD is drawn over them, and day/night, lights, rain and shadows show.
#include <SDL.h>

#include <fstream>

#include "content/hud/hud_names.h"
#include "content/testdrive/testdrive_scene.h"
#include "render/window_capture.h"
#include "tests/render/gl_fixture.h"

namespace {

using rendertest::Image;

class ViewsTest : public rendertest::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        world().RegisterScene("TestDrive", content::BuildTestDriveScene);
        ASSERT_TRUE(world().LoadSceneNow("TestDrive"));
        Frames(30);  // the bus settles on its springs, the camera behind it
        bus_ = content::TestDriveBus::Instance.get();
        sky_ = world().FindObjectOfType<content::TestDriveSky>();
        camera_ = vehicle::VehicleCamera::Instance.get();
        ASSERT_TRUE(bus_ && sky_ && camera_);
    }
    void View(int slot) {
        camera_->SwitchCamera(slot);
        Frames(2);
    }
    void Night(bool on) {
        sky_->SetNight(on);
        sky_->Snap();
        Frames(1);
    }
    content::TestDriveBus* bus_ = nullptr;
    content::TestDriveSky* sky_ = nullptr;
    vehicle::VehicleCamera* camera_ = nullptr;
};

TEST_F(ViewsTest, EveryViewShowsTheStreetDiffersFromTheOthersAndCarriesTheHud) {
    world().renderSettings().qualityLevel = 2;
    struct Shot {
        const char* name;
        Image image;
    };
    std::vector<Shot> shots;
    View(vehicle::VehicleCamera::Behind);
    shots.push_back({"behind_day", Draw()});
    View(vehicle::VehicleCamera::Cab);
    shots.push_back({"cab", Draw()});
    // At the stop with the door open: the door view.
    bus_->car->Teleport({-1.75f, 0.05f, 52}, engine::Quat(1, 0, 0, 0));  // the door beside the halte
    Frames(30);
    bus_->ToggleDoor();
    Frames(70);
    ASSERT_EQ(camera_->cameraMode(), vehicle::VehicleCamera::Door);
    shots.push_back({"door_at_stop", Draw()});
    bus_->ToggleDoor();
    Frames(70);
    View(vehicle::VehicleCamera::Behind);
    Frames(60);
    Night(true);
    bus_->ToggleLight();
    Frames(2);
    shots.push_back({"night_lights", Draw()});
    for (const Shot& s : shots) {
        s.image.Save(s.name);
        EXPECT_GT(s.image.Contrast(), 12.0) << s.name << " looks blank";
    }
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(shots[i].image.DifferenceTo(shots[j].image), 6.0)
                << shots[i].name << " vs " << shots[j].name;
    // The HUD is drawn over the view.
    const Image bare = Draw(false);
    EXPECT_GT(hud_->stats().quads, 20);
    EXPECT_GT(shots.back().image.DifferenceTo(bare), 1.0);
}

TEST_F(ViewsTest, TheOptionPanelDrawsOverTheMiddleOfTheScreen) {
    const Image before = Draw();
    auto* hud = world().FindObjectOfType<content::TestDriveHud>();
    ASSERT_TRUE(hud);
    hud->OpenOptions();
    Frames(1);
    const Image open = Draw();
    open.Save("hud_options");
    // The panel is a light window in the middle: its band above the title is nearly white, and the
    // middle of the screen changed.
    const int top = kHeight / 2 - 215 / 2;  // 430 units tall at the half scale of a 640 x 360 window
    EXPECT_GT(open.Brightness(kWidth / 2 - 100, top + 10, 200, 6), 220);
    EXPECT_GT(open.DifferenceTo(before), 15);
    EXPECT_FLOAT_EQ(world().timeScale(), 0.01f);
}

TEST_F(ViewsTest, NightIsDarkerAndHeadlightsLightTheRoadAhead) {
    const Image day = Draw(false);
    Night(true);
    const Image dark = Draw(false);
    bus_->ToggleLight();
    Frames(1);
    const Image lit = Draw(false);
    // Sky band at the top, and the road just ahead of the bus (below the middle of the screen).
    EXPECT_LT(dark.Brightness(0, 0, kWidth, kHeight / 5), day.Brightness(0, 0, kWidth, kHeight / 5) - 40);
    EXPECT_GT(lit.Brightness(kWidth / 2 - 40, kHeight / 2 - 30, 80, 20),
              dark.Brightness(kWidth / 2 - 40, kHeight / 2 - 30, 80, 20) + 3);
    EXPECT_GE(scene_->stats().beams, 2);
    EXPECT_GE(scene_->stats().pointLights, 1);  // street lamps are on at night
}

TEST_F(ViewsTest, LitStrobePointsLightTheirSurroundings) {
    world().renderSettings().qualityLevel = 2;
    Draw(false);
    EXPECT_EQ(scene_->stats().pointLights, 0);  // by day the street lamps are off
    bus_->ToggleStrobo();
    Frames(1);
    Draw(false);
    int lit = 0;
    for (auto* e : world().FindObjectsOfType<engine::ParticleEmitter>())
        lit += e->kind == engine::ParticleEmitter::Kind::Flash && e->emitting;
    ASSERT_GT(lit, 0);
    EXPECT_EQ(scene_->stats().pointLights, std::min(lit, 8));  // each lit flash point, up to 8 at quality 2
}

TEST_F(ViewsTest, RainAndShadowsShowAtTheirQuality) {
    world().renderSettings().qualityLevel = 0;
    const Image low = Draw(false);
    EXPECT_FALSE(scene_->stats().shadows);
    world().renderSettings().qualityLevel = 2;
    const Image high = Draw(false);
    EXPECT_TRUE(scene_->stats().shadows);
    EXPECT_GT(high.DifferenceTo(low), 0.5);
    sky_->SetRain(true);
    // Drops live in the renderer and fall frame by frame: draw a second of frames.
    Image rain;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        rain = Draw(false);
    }
    rain.Save("rain");
    EXPECT_GT(rain.DifferenceTo(high), 0.5);
}

TEST_F(ViewsTest, TheScreenCaptureReadsTheFrameAsDrawnWithItsHud) {
    render::WindowCapture capture(*window_);
    world().SetService<engine::ScreenCapture>(&capture);
    ASSERT_EQ(world().service<engine::ScreenCapture>(), &capture);
    scene_->Render(world(), kWidth, kHeight);
    hud_->Render(world(), kWidth, kHeight);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(capture.ReadRgb(w, h, rgb));
    const std::vector<std::uint8_t> top = window_->ReadPixels();  // RGBA rows from the top
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(w * h * 3));
    // Row 0 of the capture is the bottom row of the screen.
    for (int x = 0; x < w; x += 37)
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(rgb[static_cast<std::size_t>(x * 3 + c)],
                      top[static_cast<std::size_t>(((h - 1) * w + x) * 4 + c)]);
            ASSERT_EQ(rgb[static_cast<std::size_t>(((h - 1) * w + x) * 3 + c)],
                      top[static_cast<std::size_t>(x * 4 + c)]);
        }
    testkit::TempDir dir;
    const std::string path = (dir.path() / "2026-12-17-171300.png").string();
    ASSERT_TRUE(capture.WritePng(path));
    std::ifstream png(path, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    window_->Swap();
}

// The same programs compile as GLSL ES 3.00 and draw the same street.
class EsViewsTest : public ViewsTest {
  protected:
    bool PreferEs() const override { return true; }
};

TEST_F(EsViewsTest, TheStreetDrawsInOpenGlEs) {
    ASSERT_EQ(window_->dialect(), render::Dialect::Es300);
    world().renderSettings().qualityLevel = 2;
    const Image es = Draw();
    es.Save("gles_behind_day");
    EXPECT_GT(es.Contrast(), 12.0);
    EXPECT_TRUE(scene_->stats().shadows);
    EXPECT_GT(hud_->stats().quads, 20);
}

}  // namespace
