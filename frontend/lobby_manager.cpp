/*
 * Runs the lobby's menus and settings. On enabling, the saved settings and statistics are read
 * through EasySaveManager into the widgets; later each setter writes its change back there, and
 * mute and steering also take effect at once. The chosen city goes to the engine settings instead.
 * The bottom and right menus share one open-screen pointer, so opening a screen of either closes
 * the other's, while the accessory lists have a pointer of their own.
 */
#include "frontend/lobby_manager.h"

#include <array>

#include "core/easy_save_manager.h"
#include "frontend/loading_manager.h"
#include "platform/audio.h"
#include "platform/format.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "presentation/localization_manager.h"
#include "presentation/text_input.h"

using ESM = EasySaveManager;

namespace {

// An index outside the list or an empty slot is ignored, so an unexpected saved value leaves the
// toggles as they were.
void SwitchOn(const std::vector<engine::Toggle*>& toggles, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < toggles.size() &&
        toggles[static_cast<std::size_t>(index)])
        toggles[static_cast<std::size_t>(index)]->SetIsOn(true);
}

void SetToggle(engine::Toggle* t, bool on) {
    if (t) t->SetIsOn(on);
}

}  // namespace

std::string LobbyManager::CityLabel(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kLabels{{
        {"Jakarta", "雅加达"},
        {"Bandung", "万隆"},
        {"Jogjakarta", "日惹"},
        {"Semarang", "三宝垄"},
    }};
    for (const auto& [city, label] : kLabels)
        if (city == name) return std::string(label);
    // A city without an entry is shown under its own name.
    return std::string(name);
}

// Works in a fixed order: control characters, markup, outer spaces, then length. The result is
// never empty as long as the length cut keeps at least one character, because a name with nothing
// left but spaces becomes kDefaultName.
std::string LobbyManager::CleanPlayerName(std::string_view typed) {
    std::string plain;
    plain.reserve(typed.size());
    for (char c : typed) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and be
        // dropped as control characters, which would destroy UTF-8 letters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) continue;  // control characters
        plain += c;
    }
    // Markup: whatever the labels would read as a tag, and stray angle brackets.
    plain = engine::StripRichText(plain);
    std::erase_if(plain, [](char c) { return c == '<' || c == '>'; });
    const auto first = plain.find_first_not_of(' ');
    if (first == std::string::npos) return kDefaultName;
    // For two spaces, "Ana" and one space, first is 2 and the last non-space is 4, so 3 characters
    // are kept.
    plain = plain.substr(first, plain.find_last_not_of(' ') - first + 1);
    // The cut can fall just after a space inside the name, so trailing spaces are removed once
    // more afterwards.
    plain = text_input::Prefix(plain, kMaxNameLength);
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return plain;
}

// Negative input counts as zero, and the day part appears only from one full day on. For 93784
// seconds: 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds, giving "1.02:03:04".
std::string LobbyManager::PlayTimeText(long long seconds) {
    if (seconds < 0) seconds = 0;
    const long long days = seconds / 86400;
    const std::string clock = format::D2((seconds / 3600) % 24) + ":" + format::D2((seconds / 60) % 60) +
                              ":" + format::D2(seconds % 60);
    return days > 0 ? std::to_string(days) + "." + clock : clock;
}

void LobbyManager::OnEnable() {
    const std::string name = ESM::PlayerName();
    // Filled without notifying, so showing the stored name does not count as an edit.
    if (playerName) playerName->SetTextWithoutNotify(name);
    if (playerName2) playerName2->text = name;
    SwitchOn(highGraphicToggle, ESM::Quality());
    SwitchOn(languageToggle, LocalizationManager::Localization());
    SetToggle(muteSound, ESM::Mute());
    SetToggle(spionToggle, ESM::Spion());
    SetToggle(notifToggle, ESM::Notification());
    // Comes before SelectSteerMethod below, which plays a sound, so the saved mute state is
    // already applied by then.
    audio::MuteAll(ESM::Mute());
    if (statisticDistance) statisticDistance->text = format::N0(static_cast<double>(ESM::Distance()));
    if (statisticIncome) statisticIncome->text = format::N0(ESM::Income());
    if (statisticPassenger) statisticPassenger->text = format::N0(ESM::Passenger());
    if (statisticPlaytime) statisticPlaytime->text = PlayTimeText(ESM::PlayTime().count());
    SwitchOn(steerToggle, ESM::SteerInput());
    // Sets the steering flags from the saved value, whether or not a toggle exists for it.
    SelectSteerMethod(ESM::SteerInput());
}

void LobbyManager::Start() {
    const bool reverse = ESM::ReverseControl();
    // The two toggles are opposites: slot 0 stands for reversed controls, slot 1 for the normal
    // layout.
    if (positionToggle.size() > 0 && positionToggle[0]) positionToggle[0]->SetIsOn(reverse);
    if (positionToggle.size() > 1 && positionToggle[1]) positionToggle[1]->SetIsOn(!reverse);
    if (LoadingManager::AliveAndActive()) world().UnloadSceneAsync("Splash");
}

// Method 1 selects the wheel and 2 selects tilt; any other value clears both flags. The number is
// saved unchecked.
void LobbyManager::SelectSteerMethod(int method) {
    vehicle::SteeringSettings::useSteeringWheel = method == 1;
    vehicle::SteeringSettings::useTilt = method == 2;
    audio::Play("Button_OK");
    ESM::SteerInput(method);
}

void LobbyManager::ToggleLeftRight(bool reverse) {
    ESM::ReverseControl(reverse);
}

void LobbyManager::SetHighQuality(int level) {
    audio::Play("Button_OK");
    ESM::Quality(level);
}

void LobbyManager::SetMute(bool mute) {
    // Muting comes before the click sound, so the click already follows the new setting.
    audio::MuteAll(mute);
    ESM::Mute(mute);
    audio::Play("Button_OK");
}

void LobbyManager::SetSpion(bool on) {
    ESM::Spion(on);
}
void LobbyManager::SetNotification(bool on) {
    ESM::Notification(on);
}

void LobbyManager::SavePlayerName(std::string name) {
    const std::string clean = CleanPlayerName(name);
    ESM::PlayerName(clean);
    if (playerName2) playerName2->text = clean;
    // Puts the cleaned name back in the field only if it differs from what was typed, and without
    // notifying, so the correction does not start another save.
    if (playerName && playerName->text() != clean) playerName->SetTextWithoutNotify(clean);
}

void LobbyManager::SelectCity(std::string name) {
    if (locationLabel) locationLabel->text = CityLabel(name);
    engine::log::Info("{}", name);
    // Stores the name as passed in, not the translated label, so the key does not depend on the
    // display text.
    engine::Settings().SetString(kStartCityKey, name);
}

void LobbyManager::CheckLastSession() {
    // A stored last position is what marks a session as resumable. The city is selected before the
    // screen opens, so its label and the start city already match that session.
    if (!save::Store().Exists(ESM::LAST_POS)) return;
    SelectCity(ESM::LastMap());
    if (lastSessionScreen) lastSessionScreen->SetActive(true);
}

void LobbyManager::DeleteLastSession() {
    auto& store = save::Store();
    // Removing LAST_POS is what makes CheckLastSession return early; the last map is not among the
    // deleted keys.
    for (std::string_view key : {ESM::LAST_POS, ESM::LAST_ROT, ESM::LAST_DISTANCE, ESM::LAST_PASSENGER})
        store.Delete(key);
}

void LobbyManager::OpenScreen(const std::vector<engine::GameObject*>& bar, int index) {
    // The old screen closes before the index is checked, so an invalid index or empty slot simply
    // leaves none open. Passing the index of the open screen shows it again rather than closing
    // it.
    if (activatedScreen) activatedScreen->SetActive(false);
    activatedScreen = nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= bar.size() || !bar[static_cast<std::size_t>(index)])
        return;
    activatedScreen = bar[static_cast<std::size_t>(index)];
    activatedScreen->SetActive(true);
}

void LobbyManager::ToggleBottomMenu(int index) {
    OpenScreen(bottomMenusScreen, index);
}
void LobbyManager::ToggleRightMenu(int index) {
    OpenScreen(rightMenusScreen, index);
}

void LobbyManager::ToggleAccList(int index) {
    // Same order as in OpenScreen: an invalid index closes the current list and opens nothing.
    if (activatedAccList) activatedAccList->SetActive(false);
    activatedAccList = nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= accList.size() ||
        !accList[static_cast<std::size_t>(index)])
        return;
    activatedAccList = accList[static_cast<std::size_t>(index)];
    activatedAccList->SetActive(true);
}

void LobbyManager::DeactivateMenu() {
    // The pointer is kept after hiding; the next OpenScreen merely hides that screen once more
    // before replacing it.
    if (activatedScreen && activatedScreen->activeSelf()) activatedScreen->SetActive(false);
}

void LobbyManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SelectSteerMethod", &LobbyManager::SelectSteerMethod);
    e.Op("ToggleLeftRight", &LobbyManager::ToggleLeftRight);
    e.Op("SetHighQuality", &LobbyManager::SetHighQuality);
    e.Op("SetMute", &LobbyManager::SetMute);
    e.Op("SetSpion", &LobbyManager::SetSpion);
    e.Op("SetNotification", &LobbyManager::SetNotification);
    e.Op("SavePlayerName", &LobbyManager::SavePlayerName);
    e.Op("SelectCity", &LobbyManager::SelectCity);
    e.Op("CheckLastSession", &LobbyManager::CheckLastSession);
    e.Op("DeleteLastSession", &LobbyManager::DeleteLastSession);
    e.Op("ToggleBottomMenu", &LobbyManager::ToggleBottomMenu);
    e.Op("ToggleRightMenu", &LobbyManager::ToggleRightMenu);
    e.Op("ToggleAccList", &LobbyManager::ToggleAccList);
    e.Op("DeactivateMenu", &LobbyManager::DeactivateMenu);
}
