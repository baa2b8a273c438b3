/*
 * Reads and writes the player's profile, with getters and setters paired by name over
 * save::Store(). Values are not cached in this class, so a getter asks the store on every call.
 * Most getters go through Get, which supplies the default for a fresh profile; the unlock queries
 * build their key from a prefix and an id. Setters store what they are given without range checks,
 * so callers such as BusElementAssistant check indices themselves. MoneySpent and the PlayTime
 * setter differ from the rest: they add to what is stored.
 */
#include "core/easy_save_manager.h"

#include <fmt/format.h>

#include "platform/save.h"

namespace {

// T is deduced from the default, so the default also fixes the type that is loaded: 0 reads an
// int, 0.0f a float. String getters name the type because a literal would not deduce std::string.
template <class T>
T Get(std::string_view key, const T& def) {
    return save::Store().Load<T>(key, def);
}

bool Unlocked(std::string_view prefix, int id) {
    // An item with no saved flag counts as locked.
    return save::Store().LoadBool(EasySaveManager::UnlockKey(prefix, id)).value_or(false);
}

}  // namespace

std::string EasySaveManager::UnlockKey(std::string_view prefix, int id) {
    // The id is appended with no separator, so prefix "x" and id 3 give "x3". Code that records an
    // unlock must build its key the same way or the queries will miss it.
    return fmt::format("{}{}", prefix, id);
}

bool EasySaveManager::Notification() {
    return Get(NOTIFICATION, true);
}
void EasySaveManager::Notification(bool v) {
    save::Store().Save(NOTIFICATION, v);
}
bool EasySaveManager::ReverseControl() {
    return Get(REVERSE_CONTROL, true);
}
void EasySaveManager::ReverseControl(bool v) {
    save::Store().Save(REVERSE_CONTROL, v);
}
std::string EasySaveManager::PlayerName() {
    return Get<std::string>(PLAYER_NAME, "- Driver Name -");
}
void EasySaveManager::PlayerName(std::string_view v) {
    save::Store().Save(PLAYER_NAME, v);
}
bool EasySaveManager::Spion() {
    return Get(SPION, false);
}
void EasySaveManager::Spion(bool v) {
    save::Store().Save(SPION, v);
}

int EasySaveManager::MoneySpent() {
    return Get(MONEYSPENT, 0);
}
void EasySaveManager::MoneySpent(int amount) {
    // Adds to the running total instead of replacing it: 500 on a stored 1200 leaves 1700. Pass
    // the amount of one purchase, not a new total.
    save::Store().Save(MONEYSPENT, MoneySpent() + amount);
}

float EasySaveManager::Fuel() {
    // BusElementAssistant repeats this default as kFreshTank, so the two must change together.
    return Get(LAST_FUEL, 100.0f);
}
void EasySaveManager::Fuel(float v) {
    save::Store().Save(LAST_FUEL, v);
}
std::string EasySaveManager::Start_Location() {
    return Get<std::string>(START_SESSION, "");
}
void EasySaveManager::Start_Location(std::string_view v) {
    save::Store().Save(START_SESSION, v);
}
bool EasySaveManager::Mute() {
    return Get(MUTE, false);
}
void EasySaveManager::Mute(bool v) {
    save::Store().Save(MUTE, v);
}
int EasySaveManager::Quality() {
    return Get(QUALITY, 1);
}
void EasySaveManager::Quality(int v) {
    save::Store().Save(QUALITY, v);
}

EasySaveManager::TimeSpan EasySaveManager::PlayTime() {
    auto& s = save::Store();
    // The seconds key stands for all three: without it the hours and minutes are not looked at.
    // The setter writes the three together.
    if (!s.Exists(PLAYTIMESECOND)) return TimeSpan{0};
    // Summing the parts absorbs counts beyond 59: 1 hour, 75 minutes and 80 seconds come to 8180
    // seconds.
    return std::chrono::hours{Get(PLAYTIMEHOUR, 0)} + std::chrono::minutes{Get(PLAYTIMEMINUTE, 0)} +
           std::chrono::seconds{Get(PLAYTIMESECOND, 0)};
}

void EasySaveManager::PlayTime(std::chrono::duration<double> span) {
    // The components of the span as a clock shows them; each is added to its own count, so the
    // stored minutes and seconds may run past 59.
    const auto whole = std::chrono::floor<std::chrono::seconds>(span).count();
    // A span of 3725 seconds splits into 1 hour, 2 minutes and 5 seconds. Whole days drop out, so
    // 25 hours 30 minutes adds 1 hour 30.
    const int hours = static_cast<int>((whole / 3600) % 24);
    const int minutes = static_cast<int>((whole / 60) % 60);
    const int seconds = static_cast<int>(whole % 60);
    auto& s = save::Store();
    // Groups the three writes, since they describe one time only when taken together.
    save::Batch batch(s);
    s.Save(PLAYTIMEHOUR, Get(PLAYTIMEHOUR, 0) + hours);
    s.Save(PLAYTIMEMINUTE, Get(PLAYTIMEMINUTE, 0) + minutes);
    s.Save(PLAYTIMESECOND, Get(PLAYTIMESECOND, 0) + seconds);
}

int EasySaveManager::Passenger() {
    return Get(PASSENGER, 0);
}
void EasySaveManager::Passenger(int v) {
    save::Store().Save(PASSENGER, v);
}
float EasySaveManager::Distance() {
    return Get(DISTANCE, 0.0f);
}
void EasySaveManager::Distance(float v) {
    save::Store().Save(DISTANCE, v);
}
int EasySaveManager::Income() {
    return Get(INCOME, 0);
}
void EasySaveManager::Income(int v) {
    save::Store().Save(INCOME, v);
}
std::string EasySaveManager::LastMap() {
    return Get<std::string>(LAST_MAP, "Bandung");
}
void EasySaveManager::LastMap(std::string_view v) {
    save::Store().Save(LAST_MAP, v);
}
engine::Vec3 EasySaveManager::LastPosition() {
    return Get(LAST_POS, engine::Vec3{0.0f});
}
void EasySaveManager::LastPosition(const engine::Vec3& v) {
    save::Store().Save(LAST_POS, v);
}
engine::Quat EasySaveManager::LastRotation() {
    // With nothing saved the rotation is the identity, w first, and LastPosition gives the origin.
    return Get(LAST_ROT, engine::Quat{1, 0, 0, 0});
}
void EasySaveManager::LastRotation(const engine::Quat& v) {
    save::Store().Save(LAST_ROT, v);
}

int EasySaveManager::Livery() {
    return Get(LIVERY, 0);
}
void EasySaveManager::Livery(int v) {
    save::Store().Save(LIVERY, v);
}
int EasySaveManager::Velg() {
    return Get(VELG, 0);
}
void EasySaveManager::Velg(int v) {
    save::Store().Save(VELG, v);
}
int EasySaveManager::Klakson() {
    return Get(KLAKSON, 0);
}
void EasySaveManager::Klakson(int v) {
    save::Store().Save(KLAKSON, v);
}
int EasySaveManager::ParumbaA() {
    return Get(PARUMBA_1, 0);
}
void EasySaveManager::ParumbaA(int v) {
    save::Store().Save(PARUMBA_1, v);
}
int EasySaveManager::ParumbaB() {
    // Defaults to 1 where ParumbaA defaults to 0, so a fresh profile has two different choices.
    return Get(PARUMBA_2, 1);
}
void EasySaveManager::ParumbaB(int v) {
    save::Store().Save(PARUMBA_2, v);
}

int EasySaveManager::USED_STROBO() {
    const auto stored = save::Store().LoadInt(STROBO);
    // Gives -1 both when nothing is saved and when the saved strobe is not unlocked. The check
    // happens on reading; the setter stores any id.
    return stored && IsStroboUnlocked(*stored) ? *stored : -1;
}
void EasySaveManager::USED_STROBO(int v) {
    save::Store().Save(STROBO, v);
}

int EasySaveManager::FRONT_BUMPER() {
    // -1 means no bumper: ApplyCustomisation hides the holder for a negative index. A default of 0
    // would fit the first mesh instead.
    return Get(BUMPER_FRONT, -1);
}
void EasySaveManager::FRONT_BUMPER(int v) {
    save::Store().Save(BUMPER_FRONT, v);
}
int EasySaveManager::REAR_BUMPER() {
    return Get(BUMPER_REAR, -1);
}
void EasySaveManager::REAR_BUMPER(int v) {
    save::Store().Save(BUMPER_REAR, v);
}
bool EasySaveManager::IsSDD() {
    // False selects the SHD body, so a new profile starts with that body and its lower fare.
    return Get(SDD, false);
}
void EasySaveManager::IsSDD(bool v) {
    save::Store().Save(SDD, v);
}
bool EasySaveManager::SDD_Unlocked() {
    return Get(SDD_UNLOCKED, false);
}
void EasySaveManager::SDD_Unlocked(bool v) {
    save::Store().Save(SDD_UNLOCKED, v);
}
bool EasySaveManager::SHD_Upgraded() {
    return Get(SHD_UPGRADED, false);
}
void EasySaveManager::SHD_Upgraded(bool v) {
    save::Store().Save(SHD_UPGRADED, v);
}
int EasySaveManager::SteerInput() {
    return Get(STEER, 0);
}
void EasySaveManager::SteerInput(int v) {
    save::Store().Save(STEER, v);
}

bool EasySaveManager::IsLiveryUnlocked(int id) {
    return Unlocked(UNLOCKED_LIVERY, id);
}
bool EasySaveManager::IsVelgUnlocked(int id) {
    return Unlocked(UNLOCKED_VELG, id);
}
bool EasySaveManager::IsKlaksonUnlocked(int id) {
    return Unlocked(UNLOCKED_KLAKSON, id);
}
bool EasySaveManager::IsParumbaUnlocked(int id) {
    return Unlocked(UNLOCKED_PARUMBA, id);
}
bool EasySaveManager::IsFBumperUnlocked(int id) {
    return Unlocked(UNLOCKED_F_BUMPER, id);
}
bool EasySaveManager::IsRBumperUnlocked(int id) {
    return Unlocked(UNLOCKED_R_BUMPER, id);
}
bool EasySaveManager::IsStroboUnlocked(int id) {
    return Unlocked(UNLOCKED_STROBO, id);
}

void EasySaveManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    // The console reads the profile through the scene's component.
    using E = EasySaveManager;
    // Properties given a second function can be changed from the console and go through the normal
    // setters, so the change is saved. MoneySpent is exposed for reading only; its setter adds, so
    // assigning a value would not set it.
    e.Property<E, int>(
        "Quality", [](const E&) { return Quality(); }, [](E&, int v) { Quality(v); });
    e.Property<E, int>("MoneySpent", [](const E&) { return MoneySpent(); });
    e.Property<E, float>(
        "Fuel", [](const E&) { return Fuel(); }, [](E&, float v) { Fuel(v); });
    e.Property<E, std::string>("Start_Location", [](const E&) { return Start_Location(); });
    e.Property<E, std::string>("LastMap", [](const E&) { return LastMap(); });
    // Shows the checked value, so a saved strobe that is still locked appears as -1.
    e.Property<E, int>("USED_STROBO", [](const E&) { return USED_STROBO(); });
    e.Property<E, int>("PlayTimeSeconds", [](const E&) { return static_cast<int>(PlayTime().count()); });
    e.Property<E, bool>(
        "IsSDD", [](const E&) { return IsSDD(); }, [](E&, bool v) { IsSDD(v); });
}
