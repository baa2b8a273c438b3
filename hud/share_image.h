#pragma once
// Screenshot sharing: the share button takes a picture of the screen as drawn (the HUD included),
// saves it as a PNG file in the player's data folder, named after the local date and time
// ("2026-12-17-171300.png"; a second one within the same second replaces the first), and hands it
// to the platform's share sheet with a short promotional text.

#include <string>

#include "platform/engine.h"
#include "platform/local_time.h"

class ShareImage : public engine::Component {
    BISKOTA_COMPONENT(ShareImage, engine::Component)
  public:
    // The share button: a press while a picture is being taken is ignored.
    void shareImage();

    // The file name for a picture taken at `t`.
    static std::string FileName(local_time::DateTime t);
    bool processing() const { return isProcessing; }
    // The file written last; empty until one was.
    const std::string& lastFile() const { return lastFile_; }

    static void Expose(engine::Exposer& e);

  private:
    engine::Routine TakeScreenshot();

    bool isProcessing = false;
    std::string shareText = "Realistic bus driving with simple control, so much FUN!!\n";
    std::string gameLink;
    std::string subject = "Play Now!";
    std::string lastFile_;

  public:
    ShareImage();
};
