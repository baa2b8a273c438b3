#pragma once
// The player's profile in the save store: every key the game remembers, each wrapped in a static
// property with its default. Nothing is cached; every read goes to the store.

#include <chrono>
#include <string>
#include <string_view>

#include "platform/engine.h"

class EasySaveManager : public engine::Component {
    BISKOTA_COMPONENT(EasySaveManager, engine::Component)
  public:
    // Profile keys.
    static constexpr std::string_view NOTIFICATION = "notification";
    static constexpr std::string_view REVERSE_CONTROL = "reverse";
    static constexpr std::string_view PLAYER_NAME = "playername";
    static constexpr std::string_view SPION = "spion";
    static constexpr std::string_view MONEYSPENT = "moneyspent";
    static constexpr std::string_view LAST_FUEL = "lastfuel";
    static constexpr std::string_view START_SESSION = "startsession";
    static constexpr std::string_view MUTE = "mute";
    static constexpr std::string_view QUALITY = "quality";
    static constexpr std::string_view PLAYTIMEHOUR = "playtimehour";
    static constexpr std::string_view PLAYTIMEMINUTE = "playtimeminute";
    static constexpr std::string_view PLAYTIMESECOND = "playtimesecond";
    static constexpr std::string_view PASSENGER = "passenger";
    static constexpr std::string_view DISTANCE = "distance";
    static constexpr std::string_view INCOME = "income";
    static constexpr std::string_view LAST_MAP = "lastmap";
    static constexpr std::string_view LAST_POS = "lastposition";
    static constexpr std::string_view LAST_ROT = "lastrotation";
    static constexpr std::string_view LAST_DISTANCE = "lastdistance";
    static constexpr std::string_view LAST_PASSENGER = "lastpassenger";
    static constexpr std::string_view LAST_PARUMBA = "lastparumba";
    static constexpr std::string_view LIVERY = "buslivery";
    static constexpr std::string_view VELG = "velg";
    static constexpr std::string_view KLAKSON = "klakson";
    static constexpr std::string_view PARUMBA_1 = "parumbaA";
    static constexpr std::string_view PARUMBA_2 = "parumbaB";
    static constexpr std::string_view STROBO = "strobo";
    static constexpr std::string_view BUMPER_FRONT = "fBumper";
    static constexpr std::string_view BUMPER_REAR = "rBumper";
    static constexpr std::string_view SDD = "sdd";
    static constexpr std::string_view SDD_UNLOCKED = "sddunlocked";
    static constexpr std::string_view SHD_UPGRADED = "shdupgraded";
    static constexpr std::string_view STEER = "steer";

    // Unlock keys: the prefix followed by the item's index in decimal ("velg-3").
    static constexpr std::string_view UNLOCKED_LIVERY = "livery-";
    static constexpr std::string_view UNLOCKED_VELG = "velg-";
    static constexpr std::string_view UNLOCKED_KLAKSON = "klakson-";
    static constexpr std::string_view UNLOCKED_PARUMBA = "parumba-";
    static constexpr std::string_view UNLOCKED_F_BUMPER = "fBumper-";
    static constexpr std::string_view UNLOCKED_R_BUMPER = "rBumper-";
    static constexpr std::string_view UNLOCKED_STROBO = "strobo-";

    // Whole seconds; a stored play time is a count of hours, minutes and seconds.
    using TimeSpan = std::chrono::seconds;

    // Each getter returns the stored value, or the default when the key is absent; each setter saves
    // (MoneySpent and PlayTime add instead).
    static bool Notification();
    static void Notification(bool v);
    static bool ReverseControl();
    static void ReverseControl(bool v);
    static std::string PlayerName();
    static void PlayerName(std::string_view v);
    static bool Spion();
    static void Spion(bool v);
    static int MoneySpent();
    static void MoneySpent(int amount);  // adds to the total
    static float Fuel();
    static void Fuel(float v);
    static std::string Start_Location();
    static void Start_Location(std::string_view v);
    static bool Mute();
    static void Mute(bool v);
    static int Quality();
    static void Quality(int v);
    // Zero when nothing was stored; otherwise the stored counts, normalised (75 min 90 s = 1:16:30).
    static TimeSpan PlayTime();
    // Adds the span's hours (0-23, days dropped), minutes and seconds to the three stored counts,
    // each on its own, without carrying.
    static void PlayTime(std::chrono::duration<double> span);
    static int Passenger();
    static void Passenger(int v);
    static float Distance();
    static void Distance(float v);
    static int Income();
    static void Income(int v);
    static std::string LastMap();
    static void LastMap(std::string_view v);
    static engine::Vec3 LastPosition();
    static void LastPosition(const engine::Vec3& v);
    static engine::Quat LastRotation();
    static void LastRotation(const engine::Quat& v);
    static int Livery();
    static void Livery(int v);
    static int Velg();
    static void Velg(int v);
    static int Klakson();
    static void Klakson(int v);
    static int ParumbaA();
    static void ParumbaA(int v);
    static int ParumbaB();
    static void ParumbaB(int v);
    // The chosen strobe's index while that strobe is unlocked, else -1; the setter stores unchecked.
    static int USED_STROBO();
    static void USED_STROBO(int v);
    static int FRONT_BUMPER();
    static void FRONT_BUMPER(int v);
    static int REAR_BUMPER();
    static void REAR_BUMPER(int v);
    static bool IsSDD();
    static void IsSDD(bool v);
    static bool SDD_Unlocked();
    static void SDD_Unlocked(bool v);
    static bool SHD_Upgraded();
    static void SHD_Upgraded(bool v);
    static int SteerInput();
    static void SteerInput(int v);

    // True only when the prefix + id key exists and holds true.
    static bool IsLiveryUnlocked(int id);
    static bool IsVelgUnlocked(int id);
    static bool IsKlaksonUnlocked(int id);
    static bool IsParumbaUnlocked(int id);
    static bool IsFBumperUnlocked(int id);
    static bool IsRBumperUnlocked(int id);
    static bool IsStroboUnlocked(int id);
    // The unlock key of an item: UnlockKey(UNLOCKED_VELG, 3) is "velg-3".
    static std::string UnlockKey(std::string_view prefix, int id);

    static void Expose(engine::Exposer& e);
};
