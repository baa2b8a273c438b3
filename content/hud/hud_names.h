#pragma once
// Stable object names of the driving HUD's controls: the one list that the prefab, the window's
// keyboard and gamepad layer and the tests share. The input layer finds a control by its name under
// the HUD root and acts through it (a key press is a click, a held key holds the pedal or horn): a
// key does nothing while its control is not interactable, nor while the door or pause control is
// hidden; the others act with their panel hidden too (the cab view). Names are unique under the root.

namespace content::hud {

inline constexpr const char* kRoot = "DrivingHUD";

// Driving controls (held while pressed).
inline constexpr const char* kGasPedal = "GasPedal";
inline constexpr const char* kBrakePedal = "BrakePedal";
inline constexpr const char* kSteeringArea = "SteeringArea";  // holds the buttons and the wheel
inline constexpr const char* kSteerLeft = "SteerLeftButton";
inline constexpr const char* kSteerRight = "SteerRightButton";
inline constexpr const char* kSteeringWheel = "SteeringWheel";
inline constexpr const char* kLookArea = "LookArea";  // the free area that turns the cabin look

// Bus controls.
inline constexpr const char* kDoor = "DoorButton";  // shown only at a stop or terminal
inline constexpr const char* kHorn = "KlaksonButton";
inline constexpr const char* kParumba1 = "Parumba1Button";
inline constexpr const char* kParumba2 = "Parumba2Button";
inline constexpr const char* kLights = "LightButton";
inline constexpr const char* kWinkerLeft = "SeinKiriButton";
inline constexpr const char* kWinkerRight = "SeinKananButton";
inline constexpr const char* kHazard = "HazardButton";
inline constexpr const char* kWiper = "WiperButton";
inline constexpr const char* kStrobe = "StroboButton";
inline constexpr const char* kPower = "PowerButton";  // engine on and off
inline constexpr const char* kGear = "GearButton";    // forward and reverse
inline constexpr const char* kCamera = "CameraButton";

// Interface controls.
inline constexpr const char* kHudOpacity = "HudVisibilityButton";
inline constexpr const char* kDashboardToggle = "DashboardButton";
inline constexpr const char* kTrees = "TreeButton";
inline constexpr const char* kShare = "ShareButton";
inline constexpr const char* kPause = "PauseButton";  // opens the option panel

// The option panel and its controls.
inline constexpr const char* kOptionPanel = "OptionPanel";
inline constexpr const char* kResume = "ResumeButton";
inline constexpr const char* kHome = "HomeButton";
inline constexpr const char* kQualityLow = "QualityLowToggle";
inline constexpr const char* kQualityMedium = "QualityMediumToggle";
inline constexpr const char* kQualityHigh = "QualityHighToggle";
inline constexpr const char* kSteerMethodButtons = "SteerButtonsToggle";
inline constexpr const char* kSteerMethodWheel = "SteerWheelToggle";
inline constexpr const char* kSteerMethodTilt = "SteerTiltToggle";
inline constexpr const char* kLanguageEnglish = "LanguageEnglishToggle";
inline constexpr const char* kLanguageIndonesian = "LanguageIndonesianToggle";
inline constexpr const char* kLayoutReversed = "LayoutReversedToggle";
inline constexpr const char* kLayoutNormal = "LayoutNormalToggle";
inline constexpr const char* kMute = "MuteToggle";
inline constexpr const char* kMirror = "MirrorToggle";
inline constexpr const char* kReminders = "ReminderToggle";
inline constexpr const char* kTipLine = "TipLine";  // a driving tip, another at each opening

// Panels and read-outs.
inline constexpr const char* kDashboard = "Dashboard";
inline constexpr const char* kDriverIndicators = "DriverIndicators";
inline constexpr const char* kGearText = "GearText";
inline constexpr const char* kPassengerLabel = "PassengerLabel";
inline constexpr const char* kPassengerLabel2 = "PassengerLabel2";
inline constexpr const char* kSeatLabel = "SeatLabel";
inline constexpr const char* kSeatLabel2 = "SeatLabel2";
inline constexpr const char* kFuelGauge = "FuelGauge";
inline constexpr const char* kFuelGauge2 = "FuelGauge2";
inline constexpr const char* kSpeedLabel = "SpeedLabel";
inline constexpr const char* kWinkerLeftIndicator = "WinkerLeftIndicator";
inline constexpr const char* kWinkerRightIndicator = "WinkerRightIndicator";
inline constexpr const char* kAIRemovalNotice = "AIRemovalNotice";
inline constexpr const char* kEngineOffHint = "EngineOffHint";        // flashed at a throttle, engine off
inline constexpr const char* kScreenshotNotice = "ScreenshotNotice";  // flashed when a shot is saved

// The trip dialogs, hidden until their episode opens them.
inline constexpr const char* kResultPanel = "ResultPanel";
inline constexpr const char* kResultDouble = "ResultDoubleButton";
inline constexpr const char* kResultClose = "ResultCloseButton";
inline constexpr const char* kTilangPanel = "TilangPanel";
inline constexpr const char* kTilangPay = "TilangPayButton";
inline constexpr const char* kTilangVideo = "TilangVideoButton";
inline constexpr const char* kEmptyFuelPanel = "EmptyFuelPanel";
inline constexpr const char* kEmptyFuelBuy = "EmptyFuelBuyButton";
inline constexpr const char* kEmptyFuelVideo = "EmptyFuelVideoButton";
inline constexpr const char* kTollPanel = "TollPanel";
inline constexpr const char* kTollPay = "TollPayButton";
inline constexpr const char* kTollVideo = "TollVideoButton";

// Every name above but the root's, for tools that walk the controls.
inline constexpr const char* kAllNames[] = {
    kGasPedal,
    kBrakePedal,
    kSteeringArea,
    kSteerLeft,
    kSteerRight,
    kSteeringWheel,
    kLookArea,
    kDoor,
    kHorn,
    kParumba1,
    kParumba2,
    kLights,
    kWinkerLeft,
    kWinkerRight,
    kHazard,
    kWiper,
    kStrobe,
    kPower,
    kGear,
    kCamera,
    kHudOpacity,
    kDashboardToggle,
    kTrees,
    kShare,
    kPause,
    kOptionPanel,
    kResume,
    kHome,
    kQualityLow,
    kQualityMedium,
    kQualityHigh,
    kSteerMethodButtons,
    kSteerMethodWheel,
    kSteerMethodTilt,
    kLanguageEnglish,
    kLanguageIndonesian,
    kLayoutReversed,
    kLayoutNormal,
    kMute,
    kMirror,
    kReminders,
    kTipLine,
    kDashboard,
    kDriverIndicators,
    kGearText,
    kPassengerLabel,
    kPassengerLabel2,
    kSeatLabel,
    kSeatLabel2,
    kFuelGauge,
    kFuelGauge2,
    kSpeedLabel,
    kWinkerLeftIndicator,
    kWinkerRightIndicator,
    kAIRemovalNotice,
    kEngineOffHint,
    kScreenshotNotice,
    kResultPanel,
    kResultDouble,
    kResultClose,
    kTilangPanel,
    kTilangPay,
    kTilangVideo,
    kEmptyFuelPanel,
    kEmptyFuelBuy,
    kEmptyFuelVideo,
    kTollPanel,
    kTollPay,
    kTollVideo,
};

}  // namespace content::hud
