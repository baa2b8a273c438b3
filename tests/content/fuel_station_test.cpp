// A fuel station in the city with the real bus: stopped at the pumps facing the station's way, the
// hint asks for the engine off; switching it off opens the refuel dialog; the purchase is paid from
// the wallet and the tank fills visibly; a second engine-off at the same stop opens nothing.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "core/bus_element_assistant.h"
#include "core/money_manager.h"
#include "frontend/player_bus.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "road/pom_behaviour.h"
#include "road/spbu_manager.h"
#include "testkit/testkit.h"

namespace {

class FuelStationTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
        engine::Settings().SetString("StartCity", "Semarang");
        ASSERT_TRUE(world().LoadSceneNow("Essential"));
        Frames(12);
        bus = frontend::PlayerVehicle(world());
        ASSERT_NE(bus, nullptr);
        pom = world().FindObjectOfType<PomBehaviour>();
        ASSERT_NE(pom, nullptr);
        spbu = SPBUManager::_Instance;
        ASSERT_NE(spbu, nullptr);
    }
    // Puts the bus at rest on the pumps' lane, facing along the road (or against it).
    void Park(bool rightWay) {
        const engine::GameObject& station = *pom->go().parent();
        const engine::Vec3 along = station.rotation() * engine::kForward * (rightWay ? 1.0f : -1.0f);
        bus->Teleport(pom->go().position() + engine::Vec3{0, 0.3f, 0},
                      engine::Euler(0, glm::degrees(std::atan2(along.x, along.z)), 0));
        world().Advance(1.5f, 1.0f / 30);
    }
    bool Shown(const engine::GameObject* o) const { return o->activeSelf(); }
    vehicle::CarController* bus = nullptr;
    PomBehaviour* pom = nullptr;
    SPBUManager* spbu = nullptr;
};

TEST_F(FuelStationTest, EngineOffAtThePumpsBuysFuelAndTheTankFills) {
    bus->StartEngine();
    Park(true);
    ASSERT_TRUE(pom->isInside());
    EXPECT_TRUE(Shown(spbu->spbuWarning)) << "the hint to switch the engine off";
    BusElementAssistant::Fuel(26);  // 40 % of 65
    bus->ToggleEngine();            // off
    EXPECT_TRUE(Shown(spbu->spbuAmount));
    EXPECT_FALSE(Shown(spbu->spbuWarning));
    EXPECT_NEAR(spbu->defaultValue(), 0.4f, 1e-5f);

    // Below the tank's level snaps back; to full: 39 litres at the station's price.
    spbu->amountSlider->SetValue(0.1f);
    EXPECT_NEAR(spbu->amountSlider->value(), 0.4f, 1e-5f);
    EXPECT_EQ(spbu->amountLabel->text, "0.00");
    spbu->amountSlider->SetValue(1);
    EXPECT_EQ(spbu->amountLabel->text, "39.00");
    EXPECT_EQ(spbu->priceLabel->text, "9,750");

    const int before = MoneyManager::Money();
    spbu->CheckMoney();
    EXPECT_EQ(MoneyManager::Money(), before - 9750);
    EXPECT_FALSE(Shown(spbu->spbuAmount));
    EXPECT_TRUE(SPBUManager::Refilling());
    EXPECT_TRUE(Shown(&spbu->refillImage->go()));
    // The engine button is inert while the tank fills.
    bus->ToggleEngine();
    EXPECT_EQ(bus->engineState(), vehicle::EngineState::Off);
    // From 0.4 to full at a fifth of the tank a second: 3 seconds.
    world().Advance(2.9f, 1.0f / 30);
    EXPECT_TRUE(SPBUManager::Refilling());
    world().Advance(0.2f, 1.0f / 30);
    EXPECT_FALSE(SPBUManager::Refilling());
    EXPECT_NEAR(BusElementAssistant::Fuel(), 65, 0.5f);
    world().Advance(1.1f, 1.0f / 30);
    EXPECT_FALSE(Shown(&spbu->refillImage->go()));

    // At the same stop the engine going on and off again opens nothing.
    bus->ToggleEngine();
    bus->ToggleEngine();
    EXPECT_FALSE(Shown(spbu->spbuAmount));
}

TEST_F(FuelStationTest, NotEnoughMoneyPaysNothingAndTheWrongWayShowsNoHint) {
    Park(false);
    EXPECT_FALSE(Shown(spbu->spbuWarning)) << "wrong side";
    bus->Teleport(pom->go().position() + engine::Vec3{0, 0.3f, 60}, bus->go().rotation());  // out and back
    world().Advance(1, 1.0f / 30);
    EXPECT_FALSE(pom->isInside());
    Park(true);
    EXPECT_TRUE(Shown(spbu->spbuWarning));
    BusElementAssistant::Fuel(0);
    bus->StartEngine();
    world().Advance(2, 1.0f / 30);
    bus->ToggleEngine();  // off
    ASSERT_TRUE(Shown(spbu->spbuAmount));
    spbu->amountSlider->SetValue(1);
    save::Store().Save(MoneyManager::MONEY_KEY, 1000);
    MoneyManager::Money(1000);
    spbu->CheckMoney();
    EXPECT_EQ(MoneyManager::Money(), 1000);
    EXPECT_TRUE(Shown(spbu->spbuAmount)) << "the dialog stays open";
    EXPECT_FALSE(SPBUManager::Refilling());
    spbu->EndTransaction();
    EXPECT_FALSE(Shown(spbu->spbuAmount));
}

TEST_F(FuelStationTest, ThePriceShowsRoundedAndIsChargedTruncated) {
    bus->KillEngine();
    Park(true);
    BusElementAssistant::Fuel(0);
    bus->ToggleEngine();  // the press starts the engine: no dialog
    EXPECT_FALSE(Shown(spbu->spbuAmount));
    world().Advance(2, 1.0f / 30);
    bus->ToggleEngine();  // off
    ASSERT_TRUE(Shown(spbu->spbuAmount));
    spbu->pricePerLitre = 1000;
    spbu->amountSlider->SetValue(1.2346f / 65);  // 1.2346 litres: 1234.6
    EXPECT_NEAR(spbu->price(), 1234.6f, 0.01f);
    EXPECT_EQ(spbu->priceLabel->text, "1,235");
    EXPECT_EQ(spbu->amountLabel->text, "1.23");
    const int before = MoneyManager::Money();
    spbu->CheckMoney();
    EXPECT_EQ(MoneyManager::Money(), before - 1234);
}

TEST_F(FuelStationTest, ATankAboveItsCapacityBuysNothingAndIsPaidNothing) {
    BusElementAssistant::Fuel(100);  // a saved level above the 65 of the tank
    bus->StartEngine();
    Park(true);
    bus->ToggleEngine();  // off
    ASSERT_TRUE(Shown(spbu->spbuAmount));
    spbu->amountSlider->SetValue(1);
    EXPECT_EQ(spbu->amountLabel->text, "0.00");
    EXPECT_EQ(spbu->price(), 0);
    const int before = MoneyManager::Money();
    spbu->CheckMoney();
    EXPECT_EQ(MoneyManager::Money(), before);
    world().Advance(1, 1.0f / 30);
    EXPECT_FALSE(SPBUManager::Refilling());
}

}  // namespace
