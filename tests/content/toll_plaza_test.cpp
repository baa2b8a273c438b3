// The toll plaza in Jakarta with the real bus: its lane barrier stops the bus and opens the toll
// dialog, stays shut until the toll is paid, then lets the bus through and closes behind it.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "core/game_manager.h"
#include "core/money_manager.h"
#include "frontend/player_bus.h"
#include "hud/ui_manager.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "road/toll_gate.h"
#include "testkit/testkit.h"

namespace {

class TollPlazaTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
        engine::Settings().SetString("StartCity", "Jakarta");
        ASSERT_TRUE(world().LoadSceneNow("Essential"));
        Frames(12);
        bus = frontend::PlayerVehicle(world());
        ASSERT_NE(bus, nullptr);
        for (TollGate* g : world().FindObjectsOfType<TollGate>())
            if (g->go().parent()->name == "Lane+0") gate = g;
        ASSERT_NE(gate, nullptr);
    }
    // Along the lane: metres of the bus's front past the barrier line (negative before it).
    float FrontPastBarrier() const {
        const engine::Vec3 t = gate->go().rotation() * engine::kForward;
        return glm::dot(bus->go().position() - gate->closePosition(), t) + 6.0f;
    }
    void Run(float seconds) {
        for (float s = 0; s < seconds; s += 1.0f / 30) world().Step(1.0f / 30);
    }
    bool DialogUp() const { return UIManager::Instance->tollPaymentGo->activeSelf(); }
    vehicle::CarController* bus = nullptr;
    TollGate* gate = nullptr;
};

TEST_F(TollPlazaTest, TheBarrierHoldsTheBusUntilTheTollIsPaidAndClosesBehindIt) {
    // 40 m before the kerb lane's barrier, heading through it at a steady pedal.
    const engine::Vec3 t = gate->go().rotation() * engine::kForward;
    bus->Teleport(gate->closePosition() - t * 40.0f + engine::Vec3{0, 0.3f, 0},
                  engine::Euler(0, glm::degrees(std::atan2(t.x, t.z)), 0));
    bus->aiControlled = true;
    bus->gasInput = 0.5f;
    for (float s = 0; s < 40 && !gate->isProcess; s += 1.0f / 30) world().Step(1.0f / 30);
    ASSERT_TRUE(gate->isProcess) << "the waiting ray saw the bus";
    EXPECT_TRUE(bus->cutGas);
    EXPECT_FALSE(bus->canControl);
    EXPECT_EQ(bus->brakeInput, 1);
    Frames(2);
    EXPECT_TRUE(DialogUp());
    EXPECT_EQ(UIManager::Instance->tollLabel->text, "500");

    // Unpaid: the bus stands before the barrier, which stays shut; no money is taken.
    save::Store().Save(MoneyManager::MONEY_KEY, 300);
    MoneyManager::Money(300);
    UIManager::Instance->BayarToll();  // not enough money
    Run(8);
    EXPECT_LT(bus->speed, 0.5f);
    EXPECT_LT(FrontPastBarrier(), 0.5f);
    EXPECT_FALSE(gate->isOpen);
    EXPECT_TRUE(DialogUp());
    EXPECT_EQ(MoneyManager::Money(), 300);

    // Paid: the body rises 5 m, the arm lifts from 0.1, the bus is given back.
    save::Store().Save(MoneyManager::MONEY_KEY, 2000);
    MoneyManager::Money(2000);
    UIManager::Instance->BayarToll();
    EXPECT_EQ(MoneyManager::Money(), 1500);
    EXPECT_FALSE(DialogUp());
    EXPECT_TRUE(gate->isOpen);
    EXPECT_NEAR(gate->gate->position().y, gate->closePosition().y + 5, 0.01f);
    EXPECT_EQ(gate->plang->GetFloat("multiplier"), 1);
    EXPECT_TRUE(gate->plang->IsInState("Gate"));
    EXPECT_FALSE(bus->cutGas);
    EXPECT_TRUE(bus->canControl);

    // Through: the barrier closes once the bus is past it, and only then.
    bus->brakeInput = 0;
    bool closedOverBus = false;
    for (float s = 0; s < 30 && FrontPastBarrier() < 30; s += 1.0f / 30) {
        world().Step(1.0f / 30);
        closedOverBus |= !gate->isOpen && FrontPastBarrier() < 12;
    }
    Run(1);
    EXPECT_FALSE(closedOverBus) << "closed on the bus";
    EXPECT_GT(FrontPastBarrier(), 20) << "the bus drove through";
    EXPECT_FALSE(gate->isOpen);
    EXPECT_NEAR(gate->gate->position().y, gate->closePosition().y, 0.01f);
    EXPECT_EQ(gate->plang->GetFloat("multiplier"), -1);
    EXPECT_FALSE(gate->playerExit);
    EXPECT_EQ(GameManager::OnTollPaymentEnd.Count(), 0u) << "the barrier stopped listening";
    EXPECT_EQ(MoneyManager::Money(), 1500);
}

}  // namespace
