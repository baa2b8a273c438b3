#pragma once
// The reminders: local notifications scheduled each time the player leaves the game (focus lost,
// or quitting) and cancelled on every return. One manager lives for the whole run: it survives scene
// loads, and a second copy destroys itself.
//
//   4  two hours later, when reminders are on: the kids want to hear the musical horn
//   6  six hours later, when reminders are on: save your data in the cloud
//   7  when the next free gift is ready, whatever the setting, once a gift has been taken and a free
//      gift component exists
// Texts are Indonesian when the language index is 1, English otherwise. Number 5 is cancelled with
// the others but never sent.

#include <string>

#include "platform/engine.h"
#include "platform/notify.h"

class NotificationManager : public engine::Component {
    BISKOTA_COMPONENT(NotificationManager, engine::Component)
  public:
    static inline engine::StaticRef<NotificationManager> Instance;

    static constexpr int kParumbaId = 4;
    static constexpr int kUnusedId = 5;
    static constexpr int kCloudSaveId = 6;
    static constexpr int kFreeGiftId = 7;
    static constexpr long long kParumbaDelay = 7200;
    static constexpr long long kCloudSaveDelay = 21600;

    // The notification of that number in the language `localization` (as the settings store keeps it).
    static notify::Notification Compose(int id, int localization, long long delaySeconds);

    // Sends the reminders as for leaving the game now.
    void Schedule();
    // Cancels 4, 5, 6 and 7.
    void CancelAll();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    static void Expose(engine::Exposer& e);
};
