// Traffic in Jakarta, no graphics: the player's bus on the route autopilot and the registry's 20
// traffic vehicles (quality 2), the pool warm. Each iteration is one simulated second (60 frames of
// 1/60 s). Reported: CPU per simulated second, heap allocations per frame, vehicles on the road.
//
// Beside it, the raw Bullet step of the same bodies and rays: a bare Bullet world with the city's
// colliders (static boxes, static trigger volumes) as Bullet sees them, a raycast vehicle for the
// bus and for each traffic vehicle with their hulls, masses and wheels, 50 steps a second, and each
// traffic vehicle's three sensor rays every frame.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "content/autopilot/city_drive.h"
#include "content/map/map_library.h"
#include "content/scenes.h"
#include "core/bus_element_assistant.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "raw_bullet.h"
#include "traffic/ai_manager.h"
#include "traffic/ai_wheel_drive.h"

namespace {

using bench::SkipSelfRay;
using bench::SkipSelfRaycaster;

constexpr float kFrameDt = 1.0f / 60.0f;
// The length of one raw Bullet step; 50 of them make a second, against 60 frames.
constexpr float kStepDt = 0.02f;
constexpr int kFramesPerSecond = 60;
// 90 s at 60 frames a second is 5400 frames, run in the TrafficWorld constructor and so outside
// any timed loop.
constexpr float kWarmUpSeconds = 90;

namespace ap = content::autopilot;

// The driving scene in Jakarta with full traffic and the bus on its autopilot.
class TrafficWorld {
  public:
    // The order matters: the statics are reset first, then settings, save store and audio are
    // installed, and only then are the world and its scenes made. StartCity goes into the settings
    // just installed and has to be there before Essential loads.
    explicit TrafficWorld(int maxAI) {
        engine::ResetStatics();
        engine::InstallSettings(engine::MakeMemorySettings());
        save::Install(save::MakeMemoryStore());
        audio::Install(std::make_unique<audio::RecordingBackend>());
        world_ = std::make_unique<engine::World>(11);
        content::RegisterScenes(*world_);
        engine::Settings().SetString("StartCity", "Jakarta");
        world_->LoadSceneNow("Essential");
        // Waits for the city for at most 300 frames, which is five simulated seconds, and then
        // goes on either way.
        for (int i = 0; i < 300 && !ap::CityIsLoaded(*world_, "Jakarta"); ++i) world_->Step(kFrameDt);
        world_->Advance(1, kFrameDt);
        // The call takes the quality level, not a count. The assignment after it puts the caller's
        // own limit in place, 0 for the drive without traffic, so the two lines cannot change
        // places.
        AIManager::Instance->SetMaxAI(2);
        AIManager::Instance->maxAI = maxAI;
        city_ = content::map::LoadShippedMap("Jakarta").map;
        drive_ = ap::PrepareCityDrive(*world_, city_);
        NextGoal();
        for (int i = 0; i < static_cast<int>(kWarmUpSeconds * kFramesPerSecond); ++i) Frame();
    }
    ~TrafficWorld() {
        // Dropped by hand because members are destroyed only after the destructor's body, which
        // would be after the reset of the statics.
        world_.reset();
        engine::ResetStatics();
    }
    // Checks the pilot after each step and gives it a new goal as soon as it has finished, so that
    // the bus keeps driving through a long run.
    void Frame() {
        world_->Step(kFrameDt);
        if (drive_.pilot->finished()) NextGoal();
    }
    void Second() {
        for (int i = 0; i < kFramesPerSecond; ++i) Frame();
        // Refuels once per simulated second so that a long measurement does not end with an empty
        // tank. The warm-up calls Frame directly and gets no refill.
        if (auto* b = BusElementAssistant::_Instance.get()) b->fuel = b->maxFuel;
    }
    int ActiveTraffic() const {
        // A vehicle whose object is inactive, as one put away in the pool would be, adds nothing.
        int n = 0;
        for (auto* c : world_->FindObjectsOfType<AIWheelDrive>()) n += c->go().activeInHierarchy() ? 1 : 0;
        return n;
    }
    engine::World& world() { return *world_; }
    vehicle::CarController& bus() { return *drive_.car; }

  private:
    // Tries the goals in a ring, beginning with the one after the last used, until the pilot
    // reports that it is driving. With three goals and goal_ at 0 the order is 1, 2, 0. If none is
    // accepted, goal_ is back where it began; with an empty list the loop body does not run, so
    // there is no modulo by zero.
    void NextGoal() {
        const auto& goals = drive_.pilot->goals();
        for (std::size_t t = 0; t < goals.size(); ++t) {
            goal_ = (goal_ + 1) % goals.size();
            drive_.pilot->DriveToGoal(goals[goal_].id);
            if (drive_.pilot->state == ap::AutopilotState::Driving) return;
        }
    }
    std::unique_ptr<engine::World> world_;
    content::map::CityMap city_;
    ap::CityDrive drive_;
    std::size_t goal_ = 0;
};

// The world with traffic (20, the limit at quality 2) and, for comparison, the same drive without.
std::map<int, std::unique_ptr<TrafficWorld>>& SharedWorlds() {
    // Filled on demand by Shared and emptied by main before the program ends.
    static std::map<int, std::unique_ptr<TrafficWorld>> worlds;
    return worlds;
}
// The first request for a limit pays for loading and warm-up, before the caller's timed loop.
// Later requests get the same world, with its drive continuing from where the last benchmark left
// it.
TrafficWorld& Shared(int maxAI) {
    auto& w = SharedWorlds()[maxAI];
    if (!w) w = std::make_unique<TrafficWorld>(maxAI);
    return *w;
}

void BM_TrafficJakarta(benchmark::State& state) {
    TrafficWorld& w = Shared(static_cast<int>(state.range(0)));
    long active = 0, seconds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto before = bench::Allocations();
        w.Second();
        allocations += bench::Allocations() - before;
        state.PauseTiming();  // the count is the bench's, not the game's
        active += w.ActiveTraffic();
        state.ResumeTiming();
        ++seconds;
    }
    // Allocations are averaged over frames: 60 iterations give 3600 of them. The traffic count is
    // sampled once at the end of each simulated second and so is averaged over seconds.
    const double frames = static_cast<double>(seconds * kFramesPerSecond);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["traffic"] = static_cast<double>(active) / static_cast<double>(seconds);
    // A single reading after the last iteration, not an average.
    state.counters["bus_kmh"] = w.bus().speed;
}
// The drive without traffic first: each world installs the engine's statics (the traffic registry
// among them), so the world with traffic, built last, is the one the benchmarks below find there.
BENCHMARK(BM_TrafficJakarta)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(60);

// One pooled traffic vehicle put away and handed out again at a waypoint, with the frame after it
// (where its body comes back into the physics): what a spawn costs once the pool is warm.
void BM_PooledVehicleHandOut(benchmark::State& state) {
    TrafficWorld& w = Shared(20);
    AIManager& registry = *AIManager::Instance;
    const int limit = registry.maxAI;
    // The limit is raised only for this loop and put back after it, because the raw Bullet
    // benchmark uses the same world later.
    registry.maxAI = 1000;
    long allocations = 0, handOuts = 0;
    for (auto _ : state) {
        // This first vehicle is only there to be put away again. Getting it falls within the
        // measured time but before the allocation count starts.
        AIWheelDrive* car = AIManager::AI();
        // An iteration that gets no vehicle is not counted in handOuts, so the average is taken
        // over real hand-outs.
        if (!car) continue;
        // 300 units along the world's z axis keeps the vehicle well clear of the bus when its body
        // enters the physics.
        car->go().SetPosition(w.bus().go().position() + engine::Vec3(0, 0, 300));
        const auto before = bench::Allocations();
        // Put away before the next request, so the pool has a vehicle to hand out.
        car->Recycling();
        AIWheelDrive* again = AIManager::AI();
        if (again) again->go().SetPosition(w.bus().go().position() + engine::Vec3(0, 0, 300));
        w.world().Step(kFrameDt);
        allocations += static_cast<long>(bench::Allocations() - before);
        ++handOuts;
        // Handed back once the allocations are counted, so vehicles do not pile up from one
        // iteration to the next.
        if (again) again->Recycling();
    }
    registry.maxAI = limit;
    state.counters["allocs_per_hand_out"] =
        handOuts ? static_cast<double>(allocations) / static_cast<double>(handOuts) : 0.0;
}
BENCHMARK(BM_PooledVehicleHandOut)->Unit(benchmark::kMicrosecond)->Iterations(50);

// --- Raw Bullet --------------------------------------------------------------------------------------

btVector3 Bt(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}

// Each part points to parts declared above it: the compound to the hull, the body to the compound,
// the vehicle to the body and the raycaster. They live on the heap so that moving the struct into
// the vector leaves the addresses Bullet holds unchanged.
struct RawVehicle {
    std::unique_ptr<btBoxShape> hull;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<SkipSelfRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btVector3 sensor{0, 0.5f, 2};  // in the body's frame
    float rays[3] = {0, 0, 0};     // lengths: 0°, −25°, +25°; none for the bus
    // The bus keeps this value; a traffic vehicle takes its own maxSpeed in Add.
    float cruiseKmh = 36;
    // Engine force per driven wheel. Add replaces it with a value based on the mass.
    float force = 3000;
};

// The same bodies as the engine's world holds now, in a bare Bullet world.
struct RawTraffic {
    // The dispatcher takes the address of the configuration, and the world takes those of all four
    // parts above it, so they have to be declared in this order.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<RawVehicle> vehicles;
    int frame = 0;

    // Takes a snapshot: what the engine's world does afterwards does not reach this one, and the
    // vehicles start from wherever they stand at this moment.
    explicit RawTraffic(engine::World& w) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet by default recomputes the bounding box of every object at each step. With this
        // off it does so for active objects only, which spares the city's many static boxes.
        world.setForceUpdateAllAabbs(false);
        for (engine::GameObject* o : w.allObjects()) {
            // Anything under a Rigidbody is not static scenery. The vehicles come in through Add
            // with bodies of their own; other moving objects are left out.
            if (o->destroyed() || !o->activeInHierarchy() || o->GetComponentInParent<engine::Rigidbody>())
                continue;
            for (auto* c : o->GetComponents<engine::Collider>()) {
                if (!c->enabled()) continue;
                engine::Vec3 mn, mx;
                c->GetBounds(mn, mx);
                // A collider whose bounds have no extent along x gets no box.
                if (mx.x <= mn.x) continue;
                // The box is the collider's bounds along the world's axes, so a rotated collider
                // is replaced by the larger box around it. Bullet wants half extents: bounds from
                // 2 to 6 give a half extent of 2 around a centre at 4.
                shapes.push_back(std::make_unique<btBoxShape>(Bt(mx - mn) * 0.5f));
                AddStatic(shapes.back().get(), Bt((mn + mx) * 0.5f), c->isTrigger());
            }
        }
        for (AIWheelDrive* ai : w.FindObjectsOfType<AIWheelDrive>()) Add(ai->go(), ai);
        // Without an AIWheelDrive the bus keeps ray lengths of 0 and so casts no sensor rays.
        for (engine::GameObject* o : w.FindAllWithTag("Player"))
            if (o->GetComponent<vehicle::CarController>()) Add(*o, nullptr);
        // Rebuilds the broadphase trees once after the bulk insertion, so the measurement does not
        // depend on the order in which objects were added.
        broadphase.optimize();
    }

    void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // A trigger is still found as an overlap, which costs time, but pushes nothing away.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(o.get());
        // A new collision object starts out active, even a static one, and would have its bounding
        // box recomputed at each step in spite of the setting in the constructor. Marked as
        // sleeping, it is passed over.
        o->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }

    void Add(engine::GameObject& root, AIWheelDrive* ai) {
        auto* rb = root.GetComponent<engine::Rigidbody>();
        auto* hull = root.Find("Hull") ? root.Find("Hull")->GetComponent<engine::BoxCollider>() : nullptr;
        // A root without a rigid body or a box on its Hull child adds no vehicle, so the reported
        // count shows how many were really built.
        if (!rb || !hull) return;
        RawVehicle rv;
        // Bullet puts a body's origin at its centre of mass, while the engine measures from the
        // root. Hull, wheel mounts and sensor therefore all have this offset subtracted: a hull
        // centre at height 1.5 with the centre of mass at 0.5 ends up at 1.0.
        const btVector3 com = Bt(rb->centerOfMass());
        rv.hull = std::make_unique<btBoxShape>(Bt(hull->size()) * 0.5f);
        rv.compound = std::make_unique<btCompoundShape>();
        rv.compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(hull->center()) - com),
                                   rv.hull.get());
        btVector3 inertia;
        rv.compound->calculateLocalInertia(rb->mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, rv.compound.get(), inertia);
        const engine::Quat q = root.rotation();
        info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(root.position()));
        // The offset has to turn with the vehicle, so it goes through the whole transform instead
        // of being added to the position. A root at (10, 0, 0) turned 90° about y, with its centre
        // of mass at (0, 0.5, 1), gives (11, 0.5, 0).
        info.m_startWorldTransform.setOrigin(info.m_startWorldTransform * com);
        rv.body = std::make_unique<btRigidBody>(info);
        // A vehicle at rest would otherwise fall asleep after a while and drop out of the step
        // being measured.
        rv.body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(rv.body.get());
        rv.raycaster = std::make_unique<SkipSelfRaycaster>(world, rv.body.get());
        btRaycastVehicle::btVehicleTuning vt;
        rv.vehicle = std::make_unique<btRaycastVehicle>(vt, rv.body.get(), rv.raycaster.get());
        // Axis indices for right, up and forward: x, y and z. The wheels' downward direction,
        // their axle and the sensor rays below rely on the same choice.
        rv.vehicle->setCoordinateSystem(0, 1, 2);
        for (auto* wheel : root.GetComponentsInChildren<vehicle::WheelCollider>(true)) {
            // The local position serves as the offset from the root, which is right for wheels
            // that are direct children of it.
            const btVector3 mount = Bt(wheel->go().localPosition) - com;
            btWheelInfo& wi = rv.vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                   wheel->suspensionDistance, wheel->radius, vt,
                                                   wheel->go().localPosition.z > 0);
            wi.m_suspensionStiffness = wheel->suspensionStiffness;
            wi.m_frictionSlip = wheel->frictionSlip;
            wi.m_rollInfluence = wheel->rollInfluence;
            // Bullet's default cap of 6000 N is too low for heavy vehicles: one of 10 t on four
            // wheels needs about 24,500 N from each just to stand.
            wi.m_maxSuspensionForce = 1e6f;
        }
        // Registers the vehicle with the world so that each step also casts its wheel rays and
        // applies suspension and engine forces; without it the hull would simply fall.
        world.addVehicle(rv.vehicle.get());
        // Half of the force for 1.5 m/s², since a four-wheeled vehicle has two driven wheels in
        // Frame. At 2000 kg that is 1500 N on each.
        rv.force = rb->mass() * 1.5f / 2;
        if (ai) {
            // The sensor's world position is brought into the root's frame and then shifted to the
            // centre of mass, as tr in Frame is the body's transform. A vehicle without a sensor
            // object gets a point 0.5 up and 2 ahead.
            rv.sensor = Bt(ai->sensor ? root.InverseTransformPoint(ai->sensor->position())
                                      : engine::Vec3(0, 0.5f, 2)) -
                        com;
            rv.rays[0] = ai->longRayLength;
            rv.rays[1] = rv.rays[2] = ai->mediumRayLength;
            rv.cruiseKmh = ai->maxSpeed;
        }
        vehicles.push_back(std::move(rv));
    }

    // One frame of 1/60 s: the sensor rays, and the physics steps due.
    void Frame() {
        static constexpr float kAngles[3] = {0, -25, 25};
        float hits = 0;
        for (RawVehicle& rv : vehicles) {
            const btTransform& tr = rv.body->getWorldTransform();
            if (rv.rays[0] > 0)
                for (int r = 0; r < 3; ++r) {
                    const btVector3 origin = tr * rv.sensor;
                    // Turns the forward axis about the vertical and then into the world, so the
                    // rays follow the body's heading and tilt. At 25° the local direction is about
                    // (0.42, 0, 0.91).
                    const btVector3 dir =
                        tr.getBasis() *
                        btVector3(0, 0, 1).rotate(btVector3(0, 1, 0), kAngles[r] * SIMD_RADS_PER_DEG);
                    const btVector3 to = origin + dir * rv.rays[r];
                    SkipSelfRay cb(origin, to, rv.body.get());
                    world.rayTest(origin, to, cb);
                    // The fraction runs from 0 at the sensor to 1 at the ray's end; a ray that
                    // hits nothing adds nothing.
                    if (cb.hasHit()) hits += cb.m_closestHitFraction;
                }
            // The length of the whole velocity, in m/s, times 3.6: 10 m/s is 36 km/h, the default
            // cruise speed. Below cruise speed the full force applies, at or above it none; there
            // is no steering or braking.
            const float kmh = rv.body->getLinearVelocity().length() * 3.6f;
            const float force = kmh < rv.cruiseKmh ? rv.force : 0.0f;
            for (int i = 0; i < rv.vehicle->getNumWheels(); ++i)
                rv.vehicle->applyEngineForce(i >= 2 ? force : 0, i);
        }
        // Uses the sum, so the compiler cannot treat the rays' results as unneeded.
        benchmark::DoNotOptimize(hits);
        // 50 steps in 60 frames.
        const int stepsBefore = frame * 50 / kFramesPerSecond;
        ++frame;
        // Integer division spreads the steps: the first frame goes from 0 to 50/60 = 0 and makes
        // none, the second reaches 100/60 = 1 and makes one, and after six frames there have been
        // five. With 0 substeps Bullet advances by exactly the time given, without its own
        // accumulator.
        for (int s = stepsBefore; s < frame * 50 / kFramesPerSecond; ++s) world.stepSimulation(kStepDt, 0);
    }
};

void BM_RawBulletTraffic(benchmark::State& state) {
    RawTraffic raw(Shared(20).world());
    // One untimed second lets the vehicles settle on their wheels and the contact caches fill.
    for (int i = 0; i < kFramesPerSecond; ++i) raw.Frame();
    for (auto _ : state)
        for (int i = 0; i < kFramesPerSecond; ++i) raw.Frame();
    state.counters["vehicles"] = static_cast<double>(raw.vehicles.size());
    state.counters["statics"] = static_cast<double>(raw.statics.size());
}
BENCHMARK(BM_RawBulletTraffic)->Unit(benchmark::kMillisecond)->Iterations(60);

// The two figures the traffic budget is set in.
class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    // Keeps the CPU time under function name and arguments, such as BM_TrafficJakarta/20, without
    // the iteration suffix of the full name. The times are in each benchmark's own unit, so those
    // compared in Finalize all have to stay in milliseconds.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            cpuMs_[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto game = cpuMs_.find("BM_TrafficJakarta/20");
        auto bare = cpuMs_.find("BM_TrafficJakarta/0");
        auto raw = cpuMs_.find("BM_RawBulletTraffic");
        // The summary needs both the game's and the raw figure. If a filter left one of them out,
        // or the raw time is not positive and cannot be divided by, only the usual table is
        // printed.
        if (game == cpuMs_.end() || raw == cpuMs_.end() || raw->second <= 0) return;
        std::printf(
            "Jakarta, bus + traffic: %.1f ms CPU per simulated second (goal 28); raw Bullet %.1f ms; "
            "ratio %.2f (goal 1.3)\n",
            game->second, raw->second, game->second / raw->second);
        // Subtracting the drive without traffic leaves what the traffic alone adds: 30 ms with it
        // and 18 ms without would make a share of 12 ms.
        if (bare != cpuMs_.end())
            std::printf(
                "  the same drive without traffic: %.1f ms; the traffic's share %.1f ms against raw Bullet's "
                "%.1f\n",
                bare->second, game->second - bare->second, raw->second);
    }

  private:
    std::map<std::string, double> cpuMs_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Ends the program before any world is built if an argument is not known.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The worlds go before the statics their objects refer to (the templates, the registries).
    SharedWorlds().clear();
    benchmark::Shutdown();
    return 0;
}
