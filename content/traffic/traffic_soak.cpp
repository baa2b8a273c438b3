/*
 * Runs a timed traffic test in one loaded city and boils it down to a report. RunTrafficSoak loads
 * the driving scene, sends the player's bus by autopilot from goal to goal, and steps the world
 * until the requested time is up. Twice a second it samples the wheeled traffic, light cars and
 * city buses for standing still, leaving the road and distance driven. Collisions arrive between
 * samples through a SoakCollisionWatch, attached when a vehicle is first seen and writing into the
 * same report. The per-vehicle maps are keyed by object id and last for the run. FormatSoakReport
 * turns the totals into one line of text.
 */
#include "content/traffic/traffic_soak.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "content/autopilot/city_drive.h"
#include "core/bus_element_assistant.h"
#include "frontend/map.h"
#include "traffic/ai_manager.h"
#include "traffic/ai_spawner.h"
#include "traffic/ai_spawner2.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/bus_line_keeper.h"
#include "traffic/bus_stop_dwell.h"
#include "traffic/crowd_area.h"
#include "traffic/red_zone_sense.h"
#include "traffic/simple_ai.h"
#include "traffic/simple_ai_spawner.h"
#include "traffic/stall_detector.h"
#include "traffic/waypoint.h"
#include "traffic/zolvik_bus_ai.h"

namespace content::traffic {

namespace {

// Both the pause between samples and the amount the still and off-road timers grow by, in seconds.
// Changing it also changes how finely those limits are measured.
constexpr float kSampleEvery = 0.5f;
// Compared with a strict greater-than, so at half-second samples a vehicle is reported on its 41st
// still sample in a row, at 20.5 s.
constexpr float kStuckReport = 20;
constexpr float kLightQueueReach = 60;  // m: a standing vehicle this close before a red light queues for it
// With half-second samples the timer runs 0.5, 1.0, 1.5, so the third off-road sample in a row is
// the one that counts. A brief cut across a kerb does not.
constexpr float kOffRoadFor = 1.0f;
constexpr float kPairCooldown = 10;
constexpr float kSeenRange = 150;

// Hears a traffic vehicle's collisions and counts each pair once per few seconds.
class SoakCollisionWatch : public engine::Component {
    BISKOTA_COMPONENT(SoakCollisionWatch, engine::Component)
  public:
    SoakReport* report = nullptr;
    std::unordered_map<std::uint64_t, float>* lastHit = nullptr;  // shared: pair key → time

    void OnCollisionEnter(engine::Collision& c) override {
        if (!report || !c.gameObject) return;
        engine::GameObject* other = c.gameObject->root();
        // Parts of one hierarchy touching each other are no collision between vehicles.
        if (other == go().root()) return;
        const bool bus = other->CompareTag("Player");
        const bool traffic = other->GetComponent<AIWheelDrive>() || other->GetComponent<SimpleAI>();
        // Checked on both sides, because the city bus may be the one listening or the one being
        // hit.
        const bool cityBus = other->GetComponent<ZolvikBusAI>() || go().GetComponent<ZolvikBusAI>();
        // Walls, posts and other scenery end here, unless the listener is itself a city bus: then
        // a hit on anything outside its own hierarchy counts.
        if (!bus && !traffic && !cityBus) return;
        const std::uint64_t a = go().id(), b = other->id();
        // Ordering the ids makes the key the same whichever side reports: 7 and 12 give 7 *
        // 1000003 + 12 = 7000033 both ways. With the map shared by the watches, a crash heard by
        // both vehicles is counted once.
        const std::uint64_t key = std::min(a, b) * 1000003ull + std::max(a, b);
        const float now = world().time();
        auto it = lastHit->find(key);
        // A dropped hit does not renew the time, so the cooldown runs from the last counted one.
        // Hits at 100, 104 and 111 s count at 100 and 111, and a pair that keeps colliding is
        // counted again about every ten seconds.
        if (it != lastHit->end() && now - it->second < kPairCooldown) return;
        (*lastHit)[key] = now;
        // Diagnostics on stderr; the counts below are the same with or without them.
        if (std::getenv("BISKOTA_SOAK_DEBUG")) {
            auto* me = go().GetComponent<AIWheelDrive>();
            const engine::Vec3 d = other->position() - go().position();
            // Cosine of the angle to the other vehicle: near 1 it is straight ahead, near 0
            // alongside, near -1 behind. The heading value below reads likewise, with 1 for the
            // same direction and -1 for head-on.
            const float ahead = glm::dot(glm::normalize(d), go().forward());
            const float heading = glm::dot(other->forward(), go().forward());
            const char* where = me && me->waypoint && me->waypoint->go().parent()
                                    ? me->waypoint->go().parent()->name.c_str()
                                    : "?";
            auto* ob = other->GetComponent<engine::Rigidbody>();
            const float otherKmh = ob ? glm::length(ob->velocity()) * 3.6f : 0.0f;
            engine::RaycastHit rh;
            const engine::Vec3 origin =
                me && me->sensor ? me->sensor->position() : go().position() + engine::kUp * 0.5f;
            const bool seen =
                engine::Physics::Raycast(world(), origin, go().forward(), rh, 30, me ? me->obstacleLayer : 0,
                                         engine::QueryTriggerInteraction::Ignore, gameObject());
            fmt::print(stderr,
                       "hit {} {} -> {} at ({:.0f},{:.0f}) t {:.0f} ahead {:.2f} heading {:.2f} speed {:.0f} "
                       "other {:.0f} "
                       "brake {} ray {} {:.1f} origin-y {:.2f} wp {}\n",
                       bus ? "BUS" : "AI", go().name, other->name, go().position().x, go().position().z,
                       world().time(), ahead, heading, me ? me->currentSpeed : 0.0f, otherKmh,
                       me ? me->braking : false, seen && rh.gameObject ? rh.gameObject->root()->name : "-",
                       seen ? rh.distance : -1.0f, origin.y - go().position().y, where);
        }
        // The city-bus test comes first, so a city bus touching the player's bus lands in
        // cityBusCollisions and not in aiBusCollisions. Each counted hit goes into exactly one of
        // the three totals.
        if (cityBus)
            ++report->cityBusCollisions;
        else if (bus)
            ++report->aiBusCollisions;
        else
            ++report->aiAiCollisions;
    }
};

// What the sampling loop remembers of one AI city bus between samples.
struct CityBusWatch {
    engine::Vec3 last{0.0f};
    // Whether the bus was switched on at the previous sample. A change from false to true restarts
    // the distance and the still timer.
    bool awake = false;
    float stillFor = 0;
    bool stuckCounted = false;
};

// The same for one wheeled traffic vehicle. The timers describe its current life on the road and
// are cleared when it is recycled, while the entry itself stays, since a pooled object comes back
// with the same id.
struct Watched {
    engine::Ref<engine::GameObject> obj;
    float stillFor = 0, offFor = 0;
    bool stuckCounted = false, offCounted = false;
};

// The road networks of the cities loaded now (neighbours come and go at the borders).
class LoadedRoads {
  public:
    bool OnRoad(engine::World& w, engine::Vec3 p) {
        Refresh(w);
        for (const auto& [name, net] : nets_)
            if (net && net->OnCarriageway({p.x, p.z}, 0.5f)) return true;
        // Also the answer when no network could be loaded, so vehicles then count as off the road.
        return false;
    }

  private:
    void Refresh(engine::World& w) {
        // Each map is read from disk once, on first sight of its name. A failed load is stored as
        // null, which keeps it from being retried on each query and makes OnRoad skip it. Entries
        // are not removed when a neighbour city goes away.
        for (const Map* m : w.FindObjectsOfType<Map>())
            if (!nets_.count(m->mapName)) {
                const map::MapLoad load = map::LoadShippedMap(m->mapName);
                nets_[m->mapName] = load.ok() ? load.map.network : nullptr;
            }
    }
    std::map<std::string, std::shared_ptr<const map::RoadNetwork>> nets_;
};

}  // namespace

// Returns false with `error` set when the run cannot start. True means that the run went its full
// length, however many collisions or stuck vehicles it found: judging the numbers is left to the
// caller.
bool RunTrafficSoak(engine::World& w, const map::CityMap& city, const SoakOptions& o, SoakReport& r,
                    std::string& error) {
    r = SoakReport{};
    const std::string name = city.data->name;
    // Set before the scene loads, so that the scene starts in this city.
    engine::Settings().SetString("StartCity", name);
    if (!w.LoadSceneNow("Essential")) {
        error = "no driving scene";
        return false;
    }
    // The city arrives over several frames, so the world is stepped until it is there, for at most
    // 300 steps: 5 s of game time at a frameDt of 1/60.
    for (int i = 0; i < 300 && !autopilot::CityIsLoaded(w, name); ++i) w.Step(o.frameDt);
    if (!autopilot::CityIsLoaded(w, name)) {
        error = fmt::format("the city '{}' did not load", name);
        return false;
    }
    w.Advance(1.0f, o.frameDt);  // the bus at its spawn point, settled; the HUD's start-up done
    AIManager* registry = AIManager::Instance;
    if (!registry) {
        error = "no traffic registry";
        return false;
    }
    registry->SetMaxAI(o.quality);
    // Leaves out kinds of traffic by substring, so "road,bus" switches off the objects with an
    // AISpawner and those with a BusLineKeeper, leaving the other two kinds running.
    if (const char* off = std::getenv("BISKOTA_SOAK_OFF")) {
        const std::string what = off;
        // Walks a copy of the list, so that whatever switching an object off sets in motion cannot
        // disturb the loop.
        for (engine::GameObject* obj : std::vector<engine::GameObject*>(w.allObjects())) {
            if ((what.find("road") != std::string::npos && obj->GetComponent<AISpawner>()) ||
                (what.find("term") != std::string::npos && obj->GetComponent<AISpawner2>()) ||
                (what.find("entry") != std::string::npos && obj->GetComponent<CrowdArea>()) ||
                (what.find("bus") != std::string::npos && obj->GetComponent<BusLineKeeper>()))
                obj->SetActive(false);
        }
    }
    r.maxAI = registry->maxAI;
    // Both bounds start from the present count. Starting the minimum at zero would pin it there.
    r.minSpawnedAI = r.maxSpawnedAI = registry->spawnedAI;

    const autopilot::CityDrive drive = autopilot::PrepareCityDrive(w, city);
    autopilot::RouteAutopilot& pilot = *drive.pilot;
    const auto& goals = pilot.goals();
    // Must come before the random pick and nextGoal, which takes a remainder by the number of
    // goals.
    if (goals.empty()) {
        error = "the city has no terminal or stop to drive to";
        return false;
    }
    std::size_t goalIndex = static_cast<std::size_t>(w.random().Range(0, static_cast<int>(goals.size())));
    // Moves on to the next goal the autopilot accepts, wrapping round the list. With three goals
    // and index 1 it tries 2, 0 and then 1 again. One full round is the limit, so unreachable
    // goals cannot hang the run.
    auto nextGoal = [&] {
        for (std::size_t tries = 0; tries < goals.size(); ++tries) {
            goalIndex = (goalIndex + 1) % goals.size();
            pilot.DriveToGoal(goals[goalIndex].id);
            if (pilot.state == autopilot::AutopilotState::Driving) return;
        }
    };
    nextGoal();

    std::unordered_map<std::uint64_t, float> lastHit;
    // Elements of an unordered_map stay put when it grows, and none is erased here. The stall
    // listeners below depend on that, as they hold references to the entries.
    std::unordered_map<std::uint64_t, Watched> watched;
    std::unordered_set<std::uint64_t> lightCars;
    std::unordered_map<std::uint64_t, CityBusWatch> cityBuses;
    LoadedRoads roads;
    double speedSum = 0;
    long speedSamples = 0;
    // Taken after loading and autopilot set-up, so neither eats into the requested time.
    const float start = w.time();
    float nextSample = start, nextProgress = start + o.progressEvery;
    engine::Vec3 lastBus = drive.car->go().position();

    while (w.time() - start < o.seconds) {
        w.Step(o.frameDt);
        if (pilot.finished()) {
            // A goal the bus stands at already does not count as reached.
            if (pilot.arrived && pilot.driveTime > 2) ++r.goalsReached;
            nextGoal();
        }
        // Measured each step and not each sample, so that the bus's curves are not shortened to
        // chords.
        const engine::Vec3 bus = drive.car->go().position();
        r.busKm += glm::distance(bus, lastBus) / 1000.0f;
        lastBus = bus;
        // The rest of the loop body runs at the sampling pace.
        if (w.time() < nextSample) continue;
        // Advances from the planned time and not from the present one, so frame lengths do not add
        // up to a drift.
        nextSample += kSampleEvery;
        // Keeps the player's bus fuelled, so that a long run does not end with an empty tank.
        if (auto* b = BusElementAssistant::_Instance.get()) b->fuel = b->maxFuel;

        r.minSpawnedAI = std::min(r.minSpawnedAI, registry->spawnedAI);
        r.maxSpawnedAI = std::max(r.maxSpawnedAI, registry->spawnedAI);
        int active = 0;
        for (AIWheelDrive* car : w.FindObjectsOfType<AIWheelDrive>()) {
            engine::GameObject& obj = car->go();
            // True in `fresh` on the first sight of this object. A pooled vehicle handed out again
            // finds its old entry, so it gets no second collision watch, which would double the
            // work, and no second stall listener.
            auto [it, fresh] = watched.try_emplace(obj.id());
            Watched& v = it->second;
            if (fresh) {
                v.obj = &obj;
                auto* watch = obj.AddComponent<SoakCollisionWatch>();
                watch->report = &r;
                watch->lastHit = &lastHit;
                // A stalled vehicle goes back to the pool; handed out again, it starts a new life.
                if (auto* stall = obj.GetComponent<StallDetector>())
                    stall->OnStall.AddListener([&r, &v] {
                        // Cleared at once and not at the next sample, because a vehicle may be
                        // recycled and handed out again between two samples, and the sweep at the
                        // end of the loop would miss that.
                        ++r.stallRecycled;
                        v.stillFor = v.offFor = 0;
                        v.stuckCounted = v.offCounted = false;
                    });
            }
            ++active;
            auto* body = obj.GetComponent<engine::Rigidbody>();
            // Metres per second to km/h: 10 m/s is 36.
            const float kmh = body ? glm::length(body->velocity()) * 3.6f : 0.0f;
            // Standing vehicles are included, and each vehicle adds one value per sample, so the
            // mean weighs busy moments more than empty ones.
            speedSum += kmh;
            ++speedSamples;
            // Standing in a queue before a red light is waiting one's turn, not being stuck.
            const bool heldAtLight = kmh < 1 && ::traffic::RedZoneAhead(w, obj.position() + engine::kUp,
                                                                        obj.forward(), kLightQueueReach);
            // One sample at 1 km/h or more, or one spent waiting at a light, sets the timer back
            // to zero.
            v.stillFor = kmh < 1 && !heldAtLight ? v.stillFor + kSampleEvery : 0;
            // The flag limits the count to one per life, even if the vehicle moves off and gets
            // stuck again.
            if (v.stillFor > kStuckReport && !v.stuckCounted) {
                v.stuckCounted = true;
                ++r.stuckOver20s;
                if (std::getenv("BISKOTA_SOAK_DEBUG")) {
                    engine::RaycastHit rh;
                    const engine::Vec3 origin =
                        car->sensor ? car->sensor->position() : obj.position() + engine::kUp * 0.5f;
                    const bool seen =
                        engine::Physics::Raycast(w, origin, obj.forward(), rh, 30, car->obstacleLayer,
                                                 engine::QueryTriggerInteraction::Ignore, &obj);
                    engine::RaycastHit sh;
                    // Sweeps a sphere along the car's long ray, to show obstacles that the thin
                    // ray above passes by.
                    const bool swept =
                        engine::Physics::SphereCast(w, origin + engine::kUp * 0.4f, car->sweepRadius,
                                                    obj.forward(), sh, car->longRayLength, car->obstacleLayer,
                                                    engine::QueryTriggerInteraction::Ignore, &obj);
                    fmt::print(stderr,
                               "  torque {:.0f} brake {} speed {:.1f} ray {} {} ({}) red {} junction {} "
                               "sweep {} {:.1f}\n",
                               car->targetTorque, car->braking, car->currentSpeed, car->obstacleRay,
                               car->obstacle ? car->obstacle->name : "-",
                               car->obstacle ? car->obstacle->root()->name : "-",
                               ::traffic::RedZoneAhead(w, origin, obj.forward(), car->longRayLength),
                               car->waitingAtJunction,
                               swept && sh.gameObject ? sh.gameObject->root()->name : "-",
                               swept ? sh.distance : -1.0f);
                    fmt::print(stderr,
                               "stuck {} t {:.0f} at ({:.1f},{:.1f}) heading ({:.2f},{:.2f}) sees {} {:.1f} "
                               "wp {} bus ({:.0f},{:.0f}) {}\n",
                               obj.name, w.time(), obj.position().x, obj.position().z, obj.forward().x,
                               obj.forward().z, seen && rh.gameObject ? rh.gameObject->root()->name : "-",
                               seen ? rh.distance : -1.0f,
                               car->waypoint && car->waypoint->go().parent()
                                   ? car->waypoint->go().parent()->name
                                   : "-",
                               bus.x, bus.z, autopilot::StateName(pilot.state));
                }
            }
            const bool onRoad = roads.OnRoad(w, obj.position());
            if (!onRoad) {
                // A single off-road sample is enough to clear this, whereas offRoad below needs
                // more than a second of them.
                r.everyActiveOnRoad = false;
                if (std::getenv("BISKOTA_SOAK_DEBUG"))
                    fmt::print(stderr, "offsample {} at ({:.1f},{:.1f}) speed {:.0f}\n", obj.name,
                               obj.position().x, obj.position().z, kmh);
            }
            v.offFor = onRoad ? 0 : v.offFor + kSampleEvery;
            if (v.offFor > kOffRoadFor && !v.offCounted) {
                v.offCounted = true;
                ++r.offRoad;
                if (std::getenv("BISKOTA_SOAK_DEBUG"))
                    fmt::print(stderr, "offroad {} at ({:.1f},{:.1f}) up {:.2f} wp {}\n", obj.name,
                               obj.position().x, obj.position().z, obj.up().y,
                               car->waypoint && car->waypoint->go().parent()
                                   ? car->waypoint->go().parent()->name
                                   : "-");
            }
            const engine::Vec3 d = obj.position() - bus;
            if (glm::length(d) < kSeenRange) {
                // The sign tells the side: a vehicle 40 m back gives about -40 and counts as
                // behind. The two first-seen times are negative until set, so each keeps its
                // earliest value.
                const float along = glm::dot(d, drive.car->go().forward());
                const float t = w.time() - start;
                if (along > 0 && r.firstTrafficAhead < 0) r.firstTrafficAhead = t;
                if (along < 0 && r.firstTrafficBehind < 0) r.firstTrafficBehind = t;
            }
        }
        // The light cars: their collisions count as the wheeled traffic's do.
        for (SimpleAI* car : w.FindObjectsOfType<SimpleAI>()) {
            engine::GameObject& obj = car->go();
            // First sight only. Light cars get a collision watch but no stuck or off-road checks.
            if (!lightCars.insert(obj.id()).second) continue;
            auto* watch = obj.AddComponent<SoakCollisionWatch>();
            watch->report = &r;
            watch->lastHit = &lastHit;
        }
        // Includes switched-off buses, so that the collision watch is in place before a bus wakes.
        for (ZolvikBusAI* ai : w.FindObjectsOfType<ZolvikBusAI>(true)) {
            engine::GameObject& obj = ai->go();
            auto [it, fresh] = cityBuses.try_emplace(obj.id());
            CityBusWatch& v = it->second;
            const engine::Vec3 at = obj.position();
            if (fresh) {
                auto* watch = obj.AddComponent<SoakCollisionWatch>();
                watch->report = &r;
                watch->lastHit = &lastHit;
            }
            if (!obj.activeInHierarchy()) {  // switched off, far from the bus
                v.awake = false;
                continue;
            }
            if (!v.awake) v.last = at, v.stillFor = 0;  // switched on where it stood
            v.awake = true;
            // Sums straight lines between samples, unlike the player's bus, which is measured each
            // step.
            r.cityBusKm += glm::distance(at, v.last) / 1000.0f;
            v.last = at;
            const auto* dwell = obj.GetComponent<BusStopDwell>();
            // A bus standing at a stop is at work there, so any dwell state but Driving excuses it
            // from the still timer.
            const bool calling = dwell && dwell->state != BusStopDwell::State::Driving;
            const float kmh = ai->carController ? ai->carController->speed : 0.0f;
            const bool waiting =
                calling || ai->heldAtRedLight ||
                ::traffic::RedZoneAhead(w, at + engine::kUp, obj.forward(), kLightQueueReach);
            v.stillFor = kmh < 1 && !waiting ? v.stillFor + kSampleEvery : 0;
            if (v.stillFor > kStuckReport && !v.stuckCounted) {
                v.stuckCounted = true;
                ++r.cityBusStuck;
                if (std::getenv("BISKOTA_SOAK_DEBUG"))
                    fmt::print(stderr, "stuck {} at ({:.1f},{:.1f}) heading ({:.2f},{:.2f}) waypoint {}\n",
                               obj.name, at.x, at.z, obj.forward().x, obj.forward().z, ai->currentWaypoint);
            }
            // Readies the bus for another count only once it is really under way. Creeping at 3
            // km/h resets the still timer but not this flag, so one long hold-up broken by small
            // jerks counts once.
            if (kmh > 5) v.stuckCounted = false;
        }
        // A vehicle handed out again starts a new life.
        for (auto& [id, v] : watched)
            if (v.obj && !v.obj->activeInHierarchy())
                v.stillFor = v.offFor = 0, v.stuckCounted = v.offCounted = false;
        // The peak at a single sample, while handedOut below is the number of distinct vehicles
        // over the run.
        r.maxActive = std::max(r.maxActive, active);
        if (o.progress && w.time() >= nextProgress) {
            nextProgress += o.progressEvery;
            *o.progress << fmt::format(
                "  {:5.0f} s  bus {:.1f} km, {} goals; {} vehicles on the road, mean {:.1f} km/h [{} "
                "({:.0f},{:.0f}) clear {:.1f} light {} junction {}]\n",
                w.time() - start, r.busKm, r.goalsReached, active,
                speedSamples ? speedSum / speedSamples : 0.0, autopilot::StateName(pilot.state), bus.x, bus.z,
                pilot.clearAhead, pilot.waitingAtLight, pilot.waitingAtJunction);
        }
    }
    // May exceed the requested time slightly, as the last step is taken whole.
    r.seconds = w.time() - start;
    r.meanSpeed = speedSamples ? static_cast<float>(speedSum / speedSamples) : 0.0f;
    r.handedOut = static_cast<int>(watched.size());
    r.lightCars = static_cast<int>(lightCars.size());
    for (const SimpleAISpawner* s : w.FindObjectsOfType<SimpleAISpawner>(true))
        r.lightCarsPlaced += s->placed;
    for (ZolvikBusAI* ai : w.FindObjectsOfType<ZolvikBusAI>(true)) {
        // Tests the parent and not the bus: one merely asleep far from the player still has an
        // active parent and belongs in the totals.
        if (!ai->go().parent() || !ai->go().parent()->activeInHierarchy()) continue;  // a line left out
        ++r.cityBuses;
        r.cityBusRedStops += ai->redLightStops;
        if (const auto* dwell = ai->go().GetComponent<BusStopDwell>()) r.cityBusCalls += dwell->calls;
    }
    return true;
}

// Values are matched to the braces by position, so text and arguments must change together.
// Seconds are shown as minutes, 90 as 1.5, and a negative first-traffic time means that none was
// seen on that side. The lightCars and everyActiveOnRoad results are not printed.
std::string FormatSoakReport(const std::string& city, const SoakReport& r) {
    return fmt::format(
        "{}: {:.1f} min, bus {:.1f} km to {} goals; AI-bus collisions {}, AI-AI collisions {}, stuck >20 s "
        "{} "
        "(recycled after standing {}), off the road {}, mean traffic speed {:.1f} km/h; {} vehicles, up to "
        "{} "
        "at once, spawnedAI {}..{} of {}; {} light cars placed; first traffic ahead after {:.1f} s, behind "
        "after {:.1f} s; AI buses {}: {:.1f} km, {} stop calls, {} red-light stops, collisions {}, stuck >20 "
        "s {}",
        city, r.seconds / 60, r.busKm, r.goalsReached, r.aiBusCollisions, r.aiAiCollisions, r.stuckOver20s,
        r.stallRecycled, r.offRoad, r.meanSpeed, r.handedOut, r.maxActive, r.minSpawnedAI, r.maxSpawnedAI,
        r.maxAI, r.lightCarsPlaced, r.firstTrafficAhead, r.firstTrafficBehind, r.cityBuses, r.cityBusKm,
        r.cityBusCalls, r.cityBusRedStops, r.cityBusCollisions, r.cityBusStuck);
}

}  // namespace content::traffic
