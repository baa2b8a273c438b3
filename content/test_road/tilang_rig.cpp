#include "content/test_road/tilang_rig.h"

#include "content/models/roadside.h"
#include "core/bus_element_assistant.h"
#include "passengers/npc_animation.h"
#include "passengers/passenger_waypoint.h"
#include "road/police_behaviour.h"
#include "road/tilang_detector.h"

namespace content {

namespace {

// The bus's hull is 12 m long: the detectors sit just inside its nose and its tail.
constexpr float kDetectorReach = 5.7f;

void Detector(engine::World& w, engine::GameObject* bus, const char* name, float z, bool isEnter) {
    engine::GameObject* o = w.CreateObject(name, bus);
    o->localPosition = {0, 1.2f, z};
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({1.0f, 1.5f, 0.4f});
    o->AddComponent<TilangDetector>()->isEnter = isEnter;
}

}  // namespace

void WireTilang(engine::World& w, BusElementAssistant& b) {
    engine::GameObject* bus = b.gameObject();
    Detector(w, bus, "TilangFront", kDetectorReach, true);
    Detector(w, bus, "TilangRear", -kDetectorReach, false);

    // The ticket scene is placed 2 m left of the bus and 5.5 m ahead (the hub's place for it): the
    // patrol car stands further ahead by the kerb, its officer beside it walks back to the door.
    const models::TicketSceneParts scene = models::BuildTicketScene(w);
    scene.root->SetActive(false);
    scene.car.car.root->localPosition = {-1.5f, 0, 4.5f};
    scene.officer.root->localPosition = {0.2f, 0, 3.0f};
    // The clip player first, so that its default clip is played before the officer sets off.
    auto* clips = scene.officer.root->AddComponent<NPCAnimation>();
    clips->clipName = {"Idle", "Walk"};
    clips->anim = scene.officer.animator;
    auto* police = scene.officer.root->AddComponent<PoliceBehaviour>();
    police->anim = clips;
    police->speed = kPoliceStep;
    b.sceneTilangGO = scene.root;

    engine::GameObject* stand = w.CreateObject("PoliceStand", bus);
    stand->localPosition = kPoliceStand;
    b.driverSeat = stand->AddComponent<PassengerWaypoint>();
}

}  // namespace content
