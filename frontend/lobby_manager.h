#pragma once
// The lobby: fills its controls from the saved profile when enabled, stores every change at once,
// opens and closes its screens, and writes the chosen start city for the map loader. Holds the
// garage's price table.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

class TextInput;

class LobbyManager : public engine::Component {
    BISKOTA_COMPONENT(LobbyManager, engine::Component)
  public:
    static inline engine::StaticRef<LobbyManager> Instance;

    // The garage's prices.
    static inline int stroboPrice = 1000000;
    static inline int upgradeSHD = 250000;
    static inline int sddPrice = 1000000;
    static inline int liveryPrice = 100000;
    static inline int velgPrice = 50000;
    static inline int bumperPrice = 50000;
    static inline int klaksonPrice = 20000;

    static constexpr const char* kStartCityKey = "StartCity";
    // The longest driver's name kept, in characters.
    static constexpr std::size_t kMaxNameLength = 20;
    static constexpr const char* kDefaultName = "- Driver Name -";

    // --- Scene data ---------------------------------------------------------------------------------
    std::vector<engine::GameObject*> bottomMenusScreen, rightMenusScreen;
    std::vector<engine::GameObject*> accList;
    engine::GameObject* lastSessionScreen = nullptr;
    engine::GameObject* activatedScreen = nullptr;
    engine::GameObject* activatedAccList = nullptr;
    engine::GameObject* warning1Screen = nullptr;
    engine::Text* locationLabel = nullptr;
    std::vector<engine::Toggle*> highGraphicToggle;
    std::vector<engine::Toggle*> steerToggle;
    std::vector<engine::Toggle*> languageToggle;
    std::vector<engine::Toggle*> positionToggle;  // [0] on when "reverse", [1] otherwise
    engine::Toggle* muteSound = nullptr;
    engine::Toggle* spionToggle = nullptr;
    engine::Toggle* notifToggle = nullptr;
    TextInput* playerName = nullptr;
    engine::Text* playerName2 = nullptr;
    engine::Text* statisticIncome = nullptr;
    engine::Text* statisticPassenger = nullptr;
    engine::Text* statisticDistance = nullptr;
    engine::Text* statisticPlaytime = nullptr;

    void Awake() override { Instance = this; }
    void OnEnable() override;
    void Start() override;

    // --- Operations bound to the lobby's controls ---------------------------------------------------
    void SelectSteerMethod(int method);
    void ToggleLeftRight(bool reverse);
    void SetHighQuality(int level);
    void SetMute(bool mute);
    void SetSpion(bool on);
    void SetNotification(bool on);
    void SavePlayerName(std::string name);
    void SelectCity(std::string name);
    void CheckLastSession();
    void DeleteLastSession();
    void ToggleBottomMenu(int index);
    void ToggleRightMenu(int index);
    void ToggleAccList(int index);
    void DeactivateMenu();

    // The label shown for a start city: the four cities have their own, others show as they are.
    static std::string CityLabel(std::string_view name);
    // A typed name made fit to keep: control characters and markup removed, spaces trimmed, at
    // most kMaxNameLength characters; the default name when nothing is left.
    static std::string CleanPlayerName(std::string_view typed);
    // A play time as hh:mm:ss, with the day count and a point in front from one day on.
    static std::string PlayTimeText(long long seconds);

    static void Expose(engine::Exposer& e);

  private:
    void OpenScreen(const std::vector<engine::GameObject*>& bar, int index);
};
