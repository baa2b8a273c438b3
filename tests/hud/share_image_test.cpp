/*
 * Presses the share button's component and checks the whole path: the screen is read through a
 * fake capture service, written as a PNG in a temporary data folder and passed on as a share
 * request. The fixture puts the folder, sound recorder, capture service and fixed clock in place
 * before it creates the component. A press is finished by the next frame, so the tests call
 * Frames(1) between shareImage() and their checks of the results.
 */
#include "hud/share_image.h"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "content/hud/driving_hud.h"
#include "content/hud/hud_names.h"
#include "platform/audio.h"
#include "platform/data_dir.h"
#include "platform/screen_capture.h"
#include "platform/share.h"
#include "testkit/testkit.h"

namespace {

// A 3 × 2 screen: the bottom row red, green, blue; the top row white, black, grey.
class FakeScreen : public engine::ScreenCapture {
  public:
    int reads = 0;
    // Rows are given bottom first, three bytes to a pixel, so bytes 0 to 8 are the bottom row and
    // bytes 9 to 17 the top row. The test of the saved file depends on this order.
    bool ReadRgb(int& width, int& height, std::vector<std::uint8_t>& rgb) override {
        ++reads;
        width = 3;
        height = 2;
        rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
        return true;
    }
    bool WritePng(const std::string&) override { return false; }
};

class ShareImageTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        store::SetDataDir(dir.path() / "data");
        auto rec = std::make_unique<audio::RecordingBackend>();
        // The raw pointer is taken before Install() receives the backend, because the unique_ptr
        // is empty after the move.
        sounds = rec.get();
        audio::Install(std::move(rec));
        world().SetService<engine::ScreenCapture>(&screen);
        // A fixed clock makes the file name predictable: 17:13:00 on 17 December 2026 becomes
        // 2026-12-17-171300.png.
        local_time::SetFixedNow(local_time::Make(2026, 12, 17, 17, 13, 0));
        share = world().CreateObject("Share")->AddComponent<ShareImage>();
    }
    // The clock and the data folder are set through free functions and not held by the fixture, so
    // both are put back here before the next test runs.
    void TearDown() override {
        local_time::SetFixedNow(std::nullopt);
        store::SetDataDir({});
        WorldTest::TearDown();
    }
    const std::vector<share::ShareRequest>& Requests() { return share::Recording()->requests(); }

    testkit::TempDir dir;
    FakeScreen screen;
    audio::RecordingBackend* sounds = nullptr;
    ShareImage* share = nullptr;
};

TEST_F(ShareImageTest, APressSavesTheScreenAsAPngInTheDataFolderAndSharesIt) {
    share->shareImage();
    share->shareImage();  // the same frame: one picture
    EXPECT_TRUE(share->processing());
    Frames(1);
    EXPECT_FALSE(share->processing());
    EXPECT_EQ(screen.reads, 1);
    ASSERT_EQ(sounds->played.size(), 1u);
    EXPECT_EQ(sounds->played[0].item, "Camera_Click");

    const auto path = dir.path() / "data" / "2026-12-17-171300.png";
    EXPECT_EQ(share->lastFile(), path.string());
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << path;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // The picture stands upright: the screen's top row comes first in the file.
    EXPECT_EQ(std::vector<int>(pixels, pixels + 3), (std::vector<int>{255, 255, 255}));
    // Three pixels of three bytes fill the file's first row, so offset 9 is the first pixel of the
    // second row, the red one from the bottom of the screen.
    EXPECT_EQ(std::vector<int>(pixels + 9, pixels + 12), (std::vector<int>{255, 0, 0}));
    stbi_image_free(pixels);

    ASSERT_EQ(Requests().size(), 1u);
    const share::ShareRequest& r = Requests()[0];
    EXPECT_EQ(r.action, "android.intent.action.SEND");
    EXPECT_EQ(r.stream, "file://" + path.string());
    // rfind with position 0 can match only at the start, which makes this a prefix check; whatever
    // follows "now " is left open.
    EXPECT_EQ(r.text.rfind("Realistic bus driving with simple control, so much FUN!!\nDownload now ", 0), 0u);
    EXPECT_EQ(r.subject, "Play Now!");
    EXPECT_EQ(r.type, "image/jpeg");

    // Later presses take new pictures; within the same second the file is replaced.
    share->shareImage();
    Frames(1);
    EXPECT_EQ(Requests().size(), 2u);
    local_time::SetFixedNow(local_time::Make(2027, 1, 2, 3, 4, 5));
    share->shareImage();
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "2027-01-02-030405.png"));
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(ShareImageTest, WithoutAScreenNothingIsSharedAndTheButtonWorksAgain) {
    world().SetService<engine::ScreenCapture>(nullptr);
    share->shareImage();
    Frames(1);
    EXPECT_FALSE(share->processing());
    EXPECT_TRUE(Requests().empty());
    // The missing folder shows that the press stopped before any file was written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
}

TEST_F(ShareImageTest, TheHudsShareButtonTakesThePicture) {
    engine::GameObject* hud = content::BuildDrivingHud(world(), nullptr, true);
    Frames(1);
    engine::GameObject* button = hud->FindDeep(content::hud::kShare);
    ASSERT_NE(button, nullptr);
    world().DestroyImmediate(&share->go());  // only the HUD's own helper
    ASSERT_TRUE(button->GetComponent<engine::Button>()->Click());
    Frames(1);
    EXPECT_EQ(Requests().size(), 1u);
}

}  // namespace
