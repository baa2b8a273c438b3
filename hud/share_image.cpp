/*
 * Turns a button press into a shared screenshot. The press claims the busy flag and starts a
 * coroutine, which waits until the frame is drawn, reads its pixels, writes them to the data
 * folder as a PNG and hands the path and text to the share centre. A step that fails logs the
 * reason and ends the routine, so nothing is shared without a written file.
 */
#include "hud/share_image.h"

#include <fmt/format.h>

#include "platform/audio.h"
#include "platform/data_dir.h"
#include "platform/png.h"
#include "platform/screen_capture.h"
#include "platform/share.h"

// The game's own store page; a build may set its own.
#ifndef BISKOTA_STORE_LINK
#define BISKOTA_STORE_LINK "https://biskota.example/download"
#endif

ShareImage::ShareImage() : gameLink(std::string("Download now ") + BISKOTA_STORE_LINK) {}

// Splits the time at midnight into date and clock parts and pads each with zeros, so names sort by
// time: 5 March 2024, 07:08:09 gives "2024-03-05-070809.png".
std::string ShareImage::FileName(local_time::DateTime t) {
    using namespace std::chrono;
    const local_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss time{t - day};
    return fmt::format("{:04}-{:02}-{:02}-{:02}{:02}{:02}.png", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

void ShareImage::shareImage() {
    if (isProcessing) return;
    audio::Play("Camera_Click");
    // Taken at once, before the routine first runs: a second press in this frame is ignored.
    isProcessing = true;
    StartCoroutine(TakeScreenshot());
}

engine::Routine ShareImage::TakeScreenshot() {
    isProcessing = true;
    co_await engine::EndOfFrame();  // the frame has been drawn, HUD included
    // Clears the busy flag on every exit below, early co_return included; otherwise one failed
    // shot would block all later presses.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{isProcessing};

    auto* capture = world().service<engine::ScreenCapture>();
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    if (!capture || !capture->ReadRgb(width, height, rgb)) {
        engine::log::Warn("share: there is no screen to take a picture of");
        co_return;
    }
    std::string error;
    if (!store::EnsureDataDir(&error)) {
        engine::log::Error("share: no data folder: {}", error);
        co_return;
    }
    const std::string path = store::DataFile(FileName(local_time::Now())).string();
    if (!png::WriteRgbBottomUp(path, width, height, rgb)) {
        engine::log::Error("share: cannot write {}", path);
        co_return;
    }
    // Set only after the write succeeded, so after a failure it still names the previous picture.
    lastFile_ = path;
    engine::log::Info("share: screenshot {}", path);
    share::ShareRequest request;
    request.stream = "file://" + path;
    request.text = shareText + gameLink;
    request.subject = subject;
    request.type = "image/jpeg";  // as the share sheet expects it, although the file is a PNG
    share::Center().Share(request);
}

void ShareImage::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("shareImage", &ShareImage::shareImage);
    e.Property<ShareImage, bool>("isProcessing", [](const ShareImage& s) { return s.processing(); });
    e.Property<ShareImage, std::string>("lastFile", [](const ShareImage& s) { return s.lastFile(); });
}
