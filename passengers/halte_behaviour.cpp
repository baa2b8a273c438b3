/*
 * Fills a bus stop with waiting passengers at randomly chosen places and offers the bus door when
 * the bus stands the right way round. OnEnable must run before Populate, since it works out the
 * facing and limits the crowd to the places there are. Populate takes passengers from the object
 * pool and subscribes each to OnBusStop, which sends them onto the bus. RecycleNPC returns those
 * still waiting.
 */
#include "passengers/halte_behaviour.h"

#include <algorithm>
#include <cmath>

#include "core/bus_element_assistant.h"
#include "passengers/human_spawn_point.h"
#include "passengers/passenger_behaviour.h"
#include "traffic/ai_manager.h"
#include "traffic/object_pool.h"

namespace {

engine::Quat LookAlong(engine::Vec3 dir) {
    // Normalising a zero vector would give NaN, so a missing direction yields the identity
    // rotation.
    if (glm::dot(dir, dir) < 1e-12f) return engine::Quat{1, 0, 0, 0};
    dir = glm::normalize(dir);
    // The up vector must not be parallel to the direction, or the rotation is undefined; a
    // vertical direction uses forward instead.
    const engine::Vec3 up = std::fabs(dir.y) > 0.9999f ? engine::kForward : engine::kUp;
    return glm::quatLookAtLH(dir, up);
}

}  // namespace

void HalteBehaviour::OnEnable() {
    // The stop faces along its local negative y axis.
    forward_ = go().TransformDirection({0, -1, 0});
    forwardQ_ = LookAlong(forward_);
    maxNPC_ = std::clamp(maxNPC_, 0, static_cast<int>(spawnPoint.size()));
}

void HalteBehaviour::Populate() {
    RecycleNPC();
    engine::Random& rng = world().random();
    int count = maxNPC_ > kMinNPC ? rng.Range(kMinNPC, maxNPC_) : kMinNPC;
    // A stop with fewer places than the least crowd fills what it has.
    count = std::min(count, static_cast<int>(spawnPoint.size()));
    // Works on a copy, from which used places are erased: no two passengers share a place, and
    // spawnPoint stays whole for the next call.
    availableSpawnPoint = spawnPoint;
    // Drops the listeners of the previous crowd, which would otherwise board again with the new
    // one.
    OnBusStop.RemoveAllListeners();
    const engine::Vec3 turnAxis = go().TransformDirection(engine::kForward);
    for (int i = 0; i < count && !availableSpawnPoint.empty(); ++i) {
        const int k = rng.Range(0, static_cast<int>(availableSpawnPoint.size()));
        HumanSpawnPoint* place = availableSpawnPoint[static_cast<std::size_t>(k)];
        const engine::Prefab* tpl = AIManager::Passenger();
        if (!tpl) {
            engine::log::Error("halte {}: no passenger template in the traffic registry", go().name);
            return;
        }
        const int clip = place->defaultAnimation;
        const bool isRandom = rng.Range(0, 100) > kRandomAbove;
        // Only clip 0 gets a random turn; people with another clip face exactly as the stop does.
        const int yaw = clip == 0 ? rng.Range(-kMaxTurn, kMaxTurn) : 0;
        const engine::Quat rot =
            glm::angleAxis(glm::radians(static_cast<float>(yaw)), glm::normalize(turnAxis)) * forwardQ_;
        PassengerBehaviour* p =
            ObjectPool::Spawn<PassengerBehaviour>(world(), *tpl, place->go().position(), rot, nullptr);
        // A failed spawn uses up one round but not the place, so the crowd is just smaller.
        if (!p) continue;
        p->PlaceAtStop(clip, isRandom);
        spawnedNPC.emplace_back(p);
        availableSpawnPoint.erase(availableSpawnPoint.begin() + k);
        engine::Ref<PassengerBehaviour> ref(p);
        // Holds a checked reference because the passenger may be gone by the time the bus stops.
        OnBusStop.AddListener([ref] {
            if (PassengerBehaviour* q = ref.get()) q->GetOnBus();
        });
    }
    engine::log::Info("Populate");
}

void HalteBehaviour::RecycleNPC() {
    for (const auto& ref : spawnedNPC) {
        PassengerBehaviour* p = ref.get();
        // A passenger that has a parent or is inactive no longer waits here and must not be pulled
        // back into the pool.
        if (p && p->go().activeSelf() && !p->go().parent()) ObjectPool::Recycle(p);
    }
    spawnedNPC.clear();
}

void HalteBehaviour::ToogleDoorButton(bool b) {
    BusElementAssistant::ToggleDoorButton(b);
}

void HalteBehaviour::SpeedBelowThreshold() {
    const BusElementAssistant* bus = BusElementAssistant::_Instance;
    if (!bus) return;
    const engine::Vec3 busForward = bus->go().TransformDirection(engine::kForward);
    // The sign tells the sides apart: for a bus heading (0,0,1), a stop facing (1,0,0) gives y = 1
    // and the door is offered, while one facing (-1,0,0) gives -1. Parallel headings give 0 and
    // count as the wrong side.
    if (glm::cross(busForward, forward_).y > 0) {
        OfferDoor();
    } else {
        engine::log::Info("wrong side");
    }
}

void HalteBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!other.go().CompareTag("Player")) return;
    Super::OnTriggerExit(other);
    BusElementAssistant::ToggleDoorButton(false);
}

void HalteBehaviour::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Populate", &HalteBehaviour::Populate);
    e.Op("RecycleNPC", &HalteBehaviour::RecycleNPC);
    e.Op("ToogleDoorButton", &HalteBehaviour::ToogleDoorButton);
    e.Property<HalteBehaviour, int>("maxNPC", [](const HalteBehaviour& h) { return h.maxNPC(); });
    e.Property<HalteBehaviour, int>("waiting", [](const HalteBehaviour& h) {
        int n = 0;
        for (const auto& r : h.spawnedNPC)
            if (r && !r->go().parent() && r->go().activeSelf()) ++n;
        return n;
    });
    e.Property<HalteBehaviour, int>(
        "spawned", [](const HalteBehaviour& h) { return static_cast<int>(h.spawnedNPC.size()); });
}
