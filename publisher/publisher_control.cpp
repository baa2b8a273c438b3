/*
 * Asks the layer anew on every enable, while the click is hooked up once.
 */
#include "publisher/publisher_control.h"

#include "platform/android.h"

void PublisherControl::OnEnable() {
    android::CallActivity(world(), QueryMethod(), {go().name, AnswerName(), TestValue});
    OnFirstEnable();
}

void PublisherControl::OnFirstEnable() {
    // Without this guard each re-enable would add a listener and one click would run Clicked
    // several times.
    if (FirstEnable) return;
    FirstEnable = true;
    if (auto* button = go().GetComponent<engine::Button>())
        button->onClick.AddListener([this] { Clicked(); });
}

void PublisherControl::HandleAnswer(const std::string& value) {
    if (value == "-1") {
        engine::log::Info("隐藏{}", go().name);
        go().SetActive(false);
        return;
    }
    Shown(value);
}
