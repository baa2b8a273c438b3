// Red-light tickets: the detectors on the bus, the offence, the ticket spot and the officer's walk.
#include <memory>

#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "passengers/passenger_waypoint.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "road/police_behaviour.h"
#include "road/tilang_detector.h"
#include "testkit/testkit.h"

namespace {

class TilangTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto rec = std::make_unique<audio::RecordingBackend>();
        sounds = rec.get();
        audio::Install(std::move(rec));
        world().CreateObject("GameManager")->AddComponent<GameManager>();
        GameManager::OnTilangStart += engine::Handler<>::Bind<&TilangTest::CountTicket>(this);

        auto* o = world().CreateObject("Bus");
        o->SetActive(false);
        car = o->AddComponent<vehicle::CarController>();
        bus = o->AddComponent<BusElementAssistant>();
        bus->sceneTilangGO = world().CreateObject("SceneTilang");
        bus->sceneTilangGO->SetActive(false);
        front = Detector("Front", true);
        rear = Detector("Rear", false);
        o->SetActive(true);

        // A red-light zone with its ticket spot 20 m back; the spot's local up points along +x.
        zone = world().CreateObject("RedZone");
        zone->tag = "TrafficLamp";
        zone->localPosition = {50, 0, 0};
        zoneBox = zone->AddComponent<engine::BoxCollider>();
        zoneBox->SetTrigger(true);
        spot = world().CreateObject("TilangSpot", zone);
        spot->localPosition = {-20, 0, 0};
        spot->localRotation = engine::Euler(0, 0, -90);
        other = world().CreateObject("Kerb")->AddComponent<engine::BoxCollider>();
        Frames(1);
    }
    void TearDown() override {
        GameManager::OnTilangStart -= engine::Handler<>::Bind<&TilangTest::CountTicket>(this);
        WorldTest::TearDown();
    }
    TilangDetector* Detector(const char* name, bool isEnter) {
        auto* d = world().CreateObject(name, bus->gameObject())->AddComponent<TilangDetector>();
        d->isEnter = isEnter;
        return d;
    }
    int Whistles() const {
        int n = 0;
        for (auto& p : sounds->played) n += p.item == "Police_Peluit";
        return n;
    }
    void CountTicket() { ++tickets; }

    audio::RecordingBackend* sounds = nullptr;
    vehicle::CarController* car = nullptr;
    BusElementAssistant* bus = nullptr;
    TilangDetector* front = nullptr;
    TilangDetector* rear = nullptr;
    engine::GameObject* zone = nullptr;
    engine::BoxCollider* zoneBox = nullptr;
    engine::GameObject* spot = nullptr;
    engine::BoxCollider* other = nullptr;
    int tickets = 0;
};

TEST_F(TilangTest, RunningARedWhistlesPlacesTheBusAndOpensTheTicket) {
    front->OnTriggerEnter(*zoneBox);
    EXPECT_TRUE(GameManager::masukTilangArea);
    EXPECT_TRUE(front->canChangeStatus);
    rear->OnTriggerEnter(*zoneBox);  // the tail only reacts to leaving
    EXPECT_FALSE(rear->canChangeStatus);
    EXPECT_EQ(Whistles(), 0);

    rear->OnTriggerExit(*zoneBox);
    EXPECT_EQ(Whistles(), 1) << "the whistle at once";
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(car->cutGas);
    EXPECT_EQ(car->brakeInput, 1.0f);
    rear->OnTriggerExit(*zoneBox);
    EXPECT_EQ(Whistles(), 1) << "one offence until the ticket";

    world().Advance(2.9f);
    EXPECT_FALSE(bus->sceneTilangGO->activeSelf());
    world().Advance(0.2f);
    // At the zone's ticket spot, heading along its local up (+x), and the police scene shown.
    const engine::Vec3 at = bus->go().position();
    EXPECT_NEAR(at.x, 30, 1e-3f);
    EXPECT_NEAR(at.z, 0, 1e-3f);
    const engine::Vec3 heading = bus->go().TransformDirection({0, 0, 1});
    EXPECT_NEAR(heading.x, 1, 1e-3f);
    EXPECT_TRUE(bus->sceneTilangGO->activeSelf());
    EXPECT_EQ(tickets, 0);
    world().Advance(2.7f);
    EXPECT_EQ(tickets, 0);
    world().Advance(0.4f);
    EXPECT_EQ(tickets, 1) << "the ticket dialog 3 s after the bus is placed";
    EXPECT_TRUE(GameManager::masukTilangArea) << "the registration stays after the offence";
}

TEST_F(TilangTest, NoTicketWithoutAnEntryOrFromOtherColliders) {
    // Leaving without a registered entry, or anything not tagged as a red-light zone.
    rear->OnTriggerExit(*zoneBox);
    front->OnTriggerEnter(*other);
    EXPECT_FALSE(GameManager::masukTilangArea);
    front->OnTriggerEnter(*zoneBox);
    rear->OnTriggerExit(*other);
    front->OnTriggerExit(*zoneBox);  // the nose does not judge leaving
    world().Advance(7);
    EXPECT_EQ(Whistles(), 0);
    EXPECT_EQ(tickets, 0);
    EXPECT_TRUE(car->canControl);

    // Disabling a detector that registered an entry clears the registration; one that did not
    // leaves it alone.
    rear->SetEnabled(false);
    EXPECT_TRUE(GameManager::masukTilangArea);
    front->SetEnabled(false);
    EXPECT_FALSE(GameManager::masukTilangArea);
    EXPECT_FALSE(front->canChangeStatus);
}

TEST_F(TilangTest, TheOfficerWalksToTheDriverAndStandsAtTheWindow) {
    auto* stand = world().CreateObject("Stand", bus->gameObject());
    stand->localPosition = {-2, 0, 6};
    bus->driverSeat = stand->AddComponent<PassengerWaypoint>();
    auto* scene = world().CreateObject("Scene");
    scene->SetActive(false);
    auto* officer = world().CreateObject("Officer", scene);
    officer->localPosition = {-2, 0, 9};
    auto* police = officer->AddComponent<PoliceBehaviour>();
    police->speed = 0.5f;
    scene->SetActive(true);
    EXPECT_TRUE(police->canMove);
    EXPECT_EQ(police->clip(), PoliceBehaviour::kWalkClip);

    // 3 m at 0.5 per frame, not scaled by frame time: six frames, then the standing clip.
    Frames(1, 1.0f);
    EXPECT_NEAR(officer->position().z, 8.5f, 1e-4f);
    const engine::Vec3 facing = officer->TransformDirection({0, 0, 1});
    EXPECT_NEAR(facing.z, -1, 1e-3f) << "looking at the stand";
    EXPECT_NEAR(facing.y, 0, 1e-4f);
    Frames(4);
    EXPECT_TRUE(police->canMove);
    Frames(1);
    EXPECT_FALSE(police->canMove);
    EXPECT_EQ(police->clip(), PoliceBehaviour::kStandClip);
    EXPECT_NEAR(glm::length(officer->position() - stand->position()), 0, 1e-4f);

    // The next showing of the scene walks again from the officer's place by the car.
    scene->SetActive(false);
    scene->SetActive(true);
    EXPECT_NEAR(officer->localPosition.z, 9, 1e-4f);
    EXPECT_TRUE(police->canMove);
}

}  // namespace
