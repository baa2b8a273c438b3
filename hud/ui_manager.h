#pragma once
// The driving interface of a city scene: pedals and steering area, the option panel, the dashboard
// with its gear indicator and power button, the passenger counters and the trip dialogs. Option
// changes become saved settings and the HUD's own static events.

#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"

class UIManager : public engine::Component {
    BISKOTA_COMPONENT(UIManager, engine::Component)
  public:
    using TreeEventHandler = engine::Handler<>;
    using QualityEventHandler = engine::Handler<int>;
    using ControlEventHandler = engine::Handler<bool>;
    using MuteEventHandler = engine::Handler<bool>;
    using TerminalEventHandler = engine::Handler<>;

    static inline engine::StaticRef<UIManager> Instance;
    // The player asked to show or hide the roadside trees.
    static inline engine::StaticEvent<> OnTreeToggle{"UIManager.OnTreeToggle"};
    // A graphics quality level was chosen: 0 low, 1 medium, 2 high.
    static inline engine::StaticEvent<int> OnQualitySet{"UIManager.OnQualitySet"};
    // The control layout was set; true: reversed.
    static inline engine::StaticEvent<bool> OnReverse{"UIManager.OnReverse"};
    // Sound was muted (true) or unmuted.
    static inline engine::StaticEvent<bool> OnMute{"UIManager.OnMute"};
    // The player closed the trip result.
    static inline engine::StaticEvent<> OnContinue{"UIManager.OnContinue"};

    // True while the free screen area (the cabin look) is touched.
    static bool IsTouch();

    static constexpr float kPausedTimeScale = 0.01f;
    // The quality level that start-up applies: low unless the program asks for another.
    static inline engine::StaticValue<int> startQuality{0};

    // --- Scene data ----------------------------------------------------------------------------
    engine::Text* passengerLabel = nullptr;
    engine::Text* passengerLabel2 = nullptr;
    engine::RectTransform* gear = nullptr;  // the sign of its vertical scale encodes the direction
    engine::Text* gearText = nullptr;       // "D" or "R"

    // The trip dialogs and their contents.
    engine::GameObject* resultGO = nullptr;
    engine::GameObject* tilangGO = nullptr;
    engine::GameObject* tollPaymentGo = nullptr;
    engine::GameObject* emptyFuelGo = nullptr;
    engine::Text* passengerResult = nullptr;
    engine::Text* passengerBonusResult = nullptr;
    engine::Text* parumbaResult = nullptr;
    engine::Text* parumbaBonusResult = nullptr;
    engine::Text* distanceResult = nullptr;
    engine::Text* distanceBonusResult = nullptr;
    engine::Text* subTotalLabel = nullptr;
    engine::Text* dendaResult = nullptr;
    engine::Text* totalLabel = nullptr;
    engine::Button* resultIklan = nullptr;
    engine::Text* tilangLabel = nullptr;
    engine::Text* tollLabel = nullptr;
    engine::Text* emptyFuelPriceLabel = nullptr;

    engine::GameObject* dashboardGO = nullptr;
    engine::GameObject* supirIndicatorGO = nullptr;  // driver-view indicators
    engine::GameObject* optionGO = nullptr;          // the option (pause) panel

    engine::Image* doorBtnImg = nullptr;
    std::string doorClose, doorOpen;  // pictures
    engine::Image* powerBtnImg = nullptr;
    std::string powerOff, powerOn;  // pictures

    // Slides the dashboard: float parameter "FloatMultiplier", state "DashboardUI".
    engine::Animator* dashboardAnim = nullptr;
    engine::CanvasGroup* hudGroup = nullptr;  // opacity of the whole HUD

    engine::GameObject* aiRemovalAd = nullptr;
    engine::Text* aiRemovalText = nullptr;

    std::vector<engine::Toggle*> highGraphicToggle;   // by quality level 0..2
    std::vector<engine::Toggle*> steerToggle;         // by steering method 0..2
    std::vector<engine::Toggle*> languageToggle;      // by language index
    std::array<engine::Toggle*, 2> positionToggle{};  // [0] reversed layout, [1] normal layout
    engine::Toggle* muteSoundToggle = nullptr;
    engine::Toggle* spionToggle = nullptr;
    engine::Toggle* notifToggle = nullptr;

    engine::RectTransform* directionControl = nullptr;  // steering area
    engine::RectTransform* gasControl = nullptr;
    engine::RectTransform* brakeControl = nullptr;

    // --- Lifecycle -----------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    // --- Operations bound to controls ------------------------------------------------------------
    void SelectSteerMethod(int index);
    void TogglePause(bool b);
    void ToggleObject(engine::GameObject* obj);
    void ChangeScebe(int i);
    void ToggleBusDoor();
    void ToggleTouch(bool b);
    void UpdatePassengerLabel();
    static void ReverseGearIcon();
    void ToggleWiper();
    void ToggleTree();
    void TogglePowerButton();
    void ToggleDashboardUI();
    void ToggleHUDVisibility();
    void SetLowQuality(bool b);
    void SetMediumQuality(bool b);
    void SetHighQuality(bool b);
    void SetMute(bool b);
    void SetSpion(bool b);
    void SetNotif(bool b);
    void ToggleLeftRight(bool isReverse);
    void ShowCountJL();
    void ShowAIRemoval(std::string text);
    void HideAIRemoval(std::string text);

    // The trip dialogs: opened by the trip hub's events, closed by paying through the wallet or
    // after a rewarded video.
    void ShowResult();
    void DoubleResult();
    void CloseResult();
    void ShowTilang();
    void BayarTilang();
    void HideTilang(bool isV);
    void ShowEmptyFuel();
    void BuyEmptyFuel();
    void HideEmptyFuel(bool isV);
    void ShowTollPayment();
    void BayarToll();
    void HideTollPayment(bool isV);

    // What the emergency fuel costs: 15 % of the tank at the station's price, plus 20 %.
    static int EmergencyFuelPrice();

    static void Expose(engine::Exposer& e);

  private:
    void SetQuality(bool b, int level);
    engine::Routine PowerButton();
    void OnCabinCamera();
    void OnTopCamera();
    void OpReverseGearIcon() { ReverseGearIcon(); }
    void OnDoorToggled(bool opening);

    // Registers `reward` as the rewarded video's reward (run while this HUD lives) and asks for one.
    void AskRewardedVideo(void (UIManager::*reward)());
    void DoubleTotal();
    void CloseTilangAfterVideo();
    void CloseTilang();
    void RefuelAfterVideo();
    void Refuel();
    void CloseTollAfterVideo();
    void CloseToll();

    bool isTouchEmptyArea = false;
    std::array<float, 3> hudVisibility{1.0f, 0.5f, 0.0f};
    int visibilityIndex = 0;
    int total = 0;           // what closing the trip result pays out
    int emptyFuelPrice = 0;  // price of the emergency fuel
};
