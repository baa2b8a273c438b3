// Passengers: refusing, queueing behind one another, alighting to the terminal's meeting point; the
// conductor on the steps.
#include <gtest/gtest.h>

#include "core/bus_element_assistant.h"
#include "core/game_manager.h"
#include "passengers/intererior_chair.h"
#include "passengers/kernek_behaviour.h"
#include "passengers/npc_animation.h"
#include "stops_fixture.h"
#include "traffic/object_pool.h"

namespace {

using Bus = BusElementAssistant;

class PassengerTest : public stopstest::StopsTest {
  protected:
    // Sets up the pool for the first template before drawing from it. PlaceAtStop(0, false) leaves
    // the passenger waiting and not random, so it boards whenever asked unless a test places it
    // again.
    PassengerBehaviour* Spawn(engine::Vec3 at, engine::Quat facing = engine::Quat{1, 0, 0, 0}) {
        const engine::Prefab& tpl = *content::PassengerTemplates().front();
        ObjectPool::CreatePool(world(), tpl);
        auto* p = ObjectPool::Spawn<PassengerBehaviour>(world(), tpl, at, facing, nullptr);
        p->PlaceAtStop(0, false);
        return p;
    }
};

TEST_F(PassengerTest, ARandomPassengerRefusesAboutThreeTimesInTen) {
    Bus::ToggleDoor();
    int refused = 0;
    constexpr int kTries = 2000;
    PassengerBehaviour* p = Spawn({-1.5f, 0, 0});
    for (int i = 0; i < kTries; ++i) {
        // Placing it again returns it to waiting, so a walk begun in the previous try is not
        // counted as this one's answer.
        p->PlaceAtStop(0, true);
        p->GetOnBus();
        refused += p->isWalk ? 0 : 1;
    }
    // One standard deviation over 2000 tries is about 0.01, so the margin of 0.04, or 520 to 680
    // refusals, is roughly four of them.
    EXPECT_NEAR(static_cast<double>(refused) / kTries, 0.30, 0.04);
    p->PlaceAtStop(0, false);
    // At a refusal rate of 0.3, fifty acceptances in a row would happen by luck about twice in 100
    // million runs.
    for (int i = 0; i < 50; ++i) {
        p->GetOnBus();
        ASSERT_TRUE(p->isWalk);
    }
}

TEST_F(PassengerTest, TheRearOneWaitsWhileItsRayMeetsTheOneInFront) {
    Bus::ToggleDoor();
    // Both walk along +z towards the bottom step; the front one is held still.
    PassengerBehaviour* front = Spawn({-1.9f, 0, 1.0f});
    PassengerBehaviour* rear = Spawn({-1.9f, 0, 0.4f});
    front->GetOnBus();
    // It stops walking but keeps standing 0.6 m ahead, in the path of the rear one's ray.
    front->isWalk = false;
    rear->GetOnBus();
    Frames(3);
    EXPECT_FALSE(rear->canWalk);
    EXPECT_FALSE(rear->anim->anim->GetBool("boolWalk"));
    const engine::Vec3 held = rear->go().position();
    Frames(30);
    // The small allowance is for settling; half a second of real walking would exceed it, as the
    // last check of this test shows.
    EXPECT_LT(glm::distance(rear->go().position(), held), 0.05f);
    // The way clears: it walks on.
    front->go().SetPosition({-1.9f, 0, 3.0f});
    front->go().SetPosition({2.0f, 0, 40.0f});
    Frames(3);
    EXPECT_TRUE(rear->canWalk);
    EXPECT_TRUE(rear->anim->anim->GetBool("boolWalk"));
    Frames(30);
    EXPECT_GT(glm::distance(rear->go().position(), held), 0.3f);
}

TEST_F(PassengerTest, AlightingWalksDownTheStepsToTheMeetingPointAndLeaves) {
    auto* meeting = world().CreateObject("Meeting");
    meeting->SetPosition({-6, 0, 5});
    // The terminal's meeting point is where the route ends after the steps, so it must be set
    // before anyone gets off.
    GameManager::terminal = meeting->AddComponent<PassengerWaypoint>();
    PassengerBehaviour* p = Spawn({-1.5f, 0, 0});
    // Seats the passenger directly, with no walk to the door.
    p->SitOnBus();
    ASSERT_TRUE(Seated(*p));
    p->GetOffBus();
    std::vector<PassengerWaypoint*> visited;
    // Becoming inactive marks the return to the pool; 1800 frames, or 30 seconds, is the limit.
    for (int i = 0; i < 60 * 30 && p->go().activeSelf(); ++i) {
        // The target is noted only when it changes, so each leg of the route appears once however
        // many frames it takes.
        if (visited.empty() || visited.back() != p->target()) visited.push_back(p->target());
        Frames(1);
    }
    EXPECT_FALSE(p->go().activeSelf());
    // The way down starts at stair[2]: the innermost step, stair[3], is not a target.
    const std::vector<PassengerWaypoint*> expected{rig.bus->stair[2], rig.bus->stair[1], rig.bus->stair[0],
                                                   GameManager::terminal.get()};
    EXPECT_EQ(visited, expected);

    // Closing the result first (the next trip starts) sends an alighting passenger off at once.
    PassengerBehaviour* q = Spawn({-1.5f, 0, 0});
    q->SitOnBus();
    q->GetOffBus();
    // Ten frames leave it still on its way, so only the trip start can explain its disappearance.
    Frames(10);
    ASSERT_TRUE(q->go().activeSelf());
    GameManager::StartTrip();
    EXPECT_FALSE(q->go().activeSelf());
    // Back in the pool it no longer listens.
    GameManager::StartTrip();
    // A pooled passenger that stayed subscribed would raise this count and react to trips during
    // its next use.
    EXPECT_EQ(GameManager::OnTripStart.Count(), 1u);  // the bus's own reset only
}

TEST_F(PassengerTest, TakingASeatTellsTheCounters) {
    int told = 0;
    struct Counter {
        int* n;
        void Tell() { ++*n; }
    } counter{&told};
    IntereriorChair::OnChairTaken += engine::Handler<>::Bind<&Counter::Tell>(&counter);
    PassengerBehaviour* p = Spawn({-1.5f, 0, 0});
    p->SitOnBus();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Bus::TotalPassenger(), 1);
    // The event is static and outlives this test while the counter is a local, so the handler must
    // come off before the counter goes out of scope.
    IntereriorChair::OnChairTaken -= engine::Handler<>::Bind<&Counter::Tell>(&counter);
}

TEST_F(PassengerTest, TheConductorStepsDownWhenTheDoorOpensAndTurnsBackWhenItCloses) {
    engine::GameObject* kernekGO = content::BuildConductor(world(), *rig.bus);
    auto* kernek = kernekGO->GetComponent<KernekBehaviour>();
    auto* clips = kernekGO->GetComponent<NPCAnimation>();
    EXPECT_EQ(clips->current(), KernekBehaviour::kClipInside);
    const engine::Vec3 inside = kernekGO->position();
    Bus::ToggleDoor();
    // Checked with no frame in between: the door toggle itself sets him moving.
    EXPECT_TRUE(kernek->canMove);
    EXPECT_EQ(clips->current(), KernekBehaviour::kClipWalk);
    Frames(60 * 3);
    EXPECT_FALSE(kernek->canMove);
    EXPECT_EQ(clips->current(), KernekBehaviour::kClipDown);
    EXPECT_NEAR(kernekGO->position().y, rig.root->position().y, 0.11f);  // on the ground at the foot

    // Back up, and closing while still walking down turns him round at once.
    Bus::ToggleDoor();
    Frames(60 * 3);
    EXPECT_EQ(clips->current(), KernekBehaviour::kClipInside);
    EXPECT_LT(glm::distance(kernekGO->position(), inside), 0.11f);
    Bus::ToggleDoor();
    // Ten frames catch him still on the way down; after three seconds he would have arrived.
    Frames(10);
    EXPECT_TRUE(kernek->isDown);
    Bus::ToggleDoor();
    EXPECT_FALSE(kernek->isDown);
    // His target switches back to the door straight away instead of after he reaches the ground.
    EXPECT_EQ(kernek->targetWaypoint, kernek->doorWaypoint);
    Frames(60 * 3);
    EXPECT_EQ(clips->current(), KernekBehaviour::kClipInside);
}

}  // namespace
