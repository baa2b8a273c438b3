// One physics step of the bus and 20 AI buses, each AI casting its six sensor rays, on a city of
// 400 buildings over a 2 km ground mesh: through the engine (FixedUpdate of the controllers and
// drivers, the Bullet step behind the seam, callbacks) and, beside it, the same bodies, wheels and
// rays on raw Bullet. The ratio of the two is printed at the end.
//
// Argument 1 makes the city as dense as a built map (about 6,600 static colliders and triggers):
// 2,400 kerbs and posts nested in block groups, and 3,600 small waypoint trigger volumes.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine.h"
#include "platform/engine/physics.h"
#include "platform/vehicle.h"
#include "platform/vehicle/bus_tuning.h"
#include "raw_bullet.h"

namespace {

using bench::SkipSelfRay;
using bench::SkipSelfRaycaster;

// 50 steps make one simulated second, the factor BudgetReporter uses.
constexpr float kDt = 0.02f;
constexpr float kHalfCity = 1000;  // m
// City and Props write the 100 m pitch out as a number, so kBlocks * 100 has to stay equal to 2 *
// kHalfCity (20 * 100 = 2,000).
constexpr int kBlocks = 20;        // per side: 100 m pitch, 60 m buildings, 40 m streets
// The bus comes on top of these: the loops over vehicles run from 0 to kAiVehicles inclusive, 21
// in all, with the bus at 0.
constexpr int kAiVehicles = 20;
constexpr int kWarmupSteps = 100;

// An axis-aligned box, used for props and waypoint volumes as well as buildings. size holds full
// edge lengths, which the raw scene halves for Bullet.
struct Building {
    engine::Vec3 centre, size;
    // Stays -1 for buildings and waypoint volumes; only the boxes from Props may be used to index
    // the block groups.
    int block = -1;  // props belong to a block (a group object in the engine's scene)
};

std::vector<Building> City() {
    std::vector<Building> out;
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j) {
            // Heights run from 8 to 40 m in steps of 4, with no random source, so both scenes get
            // the same city. For i = 1, j = 1: 20 % 9 = 2, giving 16 m.
            float h = 8.0f + static_cast<float>((i * 7 + j * 13) % 9) * 4.0f;
            // Half the height as centre y stands the box on the ground. The first one spans x from
            // -980 to -920 and the next starts at -880, which leaves the 40 m street.
            out.push_back(
                {{-kHalfCity + 50 + i * 100.0f, h * 0.5f, -kHalfCity + 50 + j * 100.0f}, {60, h, 60}});
        }
    return out;
}

// Kerbs along the four sides of every block and two lamp posts: 6 per block.
std::vector<Building> Props() {
    std::vector<Building> out;
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j) {
            // Must match the order in which EngineScene creates its block objects: i = 2, j = 5
            // gives 45, and the last block is 399.
            const int block = i * kBlocks + j;
            const engine::Vec3 c{-kHalfCity + 50 + i * 100.0f, 0.1f, -kHalfCity + 50 + j * 100.0f};
            // A building's wall is 30 m from the block centre, so a kerb at 31 m runs one metre
            // outside it.
            out.push_back({c + engine::Vec3(0, 0, 31), {62, 0.2f, 0.3f}, block});
            out.push_back({c + engine::Vec3(0, 0, -31), {62, 0.2f, 0.3f}, block});
            out.push_back({c + engine::Vec3(31, 0, 0), {0.3f, 0.2f, 62}, block});
            out.push_back({c + engine::Vec3(-31, 0, 0), {0.3f, 0.2f, 62}, block});
            out.push_back({c + engine::Vec3(32, 3, 32), {0.2f, 6, 0.2f}, block});
            out.push_back({c + engine::Vec3(-32, 3, -32), {0.2f, 6, 0.2f}, block});
        }
    return out;
}

// Waypoint volumes every 25 m along both lanes of the east-west streets: 3,600.
std::vector<Building> WaypointVolumes() {
    std::vector<Building> out;
    // 20 streets * 90 places * 2 lanes = 3,600. Along a street x goes from -975 to 983 in steps of
    // 22 m.
    for (int street = 0; street < 20; ++street)
        for (int k = 0; k < 90; ++k)
            for (float lane : {-3.0f, 3.0f})
                out.push_back(
                    {{-kHalfCity + 25 + k * 22.0f, 1, -kHalfCity + street * 100.0f + lane}, {1, 2, 1}});
    return out;
}
// A ground grid of 50 m cells (3,200 triangles).
void GroundGrid(std::vector<engine::Vec3>& vertices, std::vector<std::uint32_t>& indices) {
    const int n = 40;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            vertices.push_back({-kHalfCity + i * 50.0f, 0.0f, -kHalfCity + j * 50.0f});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // a is the cell's corner, b its neighbour in z, c its neighbour in x and d the
            // opposite corner. The first cell has 0, 1, 41 and 42, giving triangles 0-1-42 and
            // 0-42-41, both wound so that their normals point up.
            std::uint32_t a = static_cast<std::uint32_t>(i * (n + 1) + j), b = a + 1, c = a + n + 1,
                          d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
}

// Where vehicle k starts: lanes of the north-south streets, three vehicles per street.
engine::Vec3 StartOf(int k) {
    // Vehicle 4 gets x = -1000 + 200 + 3 = -797 and z = -800 + 70 = -730. The 3 m shift puts it in
    // a lane beside the street's centre line.
    return {-kHalfCity + 100.0f * (1 + k / 3) + 3.0f, 0.0f, -800.0f + 70.0f * (k % 3)};
}

// --- Through the engine ----------------------------------------------------------------------------

struct EngineScene {
    std::unique_ptr<engine::World> world;
    vehicle::CarController* bus = nullptr;

    explicit EngineScene(bool dense) : world(std::make_unique<engine::World>(99)) {
        engine::World& w = *world;
        auto mesh = std::make_shared<engine::Mesh>();
        GroundGrid(mesh->positions, mesh->indices);
        w.CreateObject("Ground")->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
        auto* city = w.CreateObject("City");
        for (const Building& b : City()) {
            auto* o = w.CreateObject("Building", city);
            o->SetPosition(b.centre);
            o->AddComponent<engine::BoxCollider>()->SetSize(b.size);
        }
        if (dense) {
            std::vector<engine::GameObject*> blocks;
            // Created in index order, so position n in blocks is the group for block n.
            for (int i = 0; i < kBlocks * kBlocks; ++i) blocks.push_back(w.CreateObject("Block", city));
            for (const Building& b : Props()) {
                auto* o = w.CreateObject("Prop", blocks[static_cast<std::size_t>(b.block)]);
                o->SetPosition(b.centre);
                o->AddComponent<engine::BoxCollider>()->SetSize(b.size);
            }
            auto* waypoints = w.CreateObject("Waypoints");
            for (const Building& b : WaypointVolumes()) {
                auto* o = w.CreateObject("Waypoint", waypoints);
                o->SetPosition(b.centre);
                auto* box = o->AddComponent<engine::BoxCollider>();
                box->SetSize(b.size);
                box->SetTrigger(true);
            }
        }
        const vehicle::VehicleTuning tuning = vehicle::CityBusTuning();
        for (int k = 0; k <= kAiVehicles; ++k) {
            auto* root = w.CreateObject(k == 0 ? "Bus" : "AIBus");
            root->SetPosition(StartOf(k));
            auto* car = vehicle::BuildVehicle(*root, tuning);
            // The bus is marked as well, although it gets no AIDriver: the constant gasInput below
            // is the only driving input it is given.
            car->aiControlled = true;
            if (k == 0) {
                bus = car;
                car->gasInput = 0.6f;
                continue;
            }
            auto* routeObj = w.CreateObject("Route");
            auto* route = routeObj->AddComponent<vehicle::AIRoute>();
            route->loop = false;
            // The route is 36 * 50 = 1,800 m straight along z. Warm-up and 2,500 timed steps make
            // 52 s, or 650 m at 45 km/h, so no driver comes near its end.
            for (int i = 1; i <= 36; ++i)
                w.CreateObject("WP", routeObj)->SetPosition(StartOf(k) + engine::Vec3(0, 0, i * 50.0f));
            auto* ai = root->AddComponent<vehicle::AIDriver>();
            ai->route = route;
            ai->maximumSpeed = 45;
        }
        for (int i = 0; i < kWarmupSteps; ++i) w.Step(kDt);
    }
};

void BM_EngineStep(benchmark::State& state) {
    EngineScene scene(state.range(0) != 0);
    const auto before = bench::Allocations();
    std::uint64_t steps = 0;
    for (auto _ : state) {
        scene.world->Step(kDt);
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(bench::Allocations() - before) /
                                        static_cast<double>(std::max<std::uint64_t>(steps, 1));
    // Reported under the same name as in the raw run, so the two can be compared to see that both
    // buses were moving at a similar pace.
    state.counters["bus_kmh"] = scene.bus->speed;
}
// The iteration count becomes part of the run's name, which BudgetReporter looks up as
// "/iterations:2500"; change it here and there together. A fixed count also makes both sides
// simulate the same 50 s.
BENCHMARK(BM_EngineStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2500);

// The same scenes with every physics and vehicle component switched off: what the runtime's own
// passes over the objects cost per frame, so the physics package's share can be told apart.
template <class T>
void SwitchOff(engine::World& w) {
    // Components are disabled, not removed, so the runtime still has the same objects and
    // components to pass over.
    for (T* c : w.FindObjectsOfType<T>()) c->SetEnabled(false);
}

void BM_EngineStepWithoutPhysics(benchmark::State& state) {
    // The warm-up in the constructor still runs with everything enabled; the switching off comes
    // after it and before the timing.
    EngineScene scene(state.range(0) != 0);
    engine::World& w = *scene.world;
    SwitchOff<vehicle::AIDriver>(w);
    SwitchOff<vehicle::CarController>(w);
    SwitchOff<vehicle::WheelCollider>(w);
    SwitchOff<engine::Rigidbody>(w);
    SwitchOff<engine::Collider>(w);
    for (auto _ : state) w.Step(kDt);
}
BENCHMARK(BM_EngineStepWithoutPhysics)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2500);

// --- Raw Bullet --------------------------------------------------------------------------------------

struct RawVehicle {
    std::unique_ptr<btBoxShape> hull;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<SkipSelfRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// The same city, ground and vehicles built straight on Bullet. The parts passed to world must be
// declared above it, because members are constructed in declaration order.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet reads the ground through pointers into these two vectors and does not copy them, so
    // they must not grow or shrink once groundData exists.
    std::vector<btVector3> groundVertices;
    std::vector<int> groundIndices;
    std::unique_ptr<btTriangleIndexVertexArray> groundData;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<RawVehicle> vehicles;
    vehicle::VehicleTuning t = vehicle::CityBusTuning();

    explicit RawScene(bool dense) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only active objects then get their bounds recomputed in each step. Together with the
        // sleeping state set in AddStatic, this spares the thousands of static boxes.
        world.setForceUpdateAllAabbs(false);
        std::vector<engine::Vec3> v;
        std::vector<std::uint32_t> idx;
        GroundGrid(v, idx);
        for (auto& p : v) groundVertices.emplace_back(p.x, p.y, p.z);
        groundIndices.assign(idx.begin(), idx.end());
        // Sizes are passed as a triangle count (9,600 / 3 = 3,200) and byte strides: three ints
        // per triangle, one whole btVector3 per vertex, padding included.
        groundData = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(groundIndices.size() / 3), groundIndices.data(),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(groundVertices.size()), &groundVertices[0][0],
            static_cast<int>(sizeof(btVector3)));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(groundData.get(), true);
        AddStatic(groundShape.get(), btVector3(0, 0, 0));
        std::vector<Building> solids = City();
        if (dense)
            for (const Building& b : Props()) solids.push_back(b);
        for (const Building& b : solids) {
            // btBoxShape takes half extents, hence the 0.5.
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            AddStatic(shapes.back().get(), btVector3(b.centre.x, b.centre.y, b.centre.z));
        }
        if (dense)
            for (const Building& b : WaypointVolumes()) {
                shapes.push_back(
                    std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
                AddStatic(shapes.back().get(), btVector3(b.centre.x, b.centre.y, b.centre.z), true);
            }
        for (int k = 0; k <= kAiVehicles; ++k) AddVehicle(StartOf(k));
        for (int i = 0; i < kWarmupSteps; ++i) Step();
        // As the engine does some steps after adding static colliders.
        broadphase.optimize();
        // A non-zero count makes the broadphase keep refining its tree of resting objects a little
        // in each step. Zero stops that, so it does not add to the timed steps.
        broadphase.m_fixedleft = 0;
    }

    void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger = false) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        // The transform has to be set before the object is added: its bounds are computed on
        // adding, and a sleeping object's are not refreshed afterwards.
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // The no-contact flag is also what SkipSelfRay tests, so wheel and sensor rays pass
        // through the waypoint volumes.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(o.get());
        o->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }

    void AddVehicle(const engine::Vec3& at) {
        RawVehicle rv;
        // Bullet puts a body's origin at its centre of mass. The hull and wheel mounts are
        // therefore shifted by -com and the start position by +com, which leaves the vehicle's own
        // origin at the given point.
        const btVector3 com(0, t.centerOfMassHeight, t.centerOfMassForward);
        rv.hull = std::make_unique<btBoxShape>(btVector3(t.bodySize.x, t.bodySize.y, t.bodySize.z) * 0.5f);
        rv.compound = std::make_unique<btCompoundShape>();
        rv.compound->addChildShape(btTransform(btQuaternion::getIdentity(),
                                               btVector3(0, t.bodyBottom + t.bodySize.y * 0.5f, 0) - com),
                                   rv.hull.get());
        btVector3 inertia;
        rv.compound->calculateLocalInertia(t.massKg, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(t.massKg, nullptr, rv.compound.get(), inertia);
        info.m_startWorldTransform =
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z) + com);
        rv.body = std::make_unique<btRigidBody>(info);
        // Keeps a vehicle that has come to rest from falling asleep and dropping out of the
        // simulation.
        rv.body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(rv.body.get());
        rv.raycaster = std::make_unique<SkipSelfRaycaster>(world, rv.body.get());
        btRaycastVehicle::btVehicleTuning vt;
        rv.vehicle = std::make_unique<btRaycastVehicle>(vt, rv.body.get(), rv.raycaster.get());
        // Axis indices for right, up and forward: x, y and z.
        rv.vehicle->setCoordinateSystem(0, 1, 2);
        // The compression at which the springs carry the weight. Bullet multiplies suspension
        // force by chassis mass, so mass cancels out: a stiffness of 100 gives 0.098 m. The cap
        // holds it to 90% of the travel for soft springs.
        const float sag = std::min(9.81f / t.suspensionStiffness, t.suspensionTravel * 0.9f);
        const float k = t.suspensionStiffness;
        for (int i = 0; i < 4; ++i) {
            // Wheels 0 and 1 are the front pair, 2 and 3 the rear, with the odd ones on +x. Step
            // relies on this order when it drives wheels from 2 up.
            float x = (i % 2 ? 0.5f : -0.5f) * t.trackWidth;
            float z = i < 2 ? t.frontAxle : t.rearAxle;
            btVector3 mount = btVector3(x, t.wheelRadius + sag, z) - com;
            btWheelInfo& wi = rv.vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                   t.suspensionTravel, t.wheelRadius, vt, i < 2);
            // The tuning's stiffness is for the whole vehicle, so each wheel takes a quarter.
            wi.m_suspensionStiffness = k / 4;
            // 2 * sqrt(k) is critical damping per unit of mass; the tuning gives a fraction of it,
            // shared among four wheels. With k = 100 and a fraction of 0.5 each wheel gets 0.5 *
            // 20 / 4 = 2.5.
            wi.m_wheelsDampingCompression = t.dampingCompression * 2 * std::sqrt(k) / 4;
            wi.m_wheelsDampingRelaxation = t.dampingRelaxation * 2 * std::sqrt(k) / 4;
            wi.m_frictionSlip = t.frictionSlip;
            wi.m_rollInfluence = t.rollInfluence;
            // Bullet wants this one in centimetres: 0.3 m becomes 30.
            wi.m_maxSuspensionTravelCm = t.suspensionTravel * 100;
            // Bullet's default limit of 6,000 N per wheel could hold up only about 2.4 t on four
            // wheels, so it is raised out of reach.
            wi.m_maxSuspensionForce = 1e6f;
        }
        // Registers the vehicle as an action of the world, so stepSimulation also updates its
        // wheels and suspension.
        world.addVehicle(rv.vehicle.get());
        // Moving the unique_ptrs leaves the objects where they are, so the pointers Bullet holds
        // stay valid even when the vector grows.
        vehicles.push_back(std::move(rv));
    }

    // Does by hand what drivers and controllers do in the engine scene: cast the sensor rays, set
    // drive and brakes, then advance the world. Controls come first so that they act in this same
    // step.
    void Step() {
        // Degrees from straight ahead, paired by index with kLengths: four rays of 20 m within 25
        // degrees of the nose and a 3 m ray to each side.
        static constexpr float kAngles[6] = {25, -25, 7, -7, 90, -90};
        static constexpr float kLengths[6] = {20, 20, 20, 20, 3, 3};
        float rayHits = 0;
        for (std::size_t k = 0; k < vehicles.size(); ++k) {
            RawVehicle& rv = vehicles[k];
            const btTransform& tr = rv.body->getWorldTransform();
            // Vehicle 0 is the bus, which has no sensors.
            if (k > 0) {
                btVector3 origin = tr.getOrigin();
                // The ray starts at the body's origin in x and z but at the height of the first
                // front wheel's mount.
                origin.setY(rv.vehicle->getWheelInfo(0).m_raycastInfo.m_hardPointWS.y());
                for (int r = 0; r < 6; ++r) {
                    // The forward axis is turned about the vehicle's own up axis first and then
                    // into world space, so the fan follows the vehicle as it turns or tilts.
                    btVector3 dir = tr.getBasis() * btVector3(0, 0, 1).rotate(btVector3(0, 1, 0),
                                                                              kAngles[r] * SIMD_RADS_PER_DEG);
                    btVector3 to = origin + dir * kLengths[r];
                    SkipSelfRay cb(origin, to, rv.body.get());
                    world.rayTest(origin, to, cb);
                    if (cb.hasHit()) rayHits += cb.m_closestHitFraction;
                }
            }
            // Cruise: full drive below the target speed, none above.
            float kmh = rv.body->getLinearVelocity().length() * 3.6f;
            float target = k == 0 ? 40.0f : 45.0f;
            // Applied to each of the two rear wheels, so a vehicle below its target is pushed with
            // 26,000 N.
            float force = kmh < target ? 13000.0f : 0.0f;
            for (int i = 0; i < 4; ++i) {
                rv.vehicle->applyEngineForce(i >= 2 ? force : 0.0f, i);
                // Bullet takes the brake as an impulse per step, so a force of 300 is multiplied
                // by the step time: 300 * 0.02 = 6.
                rv.vehicle->setBrake(force > 0 ? 0.0f : 300.0f * kDt, i);
            }
        }
        // The sum has no other use; consuming it keeps the compiler from dropping work on the
        // rays.
        benchmark::DoNotOptimize(rayHits);
        // Zero substeps makes Bullet advance once by exactly kDt, without splitting the time or
        // interpolating.
        world.stepSimulation(kDt, 0);
    }
};

void BM_RawBulletStep(benchmark::State& state) {
    RawScene scene(state.range(0) != 0);
    for (auto _ : state) scene.Step();
    state.counters["bus_kmh"] = scene.vehicles[0].body->getLinearVelocity().length() * 3.6f;
}
BENCHMARK(BM_RawBulletStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2500);

// Prints the two figures the physics budget is set in: the engine's cost over raw Bullet's, and one
// simulated second (50 steps) of CPU time.
class BudgetReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Times arrive in each benchmark's own unit, microseconds for those registered here, so a
        // new one with another unit would be mislabelled in cpuUs_. A later run with the same name
        // replaces the earlier value.
        for (const Run& r : runs) cpuUs_[r.run_name.str()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* arg : {"0", "1"}) {
            auto e = cpuUs_.find(std::string("BM_EngineStep/") + arg + "/iterations:2500");
            auto raw = cpuUs_.find(std::string("BM_RawBulletStep/") + arg + "/iterations:2500");
            // Without both runs, for instance when a filter left one out, there is no ratio to
            // print. The check on raw also avoids dividing by zero.
            if (e == cpuUs_.end() || raw == cpuUs_.end() || raw->second <= 0) continue;
            auto bare = cpuUs_.find(std::string("BM_EngineStepWithoutPhysics/") + arg + "/iterations:2500");
            // 50 steps make a second and 1,000 us a millisecond, so a step of 400 us prints as 20
            // ms.
            std::printf(
                "%s city: engine / raw Bullet %.2f (%.1f us vs %.1f us per step); one simulated second %.2f "
                "ms CPU\n",
                arg[0] == '0' ? "400-building" : "dense", e->second / raw->second, e->second, raw->second,
                e->second * 50 / 1000);
            // This run is optional: the ratio is printed without it.
            if (bare != cpuUs_.end())
                std::printf(
                    "  (the same frame with the physics and vehicle components switched off: %.1f us)\n",
                    bare->second);
        }
    }

  private:
    std::map<std::string, double> cpuUs_;
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize takes the flags it knows out of argv, so whatever remains is unrecognised and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Passing this reporter is why main is written out here and not left to BENCHMARK_MAIN.
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
