// Assembles a drivable vehicle: body, hull, wheels and controller.

#include <algorithm>

#include "platform/vehicle.h"

namespace vehicle {

CarController* BuildVehicle(engine::GameObject& root, const VehicleTuning& t) {
    engine::World& w = root.world();
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetMass(t.massKg);
    rb->neverSleep = true;
    rb->angularDrag = 0.3f;
    rb->SetCenterOfMass({0.0f, t.centerOfMassHeight, t.centerOfMassForward});

    engine::GameObject* hull = w.CreateObject("Hull", &root);
    hull->layer = root.layer;
    hull->tag = root.tag;
    auto* box = hull->AddComponent<engine::BoxCollider>();
    box->SetSize(t.bodySize);
    box->SetCenter({0.0f, t.bodyBottom + t.bodySize.y * 0.5f, 0.0f});

    // The mounts sit where the springs hold the body at rest: the wheel's centre hangs the static sag
    // below its mount, one radius over the road.
    float sag = std::min(9.81f / std::max(t.suspensionStiffness, 0.1f), t.suspensionTravel * 0.9f);
    float mountY = t.wheelRadius + sag;
    struct Spec {
        const char* name;
        float x, z;
    };
    const Spec specs[] = {{"WheelFL", -t.trackWidth * 0.5f, t.frontAxle},
                          {"WheelFR", t.trackWidth * 0.5f, t.frontAxle},
                          {"WheelRL", -t.trackWidth * 0.5f, t.rearAxle},
                          {"WheelRR", t.trackWidth * 0.5f, t.rearAxle}};
    for (const Spec& s : specs) {
        engine::GameObject* o = w.CreateObject(s.name, &root);
        o->layer = root.layer;
        o->localPosition = {s.x, mountY, s.z};
        auto* wheel = o->AddComponent<WheelCollider>();
        wheel->radius = t.wheelRadius;
        wheel->suspensionDistance = t.suspensionTravel;
        wheel->suspensionStiffness = t.suspensionStiffness;
        wheel->dampingCompression = t.dampingCompression;
        wheel->dampingRelaxation = t.dampingRelaxation;
        wheel->frictionSlip = t.frictionSlip;
        wheel->rollInfluence = t.rollInfluence;
    }
    auto* car = root.AddComponent<CarController>();
    car->tuning = t;
    return car;
}

}  // namespace vehicle
