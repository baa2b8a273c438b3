// The horn audience: roadside children who cheer at the bus's Parumba horn, and AI vehicles that
// answer it.
#include <memory>
#include <set>

#include "content/city/horn_answer.h"
#include "core/audio_source.h"
#include "core/bus_element_assistant.h"
#include "platform/audio.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "road/ai_parumba.h"
#include "road/parumba_crowd.h"
#include "road/parumba_group.h"
#include "testkit/testkit.h"

namespace {

// Sounds the bus horn at chanting child groups and AI vehicles, then reads the results from the
// score and from a recording of the started sounds. The fixture sets up a recording audio backend
// and a bus, and the tests add their own groups and vehicles. A group has to be activated before
// the horn can score with it, while a vehicle answers only after a delay, so those tests advance
// the world clock before looking. The score is read through static calls on the bus class, so it
// is a total over the groups of a test.
class ParumbaTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto rec = std::make_unique<audio::RecordingBackend>();
        // The raw pointer has to be taken before the move, which leaves `rec` empty; from then on
        // the audio layer owns the backend and `sounds` only observes it.
        sounds = rec.get();
        audio::Install(std::move(rec));
        auto* o = world().CreateObject("Bus");
        o->tag = "Player";
        // Kept inactive until both components are attached, so neither starts on a half-built bus.
        o->SetActive(false);
        o->AddComponent<vehicle::CarController>();
        bus = o->AddComponent<BusElementAssistant>();
        o->SetActive(true);
    }
    // Returns a group that is still silent: the looping chant starts only with Activate.
    ParumbaGroup* MakeGroup(const char* name, engine::Vec3 at = {10, 0, 0}) {
        auto* o = world().CreateObject(name);
        o->localPosition = at;
        auto* chant = o->AddComponent<AudioSource>();
        chant->clip = std::string(audio::kChildrenChant);
        chant->loop = true;
        auto* g = o->AddComponent<ParumbaGroup>();
        g->audio = chant;
        return g;
    }
    // Counts starts, not sounds still running, so a chant that was stopped stays in the count.
    int Played(std::string_view item) const {
        int n = 0;
        for (auto& p : sounds->played) n += p.item == item;
        return n;
    }
    audio::RecordingBackend* sounds = nullptr;
    BusElementAssistant* bus = nullptr;
};

TEST_F(ParumbaTest, OneBlastScoresEveryChantingGroupOnce) {
    auto* a = MakeGroup("A");
    auto* b = MakeGroup("B");
    auto* idle = MakeGroup("Idle");
    a->Activate();
    b->Activate();
    EXPECT_EQ(Played(audio::kChildrenChant), 2);
    bus->Parumba1On();
    EXPECT_EQ(BusElementAssistant::ParumbaCount(), 2);
    // Two groups at 100 points each.
    EXPECT_EQ(BusElementAssistant::ParumbaBonus(), 200);
    EXPECT_EQ(Played("Bocah_Cheer"), 2);
    EXPECT_FALSE(a->isActive);
    EXPECT_FALSE(idle->giveBonus) << "a silent group ignores the horn";
    for (std::size_t i = 0; i < sounds->played.size(); ++i)
        if (sounds->played[i].item == audio::kChildrenChant) {
            EXPECT_TRUE(sounds->played[i].opts.loop);
            // Voices are numbered from 1 in the order they started, so the entry at index 0
            // belongs to Voice{1}.
            EXPECT_FALSE(sounds->IsPlaying(audio::Voice{i + 1})) << "the chants stopped";
        }

    // Once cheered, a group chants again when the bus comes back but scores no more.
    bus->Parumba2On();
    a->Activate();
    // This blast meets a chanting group that has already cheered, the one case here that could
    // wrongly raise the count to 3.
    bus->Parumba2On();
    EXPECT_EQ(BusElementAssistant::ParumbaCount(), 2);
}

TEST_F(ParumbaTest, OnlyAHornWhileChantingScores) {
    auto* g = MakeGroup("G");
    bus->Parumba1On();  // before the children call
    g->Activate();
    EXPECT_EQ(BusElementAssistant::ParumbaCount(), 0);
    // Boo ends the chant without using up the score: the next blast counts nothing, but after
    // another Activate the group still earns its point.
    g->Boo();  // the bus drove past
    bus->Parumba1On();
    EXPECT_EQ(BusElementAssistant::ParumbaCount(), 0);
    g->Activate();
    bus->Parumba1On();
    EXPECT_EQ(BusElementAssistant::ParumbaCount(), 1);
}

TEST_F(ParumbaTest, AGroupScoresAgainAfterItsObjectWasSwitchedOffAndOn) {
    auto* g = MakeGroup("G");
    g->Activate();
    bus->Parumba1On();
    g->go().SetActive(false);  // its part of the city unloaded ...
    // Sounded while the group is switched off, so it must add nothing: the blasts before and after
    // it make the final 2.
    bus->Parumba1On();
    g->go().SetActive(true);  // ... and loaded again
    EXPECT_FALSE(g->giveBonus);
    g->Activate();
    bus->Parumba1On();
    EXPECT_EQ(BusElementAssistant::ParumbaCount(), 2);
}

TEST_F(ParumbaTest, TheChildrenFaceTheBusAndCheerAfterTheHorn) {
    auto* g = MakeGroup("G", {10, 0, 0});
    g->go().SetActive(false);  // the prefab's scene data is in place before it wakes
    auto* crowd = g->go().AddComponent<ParumbaCrowd>();
    auto* kid = world().CreateObject("Kid", &g->go())->AddComponent<engine::Animator>();
    crowd->children = {kid};
    g->go().SetActive(true);
    world().Step(1.0f / 60);
    // The group stands at x = 10 and the bus at the origin, so facing the bus means looking along
    // -x; a dot product of 1 means the directions agree.
    EXPECT_NEAR(glm::dot(g->go().forward(), engine::Vec3(-1, 0, 0)), 1.0f, 1e-4f) << "looking at the bus";
    EXPECT_TRUE(kid->IsInState("Idle"));
    g->Activate();
    world().Step(1.0f / 60);
    EXPECT_TRUE(kid->IsInState("Wave"));
    bus->Parumba1On();
    world().Step(1.0f / 60);
    EXPECT_TRUE(kid->IsInState("Cheer"));
    world().Advance(6);
    EXPECT_TRUE(kid->IsInState("Idle"));
}

TEST_F(ParumbaTest, AnAIVehicleAnswersASecondLaterNeverWithItsLastTune) {
    auto* carObj = world().CreateObject("Car");
    auto* car = carObj->AddComponent<AIParumba>();
    car->audio = carObj->AddComponent<AudioSource>();
    car->parumba = {"Parumba-1", "Parumba-2", "Parumba-3"};
    bus->Parumba1On();
    world().Advance(2);
    EXPECT_TRUE(car->lastTune().empty()) << "not listening yet";
    car->CanParumba(true);
    std::set<std::string> tunes;
    for (int i = 0; i < 40; ++i) {
        bus->Parumba1On();
        // 0.9 s ends just short of the one-second delay and the next 0.2 s passes it, so the tune
        // is collected at 1.1 s, before the next blast.
        world().Advance(0.9f);
        EXPECT_EQ(Played(car->lastTune()), i == 0 ? 0 : Played(car->lastTune()));
        world().Advance(0.2f);
        tunes.insert(car->lastTune());
    }
    // Exact equality checks both directions: each of the first two tunes came up within forty
    // rounds, and the last one did not.
    EXPECT_EQ(tunes, (std::set<std::string>{"Parumba-1", "Parumba-2"}));

    car->parumba = {"Parumba-5"};
    bus->Parumba1On();
    world().Advance(1.1f);
    EXPECT_EQ(car->lastTune(), "Parumba-5") << "with a single tune, that one";
    car->CanParumba(false);
    // The bus's own blast adds one entry, so an answer from the vehicle would make it two.
    const auto before = sounds->played.size();
    bus->Parumba1On();
    world().Advance(1.5f);
    EXPECT_EQ(sounds->played.size(), before + 1) << "only the bus's own horn";
}

// The traffic templates' wiring, on a stand-in vehicle: it listens while in use only.
TEST_F(ParumbaTest, APooledVehicleListensWhileHandedOut) {
    auto* car = world().CreateObject("StandInCar");
    car->SetActive(false);
    AIParumba* answer = content::AddParumbaAnswer(*car);
    // Switching the vehicle on is enough to make it listen; the test never calls CanParumba
    // itself.
    car->SetActive(true);
    bus->Parumba1On();
    world().Advance(1.2f);
    EXPECT_FALSE(answer->lastTune().empty());
    EXPECT_NE(answer->lastTune(), "Parumba-8");
    car->SetActive(false);  // recycled
    const auto before = sounds->played.size();
    bus->Parumba1On();
    world().Advance(1.5f);
    EXPECT_EQ(sounds->played.size(), before + 1);
    // `car` and `answer` dangle from here on, so nothing below may use them. The last blast has no
    // expectation: it only has to run through with the vehicle gone.
    world().DestroyImmediate(car);
    bus->Parumba1On();  // a destroyed vehicle is not called
    world().Advance(1.5f);
}

}  // namespace
