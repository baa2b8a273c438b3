/*
 * Turns rows of vehicle data into prefabs whose functions assemble whole traffic vehicles. A
 * wheeled vehicle gets its body, collision box and four sprung wheels from one row, then its
 * visible model, and only then the driver, which needs the wheels and sensor that the model hands
 * back. A light car shares the model step but has a kinematic body, a SimpleAI and no wheel
 * physics. Detectors on both kinds hold a plain pointer to the driver and ask it to recycle the
 * vehicle. Roots stay inactive until everything is wired, and the prefab lists are built once, on
 * first use.
 */
#include "content/traffic/traffic_templates.h"

#include <algorithm>
#include <memory>

#include "content/city/horn_answer.h"
#include "content/models/vehicles.h"
#include "traffic/ai_wheel.h"
#include "traffic/lod_detector.h"
#include "traffic/simple_ai.h"
#include "traffic/stall_detector.h"
#include "traffic/traffic_layers.h"

namespace content::traffic {

namespace {

using DT = DriveType;

// Only the model and the paint of `d` are read, so a caller may leave the rest of the row zero, as
// BuildLightCar does. Taxis and motorbikes have builders of their own; the other models map to a
// VehicleKind.
models::VehicleParts BuildModel(engine::World& w, const TrafficVehicleData& d, engine::GameObject* root) {
    switch (d.model) {
        case TrafficModel::Taxi:
            return models::BuildTaxi(w, d.paint, root);
        case TrafficModel::Motorbike:
            return models::BuildMotorbike(w, d.paint, root);
        case TrafficModel::Sedan:
            return models::BuildVehicle(w, models::VehicleKind::Sedan, d.paint, root);
        case TrafficModel::Hatchback:
            return models::BuildVehicle(w, models::VehicleKind::Hatchback, d.paint, root);
        case TrafficModel::Pickup:
            return models::BuildVehicle(w, models::VehicleKind::Pickup, d.paint, root);
        case TrafficModel::Angkot:
            return models::BuildVehicle(w, models::VehicleKind::Angkot, d.paint, root);
        case TrafficModel::MiniBus:
            return models::BuildVehicle(w, models::VehicleKind::MiniBus, d.paint, root);
        case TrafficModel::Truck:
            return models::BuildVehicle(w, models::VehicleKind::Truck, d.paint, root);
    }
    // Every enumerator has returned above, so this is reached only by a value outside the enum,
    // which gets a sedan body.
    return models::BuildVehicle(w, models::VehicleKind::Sedan, d.paint, root);
}

// Gives the driver a whole axle or nothing: if either wheel is missing the list is empty, so code
// that walks it never meets a null entry or a lone wheel.
std::vector<engine::GameObject*> Pair(engine::GameObject* const (&wheels)[2]) {
    if (!wheels[0] || !wheels[1]) return {};
    return {wheels[0], wheels[1]};
}

}  // namespace

// The table is a constant that lives until the program ends, because the prefabs of
// TrafficTemplates keep references to its rows. The initialisers are positional, so a field added
// to or moved in TrafficVehicleData must be added or moved in each row too. Row order is also
// template order.
const std::vector<TrafficVehicleData>& TrafficVehicleRows() {
    // name, model, paint, mass, hull, bottom, forward, com height, wheel r, track, front, rear, travel,
    // stiffness, drive, torque, brake, max speed, max angle, turn speed, long, medium, short ray.
    // clang-format off
    static const std::vector<TrafficVehicleData> rows = {
        {"Truck", TrafficModel::Truck, 0, 8000, {2.3f, 2.85f, 8.0f}, 0.55f, 0.03f, 0.9f,
         0.5f, 1.9f, 3.1f, -2.2f, 0.25f, 40, DT::RearWheelDrive, 2400, 9000, 28, 40, 6, 20, 5, 3},
        {"MiniBus", TrafficModel::MiniBus, 6, 4500, {2.2f, 2.45f, 7.5f}, 0.4f, 0.0f, 0.8f,
         0.45f, 1.85f, 2.55f, -2.2f, 0.25f, 45, DT::RearWheelDrive, 1300, 5000, 32, 38, 6, 19, 5, 3},
        {"Sedan", TrafficModel::Sedan, 3, 1200, {1.76f, 1.1f, 4.4f}, 0.3f, 0.0f, 0.45f,
         0.31f, 1.5f, 1.35f, -1.35f, 0.2f, 55, DT::FrontWheelDrive, 330, 1600, 40, 30, 5, 17, 5, 3},
        {"SedanDark", TrafficModel::Sedan, 1, 1200, {1.76f, 1.1f, 4.4f}, 0.3f, 0.0f, 0.45f,
         0.31f, 1.5f, 1.35f, -1.35f, 0.2f, 55, DT::FrontWheelDrive, 330, 1600, 40, 30, 5, 17, 5, 3},
        {"Hatchback", TrafficModel::Hatchback, 4, 1000, {1.66f, 1.15f, 3.7f}, 0.3f, 0.0f, 0.45f,
         0.29f, 1.42f, 1.2f, -1.15f, 0.2f, 55, DT::FrontWheelDrive, 270, 1300, 40, 30, 5, 16, 5, 3},
        {"TaxiBlue", TrafficModel::Taxi, 0, 1250, {1.76f, 1.1f, 4.4f}, 0.3f, 0.0f, 0.45f,
         0.31f, 1.5f, 1.35f, -1.35f, 0.2f, 55, DT::FrontWheelDrive, 340, 1650, 40, 30, 5, 17, 5, 3},
        {"TaxiWhite", TrafficModel::Taxi, 1, 1250, {1.76f, 1.1f, 4.4f}, 0.3f, 0.0f, 0.45f,
         0.31f, 1.5f, 1.35f, -1.35f, 0.2f, 55, DT::FrontWheelDrive, 340, 1650, 40, 30, 5, 17, 5, 3},
        {"Pickup", TrafficModel::Pickup, 2, 1500, {1.7f, 1.25f, 4.6f}, 0.35f, 0.0f, 0.5f,
         0.33f, 1.45f, 1.5f, -1.45f, 0.22f, 50, DT::RearWheelDrive, 430, 2100, 38, 30, 5, 18, 5, 3},
        {"Van", TrafficModel::Angkot, 8, 1400, {1.7f, 1.6f, 4.2f}, 0.32f, 0.0f, 0.5f,
         0.3f, 1.45f, 1.4f, -1.3f, 0.2f, 50, DT::AllWheelDrive, 200, 1900, 38, 30, 5, 17, 5, 3},
        {"Motorbike", TrafficModel::Motorbike, 0, 220, {1.0f, 1.2f, 1.9f}, 0.25f, 0.0f, 0.2f,
         0.3f, 0.9f, 0.65f, -0.62f, 0.15f, 60, DT::RearWheelDrive, 75, 320, 40, 30, 6, 16, 4, 2},
        {"MotorbikeBlack", TrafficModel::Motorbike, 1, 220, {1.0f, 1.2f, 1.9f}, 0.25f, 0.0f, 0.2f,
         0.3f, 0.9f, 0.65f, -0.62f, 0.15f, 60, DT::RearWheelDrive, 75, 320, 40, 30, 6, 16, 4, 2},
    };
    // clang-format on
    return rows;
}

engine::GameObject* BuildTrafficVehicle(engine::World& w, const TrafficVehicleData& d) {
    engine::GameObject* root = w.CreateObject(d.name);
    root->SetActive(false);  // every component's data in place before it wakes
    root->layer = ::traffic::kTrafficLayer;
    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->SetMass(d.massKg);
    rb->neverSleep = true;
    rb->angularDrag = 0.3f;
    // The mass sits at the same point along the vehicle as the middle of the hull box, which is
    // why the axle shares below are worked out from hullForward.
    rb->SetCenterOfMass({0.0f, d.centerOfMassHeight, d.hullForward});

    engine::GameObject* hull = w.CreateObject("Hull", root);
    hull->layer = root->layer;
    auto* box = hull->AddComponent<engine::BoxCollider>();
    box->SetSize(d.hull);
    // The row gives the underside of the box, the collider wants its middle: for the truck 0.55 +
    // 2.85 / 2 = 1.975 m.
    box->SetCenter({0.0f, d.hullBottom + d.hull.y * 0.5f, d.hullForward});

    // Springs as in the vehicle package: each axle as stiff as its share of the weight asks for.
    const float k = std::max(d.suspensionStiffness, 0.1f);
    // How far the springs give under the vehicle's own weight. The sedan sinks 9.81 / 55 = 0.178
    // m; the truck would sink 0.245 m, but is held to 90% of its 0.25 m travel, 0.225 m, so that
    // some travel is left for bumps. The lower bound on `k` keeps this division finite.
    const float sag = std::min(9.81f / k, d.suspensionTravel * 0.9f);
    // Mounts the springs so that the settled wheels just touch the ground with the origin at road
    // height: for the sedan 0.31 + 0.2 - 0.178 = 0.332 m. Changing the stiffness or travel of a
    // row therefore moves the mounts as well.
    const float mountY = d.wheelRadius + d.suspensionTravel - sag;
    const float wheelbase = std::max(d.frontAxle - d.rearAxle, 0.1f);
    // The lever rule: the nearer the middle of mass is to the front axle, the more the front
    // carries. The truck has (0.03 + 2.2) / 5.3 = 0.42 in front, the sedan exactly half. The clamp
    // leaves each axle at least a tenth, so no spring ends up with zero or negative stiffness.
    const float frontShare = std::clamp((d.hullForward - d.rearAxle) / wheelbase, 0.1f, 0.9f);
    struct Spot {
        const char* name;
        float x, z;
    };
    const Spot spots[] = {{"SpringFL", -d.trackWidth * 0.5f, d.frontAxle},
                          {"SpringFR", d.trackWidth * 0.5f, d.frontAxle},
                          {"SpringRL", -d.trackWidth * 0.5f, d.rearAxle},
                          {"SpringRR", d.trackWidth * 0.5f, d.rearAxle}};
    for (const Spot& s : spots) {
        engine::GameObject* o = w.CreateObject(s.name, root);
        o->layer = root->layer;
        o->localPosition = {s.x, mountY, s.z};
        auto* wheel = o->AddComponent<vehicle::WheelCollider>();
        wheel->radius = d.wheelRadius;
        wheel->suspensionDistance = d.suspensionTravel;
        // The two shares add up to 1, so the factor 2 keeps the average of the axles at `k`: the
        // truck's 40 becomes about 33.7 in front and 46.3 behind. The sign of z tells the axles
        // apart, so a row needs its front axle ahead of the origin and its rear axle at or behind
        // it.
        wheel->suspensionStiffness = k * 2.0f * (s.z > 0 ? frontShare : 1.0f - frontShare);
        wheel->dampingCompression = 0.4f;
        wheel->dampingRelaxation = 0.5f;
        wheel->frictionSlip = 1.3f;
        wheel->rollInfluence = 0.05f;
    }

    const models::VehicleParts parts = BuildModel(w, d, root);
    auto* ai = root->AddComponent<AIWheelDrive>();
    ai->obstacleLayer = ::traffic::ObstacleMask();
    ai->driveType = d.driveType;
    ai->maxTorque = d.maxTorque;
    ai->brakeTorque = d.brakeTorque;
    ai->maxSpeed = d.maxSpeed;
    ai->maxAngle = d.maxAngle;
    ai->turnSpeed = d.turnSpeed;
    ai->longRayLength = d.longRayLength;
    ai->mediumRayLength = d.mediumRayLength;
    ai->shortRayLength = d.shortRayLength;
    // Half the hull's width, so the sweep is as wide as the vehicle itself: 1.15 m for the truck,
    // 0.5 m for a motorbike.
    ai->sweepRadius = d.hull.x * 0.5f;
    ai->canAvoid = false;
    // Long vehicles aim at nearer points, so that their middle keeps to the curve through a junction.
    ai->arriveDistance = d.hull.z > 6 ? 3.0f : 5.0f;
    ai->sensor = parts.sensor;
    ai->frontWheels = Pair(parts.frontWheels);
    ai->rearWheels = Pair(parts.rearWheels);
    ai->extraWheel = Pair(parts.extraWheels);

    // Away from the player's bus, the vehicle goes back to the pool; near it, it stays.
    engine::GameObject* sense = w.CreateObject("PlayerSense", root);
    sense->layer = ::traffic::kPlayerSenseLayer;
    auto* volume = sense->AddComponent<engine::SphereCollider>();
    // A trigger senses without pushing, so the 170 m sphere does not collide with the world. It
    // sits on a child object because it needs a layer other than that of the hull.
    volume->SetTrigger(true);
    volume->SetRadius(kPlayerNearRadius);
    auto* lod = sense->AddComponent<LODDetector>();
    // The delay and the cancelling work together: a bus that crosses the edge of the volume and
    // comes back within 2 s keeps the vehicle on the road.
    lod->OnPlayerExit.AddBound([ai] { ai->StartRecycle(kAwayRecycleDelay); });
    lod->OnPlayerEnter.AddBound([ai] { ai->CancelRecycle(); });

    auto* stall = root->AddComponent<StallDetector>();
    stall->stallTime = kStallRecycleTime;
    // The detector gets the driver so that it can tell waiting from pushing: standing counts up to
    // 30 s, but only up to 6 s while torque is applied. Either way the recycling then starts
    // without a delay.
    stall->driver = ai;
    stall->pushingTime = kWedgedRecycleTime;
    stall->OnStall.AddBound([ai] { ai->StartRecycle(0); });

    // Drivers answer the bus's musical horn with one of their own while the vehicle is out.
    AddParumbaAnswer(*root);

    root->SetActive(true);
    return root;
}

engine::GameObject* BuildLightCar(engine::World& w, TrafficModel model, int paint) {
    // Its speed value approaches 16 (8 m/s, 29 km/h): slow enough to stop within its short rays.
    constexpr float kMaxSpeed = 16;
    // At the full speed value of 16 this gives 24 degrees a frame. Rolling 8 m/s on a 0.3 m wheel
    // needs about 25.5, so the wheels look right; a change of wheel size or frame rate needs a new
    // factor.
    constexpr float kWheelSpin = 1.5f;  // degrees a frame per unit of speed, for 0.3 m wheels at 60 Hz
    engine::GameObject* root = w.CreateObject(model == TrafficModel::Taxi ? "LightTaxi" : "LightCar");
    root->SetActive(false);
    root->layer = ::traffic::kTrafficLayer;
    auto* rb = root->AddComponent<engine::Rigidbody>();
    // Forces and contacts do not move a kinematic body, so the SimpleAI alone decides where the
    // car goes.
    rb->SetKinematic(true);
    engine::GameObject* hull = w.CreateObject("Hull", root);
    hull->layer = root->layer;
    auto* box = hull->AddComponent<engine::BoxCollider>();
    // One sedan-sized box serves each light car, the hatchback included, with its underside 0.3 m
    // over the ground.
    box->SetSize({1.76f, 1.1f, 4.4f});
    box->SetCenter({0.0f, 0.3f + 0.55f, 0.0f});
    TrafficVehicleData d{};
    d.model = model;
    d.paint = paint;
    const models::VehicleParts parts = BuildModel(w, d, root);
    auto* ai = root->AddComponent<SimpleAI>();
    ai->obstacleLayer = ::traffic::ObstacleMask();
    ai->maxSpeed = kMaxSpeed;
    for (engine::GameObject* wheel :
         {parts.frontWheels[0], parts.frontWheels[1], parts.rearWheels[0], parts.rearWheels[1]}) {
        // Wheels the model does not have are skipped; the others turn for show only and carry no
        // weight.
        if (!wheel) continue;
        auto* spin = wheel->AddComponent<AIWheel>();
        spin->ai = ai;
        spin->rotation = {kWheelSpin, 0, 0};
    }
    // Away from the player's bus it goes back to the pool at once, as the wheeled traffic does.
    engine::GameObject* sense = w.CreateObject("PlayerSense", root);
    sense->layer = ::traffic::kPlayerSenseLayer;
    auto* volume = sense->AddComponent<engine::SphereCollider>();
    volume->SetTrigger(true);
    volume->SetRadius(kPlayerNearRadius);
    auto* lod = sense->AddComponent<LODDetector>();
    lod->OnPlayerExit.AddBound([ai] { ai->StartRecycle(kAwayRecycleDelay); });
    root->SetActive(true);
    return root;
}

const std::vector<const engine::Prefab*>& LightCarTemplates() {
    struct Row {
        const char* name;
        TrafficModel model;
        int paint;
    };
    static const Row rows[] = {{"LightSedan", TrafficModel::Sedan, 5},
                               {"LightHatchback", TrafficModel::Hatchback, 2},
                               {"LightTaxi", TrafficModel::Taxi, 0}};
    // Each prefab is allocated on its own, so the addresses handed out in `list` stay valid
    // however this vector grows while it is filled. The lambdas capture a reference to a row,
    // which is sound only because `rows` is static; a local table would leave them dangling.
    static const std::vector<std::unique_ptr<engine::Prefab>> owned = [] {
        std::vector<std::unique_ptr<engine::Prefab>> v;
        for (const Row& r : rows)
            v.push_back(std::make_unique<engine::Prefab>(engine::Prefab{
                r.name, [&r](engine::World& w) { return BuildLightCar(w, r.model, r.paint); }}));
        return v;
    }();
    static const std::vector<const engine::Prefab*> list = [] {
        std::vector<const engine::Prefab*> v;
        for (const auto& p : owned) v.push_back(p.get());
        return v;
    }();
    return list;
}

const std::vector<const engine::Prefab*>& TrafficTemplates() {
    static const std::vector<std::unique_ptr<engine::Prefab>> owned = [] {
        std::vector<std::unique_ptr<engine::Prefab>> v;
        // `d` refers into the static table, not to a copy, so the function can still read its row
        // whenever a pool asks for another vehicle.
        for (const TrafficVehicleData& d : TrafficVehicleRows())
            v.push_back(std::make_unique<engine::Prefab>(
                engine::Prefab{d.name, [&d](engine::World& w) { return BuildTrafficVehicle(w, d); }}));
        return v;
    }();
    static const std::vector<const engine::Prefab*> list = [] {
        std::vector<const engine::Prefab*> v;
        for (const auto& p : owned) v.push_back(p.get());
        return v;
    }();
    return list;
}

}  // namespace content::traffic
