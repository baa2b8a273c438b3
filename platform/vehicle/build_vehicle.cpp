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

    // Each axle's springs are as stiff as its share of the weight asks for, so both sag the same
    // (g / stiffness) and the body sits level. A wheel's centre hangs its spring's length (the travel
    // less the sag) below its mount, one radius over the road.
    const float k = std::max(t.suspensionStiffness, 0.1f);
    const float wheelbase = std::max(t.frontAxle - t.rearAxle, 0.1f);
    const float frontShare = std::clamp((t.centerOfMassForward - t.rearAxle) / wheelbase, 0.1f, 0.9f);
    const float sag = std::min(9.81f / k, t.suspensionTravel * 0.9f);
    const float mountY = t.wheelRadius + t.suspensionTravel - sag;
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
        // Per wheel, k·(its share of the weight)·4: the tuning's stiffness for an even spread.
        const float share = s.z > 0 ? frontShare : 1.0f - frontShare;
        wheel->suspensionStiffness = k * 2.0f * share;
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
