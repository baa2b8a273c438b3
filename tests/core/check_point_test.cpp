/*
 * Checks that entering a checkpoint saves the player's trip, first by calling the trigger handler
 * directly and then through the physics. The fixture installs a store that forwards to a memory
 * store and records each key saved and whether a transaction was open at the time. The tests place
 * the bus and the visitor far apart, so the saved position shows whose place was taken. They
 * compare the stored values, and the direct one also compares the order of the keys and the number
 * of transactions.
 */
#include "core/check_point.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bus_fixture.h"
#include "core/easy_save_manager.h"

namespace {

using ESM = EasySaveManager;

// Passes everything to a memory store and notes, per save, whether it ran inside a transaction.
class WatchedStore : public save::SaveStore {
  public:
    bool Exists(std::string_view k) override { return inner_->Exists(k); }
    std::vector<std::string> Keys() override { return inner_->Keys(); }
    void Delete(std::string_view k) override { inner_->Delete(k); }
    void DeleteAll() override { inner_->DeleteAll(); }
    // The comma runs Note before the forwarded save, so a key is recorded even if the inner save
    // throws. The other overloads do the same, and a new one must too or its keys go unnoticed.
    void Save(std::string_view k, bool v) override { Note(k), inner_->Save(k, v); }
    void Save(std::string_view k, int v) override { Note(k), inner_->Save(k, v); }
    void Save(std::string_view k, float v) override { Note(k), inner_->Save(k, v); }
    void Save(std::string_view k, std::string_view v) override { Note(k), inner_->Save(k, v); }
    void Save(std::string_view k, const save::Vec3& v) override { Note(k), inner_->Save(k, v); }
    void Save(std::string_view k, const save::Quat& v) override { Note(k), inner_->Save(k, v); }
    std::optional<bool> LoadBool(std::string_view k) override { return inner_->LoadBool(k); }
    std::optional<int> LoadInt(std::string_view k) override { return inner_->LoadInt(k); }
    std::optional<float> LoadFloat(std::string_view k) override { return inner_->LoadFloat(k); }
    std::optional<std::string> LoadString(std::string_view k) override { return inner_->LoadString(k); }
    std::optional<save::Vec3> LoadVec3(std::string_view k) override { return inner_->LoadVec3(k); }
    std::optional<save::Quat> LoadQuat(std::string_view k) override { return inner_->LoadQuat(k); }
    void Begin() override {
        // Only the outermost Begin counts as a transaction: with depth 0 before the call the
        // counter rises, while a nested Begin just deepens the level. Commit and Rollback each
        // take one level back.
        if (depth_++ == 0) ++transactions;
        inner_->Begin();
    }
    void Commit() override {
        --depth_;
        inner_->Commit();
    }
    void Rollback() override {
        --depth_;
        inner_->Rollback();
    }

    int transactions = 0;
    std::vector<std::string> savedOutside;  // keys saved with no transaction open
    std::vector<std::string> saved;

  private:
    // Every key goes into the full list in call order, and into the second list as well when no
    // transaction is open.
    void Note(std::string_view k) {
        saved.emplace_back(k);
        if (depth_ == 0) savedOutside.emplace_back(k);
    }
    std::unique_ptr<save::SaveStore> inner_ = save::MakeMemoryStore();
    int depth_ = 0;
};

class CheckPointTest : public triptest::BusTest {
  protected:
    void SetUp() override {
        triptest::BusTest::SetUp();
        // The raw pointer is taken before the store is moved into save::Install, since the
        // unique_ptr is empty afterwards. The tests use it to read the records, and it is valid
        // only while this store stays installed.
        auto s = std::make_unique<WatchedStore>();
        watched = s.get();
        save::Install(std::move(s));
    }
    WatchedStore* watched = nullptr;
};

// Whoever drives through (the player's bus or an AI car) the checkpoint saves the player's bus
// where it stands at that moment; only the player raises the detector's own event.
TEST_F(CheckPointTest, SavesWhereTheBusStandsWhoeverEntered) {
    auto rig = MakeBus();
    const engine::Vec3 busAt{120, 0, -40};
    const engine::Quat busRot = glm::angleAxis(glm::radians(30.0f), engine::kUp);
    rig.root->SetPositionAndRotation(busAt, busRot);
    // Set directly and all different from their starting values, so that each saved key can be
    // traced back to its own field. No frame is stepped, so the fuel is still exactly 42 when it
    // is saved.
    rig.bus->totalDistance = 1.25f;
    rig.bus->fuel = 42.0f;
    rig.bus->parumbaCount = 3;
    for (int i = 0; i < 4; ++i) ASSERT_NE(BusElementAssistant::Chair(), nullptr);

    auto* cpObj = world().CreateObject("CheckPoint");
    cpObj->SetPosition({0, 0, 500});
    auto* cp = cpObj->AddComponent<CheckPoint>();
    cp->map = "Semarang";
    int playerEntered = 0;
    cp->OnPlayerEnter.AddBound([&] { ++playerEntered; });

    struct Case {
        const char* who;
        const char* tag;
        int playerEvents;
    };
    // The order matters, because playerEntered is never reset: it must still be 0 after the AI car
    // and become 1 after the player.
    for (const Case c : {Case{"AI car", "Untagged", 0}, Case{"player", "Player", 1}}) {
        // Cleared for each visitor so that the key list below holds one save alone. The list of
        // keys saved outside a transaction is not cleared and covers both visitors.
        watched->saved.clear();
        auto* visitor = world().CreateObject(c.who);
        visitor->tag = c.tag;
        auto* col = visitor->AddComponent<engine::BoxCollider>();
        cp->OnTriggerEnter(*col);
        EXPECT_EQ(playerEntered, c.playerEvents) << c.who;
        EXPECT_EQ(ESM::LastPosition(), busAt) << c.who;
        // The dot product of two unit quaternions is 1 when they are the same rotation, which
        // leaves room for rounding where comparing the parts would not.
        EXPECT_NEAR(glm::dot(ESM::LastRotation(), busRot), 1.0f, 1e-6f) << c.who;
        EXPECT_FLOAT_EQ(store().LoadFloat(ESM::LAST_DISTANCE).value_or(-1), 1.25f) << c.who;
        EXPECT_FLOAT_EQ(ESM::Fuel(), 42.0f) << c.who;
        EXPECT_EQ(store().LoadInt(ESM::LAST_PASSENGER), 4) << c.who;
        EXPECT_EQ(store().LoadInt(ESM::LAST_PARUMBA), 3) << c.who;
        EXPECT_EQ(ESM::LastMap(), "Semarang") << c.who;
        EXPECT_EQ(watched->saved,
                  (std::vector<std::string>{"lastposition", "lastrotation", "lastdistance", "lastfuel",
                                            "lastpassenger", "lastparumba", "lastmap"}));
    }
    // One transaction for each of the two visitors, so the seven keys of a save are written
    // together or not at all.
    EXPECT_EQ(watched->transactions, 2);
    EXPECT_TRUE(watched->savedOutside.empty());
}

// A real trigger: an AI car body moving into the volume sets the save off through the physics.
TEST_F(CheckPointTest, ABodyDrivingIntoTheVolumeSavesTheTrip) {
    auto rig = MakeBus();
    rig.root->SetPosition({7, 0, 3});
    auto* cpObj = world().CreateObject("CheckPoint");
    cpObj->SetPosition({0, 1, 50});
    // The volume reaches from z = 49 to 51 and the car, 4 long at z = 40, from 38 to 42. They do
    // not touch during the first five frames, so nothing may be saved yet.
    cpObj->AddComponent<engine::BoxCollider>()->SetSize({10, 4, 2});
    cpObj->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    cpObj->AddComponent<CheckPoint>()->map = "Bandung";

    auto* car = world().CreateObject("AICar");
    car->SetPosition({0, 1, 40});
    car->AddComponent<engine::BoxCollider>()->SetSize({2, 1.5f, 4});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    Frames(5);
    EXPECT_FALSE(store().Exists(ESM::LAST_POS));
    // The move puts the car in the middle of the volume, and the frames after it let the physics
    // report the contact. The car ends at z = 50, yet the saved position must be that of the bus,
    // (7, 0, 3).
    body->MovePosition({0, 1, 50});
    Frames(5);
    EXPECT_EQ(ESM::LastPosition(), engine::Vec3(7, 0, 3));
    EXPECT_EQ(ESM::LastMap(), "Bandung");
}

}  // namespace
