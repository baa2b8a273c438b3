/*
 * Hands out pooled traffic vehicles and passenger templates while holding the counted vehicles to
 * a limit. AI and GetAI choose an index and spawn through Take; AI also raises spawnedAI and marks
 * the vehicle, so that its own Recycling lowers the count again through OnRecycle. The static
 * methods reach the registry through Instance, which Awake sets.
 */
#include "traffic/ai_manager.h"

#include <cmath>

#include "hud/ui_manager.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/object_pool.h"
#include "traffic/traffic_layers.h"
#include "traffic/waypoint.h"

namespace {

// A traffic vehicle faces `target` in the ground plane.
engine::Quat Facing(const engine::Vec3& from, const engine::Vec3& target, const engine::Quat& fallback) {
    engine::Vec3 d = target - from;
    // Dropping the height keeps the vehicle level on a slope; a target straight above or below
    // leaves no direction, hence the fallback.
    d.y = 0;
    if (glm::length(d) < 1e-4f) return fallback;
    d = glm::normalize(d);
    // Yaw runs from +z towards +x: d = (1, 0, 0) gives atan2(1, 0), a quarter turn.
    return glm::angleAxis(std::atan2(d.x, d.z), engine::kUp);
}

}  // namespace

AIWheelDrive* AIManager::Take(std::size_t index) {
    const engine::Prefab* tpl = ais[index];
    if (!tpl) return nullptr;
    return ObjectPool::Spawn<AIWheelDrive>(world(), *tpl);
}

AIWheelDrive* AIManager::AI() {
    AIManager* m = Instance;
    if (!m || m->ais.empty() || m->spawnedAI >= m->maxAI) return nullptr;
    engine::Random& r = m->world().random();
    const int count = static_cast<int>(m->ais.size());
    int index = 0;
    // The upper bound is left out, so draws 11 to 99 (89 in 100) go to index 2 and up; otherwise 6
    // to 9 give index 1 and 0 to 5 give index 0.
    if (r.Range(0, 100) >= 11)
        index = r.Range(2, count);
    else
        index = r.Range(0, 10) > 5 ? 1 : 0;
    // With a single template, a draw of index 1 becomes 0.
    if (index >= count) index = count - 1;
    AIWheelDrive* car = m->Take(static_cast<std::size_t>(index));
    if (!car) return nullptr;
    // Counted only once a vehicle exists, so a null template uses up none of the limit.
    ++m->spawnedAI;
    car->countedByRegistry = true;
    return car;
}

AIWheelDrive* AIManager::GetAI(bool bus) {
    AIManager* m = Instance;
    if (!m || m->ais.empty()) return nullptr;
    const int count = static_cast<int>(m->ais.size());
    int index = m->world().random().Range(bus ? 1 : 2, count);
    if (index >= count) index = count - 1;
    AIWheelDrive* car = m->Take(static_cast<std::size_t>(index));
    if (car) car->countedByRegistry = false;
    return car;
}

const engine::Prefab* AIManager::Passenger() {
    if (!Instance || Instance->passengers.empty()) return nullptr;
    const int n = static_cast<int>(Instance->passengers.size());
    const engine::Prefab* tpl =
        Instance->passengers[static_cast<std::size_t>(Instance->world().random().Range(0, n))];
    // Passengers are pooled: a figure back from its ride is handed out again, never rebuilt.
    if (tpl) ObjectPool::CreatePool(Instance->world(), *tpl);
    return tpl;
}

const engine::Prefab* AIManager::Polisi() {
    return Instance ? Instance->polisiTilang : nullptr;
}

void AIManager::Recycle() {
    for (AIWheelDrive* car : world().FindObjectsOfType<AIWheelDrive>()) {
        // A timer left running could put the vehicle away in the middle of its next use.
        car->CancelRecycle();
        car->countedByRegistry = false;
        ObjectPool::Recycle(car->gameObject());
    }
    spawnedAI = 0;
}

void AIManager::OnRecycle() {
    if (Instance) --Instance->spawnedAI;
}

void AIManager::SetMaxAI(int quality) {
    // A lower limit removes no vehicle; AI gives null until enough have been counted back.
    maxAI = quality == 0 ? 10 : quality == 1 ? 15 : 20;
}

AIWheelDrive* AIManager::SpawnOn(Waypoint* w) {
    if (!w) return nullptr;
    AIWheelDrive* car = AI();
    if (!car) return nullptr;
    const engine::Vec3 at = w->go().position();
    // Without a successor the vehicle takes the waypoint's own rotation and has no target.
    Waypoint* next = w->Next();
    const engine::Quat rot =
        next ? Facing(at, next->go().position(), w->go().rotation()) : w->go().rotation();
    car->go().SetPositionAndRotation(at, rot);
    car->waypoint = next;
    return car;
}

void AIManager::Awake() {
    Instance = this;
    traffic::SetupTrafficLayers(world());
}

void AIManager::OnEnable() {
    UIManager::OnQualitySet.Add(engine::Handler<int>::Bind<&AIManager::SetMaxAI>(this));
}

void AIManager::OnDisable() {
    UIManager::OnQualitySet.Remove(engine::Handler<int>::Bind<&AIManager::SetMaxAI>(this));
}

void AIManager::Start() {
    for (const engine::Prefab* tpl : ais)
        if (tpl) ObjectPool::CreatePool(world(), *tpl);
    for (const engine::Prefab* tpl : passengers)
        if (tpl) ObjectPool::CreatePool(world(), *tpl);
    if (polisiTilang) ObjectPool::CreatePool(world(), *polisiTilang);
}

void AIManager::OnDestroy() {
    // Another registry may have taken over Instance since; its reference must survive.
    if (Instance.get() == this) Instance = nullptr;
}

void AIManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Recycle", &AIManager::Recycle);
    e.Op("SetMaxAI", &AIManager::SetMaxAI);
    e.Field("spawnedAI", &AIManager::spawnedAI);
    e.Field("maxAI", &AIManager::maxAI);
    e.Field("maxBus", &AIManager::maxBus);
}
