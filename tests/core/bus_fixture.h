#pragma once
// A player's bus as the driving scene builds it, without physics: the vehicle controller's speed is
// set by the test. Seats, camera rig, driver figure, ticket scene, winkers and lights are plain
// objects so that tests can see what the bus shows and hides.

#include <string>
#include <vector>

#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "passengers/intererior_chair.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "trip_fixture.h"

namespace triptest {

struct BusRig {
    engine::GameObject* root = nullptr;
    BusElementAssistant* bus = nullptr;
    vehicle::CarController* car = nullptr;
    IntereriorChair* seats = nullptr;
    vehicle::VehicleCamera* cam = nullptr;
};

class BusTest : public StoreTest {
  protected:
    // Builds (and enables) the bus with `seatCount` seats. Profile keys must be saved before.
    BusRig MakeBus(int seatCount = 20) {
        auto& w = world();
        BusRig r;
        auto* camObj = w.CreateObject("Camera");
        camObj->AddComponent<engine::Camera>();
        r.cam = camObj->AddComponent<vehicle::VehicleCamera>();

        r.root = w.CreateObject("Bus");
        r.root->SetActive(false);
        r.car = r.root->AddComponent<vehicle::CarController>();
        auto* interior = w.CreateObject("Interior", r.root);
        r.seats = interior->AddComponent<IntereriorChair>();
        for (int i = 0; i < seatCount; ++i)
            r.seats->chairs.push_back(w.CreateObject("Seat" + std::to_string(i), interior));
        r.bus = r.root->AddComponent<BusElementAssistant>();
        auto* b = r.bus;
        b->cam = r.cam;
        b->doorButton = w.CreateObject("DoorButton");
        b->doorButton->SetActive(false);
        b->doorAnim = w.CreateObject("Door", r.root)->AddComponent<engine::Animator>();
        b->wiperAnim = w.CreateObject("Wiper", r.root)->AddComponent<engine::Animator>();
        b->supirGO = w.CreateObject("Supir", r.root);
        b->sceneTilangGO = w.CreateObject("SceneTilang");
        b->sceneTilangGO->SetActive(false);
        b->lights = w.CreateObject("Lights", r.root);
        b->lights->SetActive(false);
        b->lightLeft = w.CreateObject("BeamL", r.root)->AddComponent<engine::BeamProjector>();
        b->lightRight = w.CreateObject("BeamR", r.root)->AddComponent<engine::BeamProjector>();
        b->lampMaterial = std::make_shared<engine::Material>();
        for (auto** o : {&b->seinKiri, &b->seinKanan, &b->binarSeinKiri, &b->binarSeinKanan}) {
            *o = w.CreateObject("Sein", r.root);
            (*o)->SetActive(false);
        }
        b->uiCanvas = w.CreateObject("Canvas");
        b->uiCanvas->SetActive(false);
        r.root->SetActive(true);
        return r;
    }
};

}  // namespace triptest
