#pragma once
// The lobby's extras around the city choice: the free gift (top right), the publisher's controls
// and the reward chests (bottom row, with the chest panel above everything), the data-service
// consent banner, and the reminder manager that stays for the whole run.

#include <string_view>
#include <vector>

#include "content/models/bus_model.h"
#include "platform/engine.h"

class BusSimFreeGift;
class BaoXiang1218;
class LobbyBusManager;
class LobbyManager;

namespace content::lobby {

inline constexpr int kGiftAmount = 5000;

// Object names, for scene code and tests.
inline constexpr std::string_view kMoneyLabel = "LobbyMoney";
inline constexpr std::string_view kFreeGift = "FreeGift";
inline constexpr std::string_view kGiftButton = "FreeGiftButton";
inline constexpr std::string_view kGiftTimer = "FreeGiftTimer";
inline constexpr std::string_view kGiftValue = "FreeGiftValue";
inline constexpr std::string_view kPublisherRow = "PublisherRow";
inline constexpr std::string_view kPolicyButton = "PolicyButton";
inline constexpr std::string_view kMoreGameButton = "MoreGameButton";
inline constexpr std::string_view kZhuXiaoButton = "ZhuXiaoButton";
inline constexpr std::string_view kEmailLabel = "EmailLabel";
inline constexpr std::string_view kChestsButton = "ChestsButton";
inline constexpr std::string_view kChestPanel = "ChestPanel";
inline constexpr std::string_view kChestGroup = "Chests";
inline constexpr std::string_view kCoinCounter = "CoinCounter";
inline constexpr std::string_view kCoinLabel = "金币";
inline constexpr std::string_view kBonusPopup = "BonusPopup";
inline constexpr std::string_view kConsentBanner = "DataConsent";
inline constexpr std::string_view kGestureManager = "GestureManager";
inline constexpr std::string_view kGarageScreen = "GarageScreen";
inline constexpr std::string_view kCityScreen = "CityScreen";
inline constexpr std::string_view kSettingsScreen = "SettingsScreen";
inline constexpr std::string_view kStatisticsScreen = "StatisticsScreen";
inline constexpr std::string_view kDriverScreen = "DriverScreen";
inline constexpr std::string_view kNameField = "PlayerNameField";
inline constexpr std::string_view kLastSessionDialog = "LastSessionDialog";

// The showroom: the display bus on the turntable, the lights, the orbiting camera and the gestures
// that turn it.
struct GarageScene {
    models::BusParts bus;
    engine::GameObject* turntable = nullptr;
};
GarageScene BuildShowroom(engine::World& world);
// The garage catalogue with its lists (one per category, then the body panel, appended to `lists`)
// on the garage screen, previewing on the showroom's bus.
LobbyBusManager* BuildGarage(engine::World& world, engine::GameObject* screen, const GarageScene& scene,
                             std::vector<engine::GameObject*>& lists);
// The lobby controller with its menu bars, screens (garage, city, settings, statistics, driver),
// the saved-trip dialog and the keyboard and controller focus.
LobbyManager* BuildLobbyMenus(engine::World& world, engine::GameObject* canvas, const GarageScene& garage);

// The gift button with its icon, video badge, countdown and "+amount" flash, and the money it
// pays into (a label over the saved amount).
BusSimFreeGift* BuildFreeGift(engine::World& world, engine::GameObject* canvas);
// The policy, more-games and deregistration buttons, the service e-mail and the chests button.
void BuildPublisherRow(engine::World& world, engine::GameObject* canvas, engine::GameObject* chestPanel);
// The reward-chest panel, hidden until the chests button opens it.
BaoXiang1218* BuildChestPanel(engine::World& world, engine::GameObject* canvas);
// One chest: a button with its image and the children "video", "open" and "open/anim".
engine::Prefab ChestPrefab();
// The bonus popup that shows once the third chest is open and closes itself after five seconds.
engine::GameObject* BuildBonusPopup(engine::World& world, engine::GameObject* parent);
// The consent banner of the ad network's data service, with its manager.
void BuildDataConsent(engine::World& world, engine::GameObject* canvas);
// The reminder manager; a second one in a later scene removes itself.
void AddNotificationManager(engine::World& world);

}  // namespace content::lobby
