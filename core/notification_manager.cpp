/*
 * Turns the two moments the player leaves, focus lost and quitting, into notifications queued with
 * the platform, and withdraws them when focus returns. Schedule reads the language and builds each
 * message through Compose, which takes its wording from one table. The ids tie the two directions
 * together, as CancelAll withdraws by number what Schedule sent. Instance marks the one copy whose
 * focus and quit events count.
 */
#include "core/notification_manager.h"

#include "core/easy_save_manager.h"
#include "core/free_gift.h"
#include "core/settings_keys.h"
#include "platform/save.h"

namespace {

struct Texts {
    const char* title;
    const char* message;
};

// English first, then Indonesian.
Texts TextsOf(int id, bool indonesian) {
    // An id without a text gets empty strings, and Compose still returns a notification carrying
    // that id.
    switch (id) {
        case NotificationManager::kParumbaId:
            return indonesian ? Texts{"Om parumba om!!!",
                                      "Anak-anak minta parumba tuh Om, yuk bunyikan parumbanya sekarang!"}
                              : Texts{"Om parumba om!!!",
                                      "The kids are waiting for your parumba. Let's give it to them now!"};
        case NotificationManager::kCloudSaveId:
            return indonesian ? Texts{"Jangan lupa simpan data kamu di cloud ya.",
                                      "Simpan data kamu di cloud secara berkala ya."}
                              : Texts{"Don't forget to save your data in cloud.",
                                      "Don't forget to save your data in cloud frequently."};
        case NotificationManager::kFreeGiftId:
            return indonesian ? Texts{"Bonus Uang Tersedia!", "Ambil bonus uang-mu sekarang!"}
                              : Texts{"Money Bonus is Available!", "Get your money bonus now!"};
        default:
            return Texts{"", ""};
    }
}

}  // namespace

notify::Notification NotificationManager::Compose(int id, int localization, long long delaySeconds) {
    const Texts t = TextsOf(id, localization == 1);
    notify::Notification n;
    n.id = id;
    n.delaySeconds = delaySeconds;
    n.title = t.title;
    n.message = t.message;
    return n;  // the default style: red, sound, vibration, light, channel "default"
}

void NotificationManager::Schedule() {
    notify::Notifier& center = notify::Center();
    // Read afresh on each call, so a language changed during play applies to the next reminders.
    const int language =
        engine::Settings().GetInt(SettingsKeys::LOCALIZATION, SettingsKeys::LOCALIZATION_DEFAULT);
    if (EasySaveManager::Notification()) {
        center.Send(Compose(kParumbaId, language, kParumbaDelay));
        center.Send(Compose(kCloudSaveId, language, kCloudSaveDelay));
    }
    // The delay is the time left at this moment, unlike the two fixed delays above.
    if (save::Store().Exists(OtherSaveKeys::FREE_GIFT) && FreeGift::Instance)
        center.Send(Compose(kFreeGiftId, language, FreeGift::TimeLeft()));
}

void NotificationManager::CancelAll() {
    notify::Notifier& center = notify::Center();
    // An id that Schedule sends must be listed here too, or its reminder would stay pending after
    // the player returns.
    for (int id : {kParumbaId, kUnusedId, kCloudSaveId, kFreeGiftId}) center.Cancel(id);
}

void NotificationManager::Awake() {
    // A later copy leaves before touching Instance, so the first one stays registered.
    if (Instance && Instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    Instance = this;
    // Detached first, so that the object kept across loads does not hang under an object of the
    // scene.
    go().SetParent(nullptr);
    world().DontDestroyOnLoad(gameObject());
}

void NotificationManager::OnDestroy() {
    // A second copy being destroyed must not clear the reference to the first.
    if (Instance == this) Instance = nullptr;
}

void NotificationManager::OnApplicationFocus(bool focused) {
    if (Instance.get() != this) return;  // a second copy on its way out
    if (focused)
        CancelAll();
    else
        Schedule();
}

void NotificationManager::OnApplicationQuit() {
    if (Instance.get() == this) Schedule();
}

void NotificationManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Schedule", &NotificationManager::Schedule);
    e.Op("CancelAll", &NotificationManager::CancelAll);
}
