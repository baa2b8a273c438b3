#pragma once
// Sharing a picture: the game hands a send request (the action, a file, a text, a subject and a
// type) to the platform, whose share sheet takes over. On a device the platform's send intent stands
// behind this seam. The desktop has no share sheet: its sharer records each request and writes it to
// the log, next to the picture already saved in the data folder. Until one is installed, and after
// ResetStatics, the desktop's recording sharer is used.

#include <memory>
#include <string>
#include <vector>

namespace share {

struct ShareRequest {
    std::string action = "android.intent.action.SEND";
    std::string stream;  // the file's URI: "file://" + path
    std::string text;
    std::string subject;
    std::string type;
};

class Sharer {
  public:
    virtual ~Sharer() = default;
    virtual void Share(const ShareRequest& request) = 0;
};

// The desktop's: keeps every request, oldest first, and logs it.
class RecordingSharer : public Sharer {
  public:
    void Share(const ShareRequest& request) override;
    const std::vector<ShareRequest>& requests() const { return requests_; }

  private:
    std::vector<ShareRequest> requests_;
};

Sharer& Center();
void Install(std::unique_ptr<Sharer> sharer);
// The installed sharer when it is a RecordingSharer, else null.
RecordingSharer* Recording();

}  // namespace share
