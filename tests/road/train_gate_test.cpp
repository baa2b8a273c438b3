// The level crossing: the warning, the barriers closing the road, the train's run along the line
// and the barriers opening once its last car is clear.
#include "road/train_gate.h"

#include <memory>

#include "core/audio_source.h"
#include "platform/audio.h"
#include "road/train_timetable.h"
#include "testkit/testkit.h"

namespace {

class TrainGateTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        audio::Install(std::make_unique<audio::RecordingBackend>());
        engine::GameObject* root = world().CreateObject("Crossing");
        root->SetActive(false);
        gate = root->AddComponent<TrainGate>();
        gate->speed = 25;
        auto point = [&](const char* name, float x) {
            engine::GameObject* o = world().CreateObject(name, root);
            o->localPosition = {x, 0, 0};
            return o;
        };
        // A line of 600 m along x, clear 20 m beyond the road on each side; a train of 100 m.
        gate->rightSide = point("RightSide", 300);
        gate->leftSide = point("LeftSide", -300);
        gate->rightPos = point("RightPos", 20);
        gate->leftPos = point("LeftPos", -20);
        gate->train = world().CreateObject("Train", root);
        gate->lastCart = world().CreateObject("LastCart", gate->train);
        gate->lastCart->localPosition = {0, 0, -100};
        gate->train->SetActive(false);
        for (const char* name : {"Barrier+", "Barrier-"}) {
            engine::GameObject* b = world().CreateObject(name, root);
            auto* anim = b->AddComponent<engine::Animator>();
            anim->AddState("Gate", 1.5f, false);
            gate->posAnim.push_back(anim);
            engine::GameObject* body = world().CreateObject("Gate", b);
            body->localPosition = {3, TrainGate::kRaisedHeight, 1};
            gate->gate.push_back(body);
        }
        bell = root->AddComponent<AudioSource>();
        bell->clip = std::string(audio::kCrossingBell);
        bell->loop = true;
        gate->warningSignal = bell;
        root->SetActive(true);
    }
    float Height() const {
        const float y = gate->gate[0]->localPosition.y;
        EXPECT_EQ(gate->gate[1]->localPosition.y, y);
        return y;
    }
    bool Blinking() const {
        return gate->posAnim[0]->GetBool("boolBlink") && gate->posAnim[1]->GetBool("boolBlink");
    }
    TrainGate* gate = nullptr;
    AudioSource* bell = nullptr;
};

TEST_F(TrainGateTest, APassageWarnsClosesRunsTheTrainAndOpensOnceTheLastCarIsClear) {
    gate->SetTrain();
    const bool fromRight = gate->targetPosition.x < 0;
    const float sign = fromRight ? -1.0f : 1.0f;  // the direction of travel along x
    EXPECT_TRUE(gate->train->activeSelf());
    EXPECT_NEAR(gate->train->position().x, -sign * 300, 0.01f);
    EXPECT_NEAR(gate->targetPos.x, sign * 20, 0.01f);
    // The train looks along the line, towards its end.
    EXPECT_GT(glm::dot(gate->train->rotation() * engine::kForward, engine::Vec3{sign, 0, 0}), 0.999f);
    Frames(1);
    // Warning: bell, lamps, the arms coming down; the road still open for 2 seconds.
    EXPECT_TRUE(bell->isPlaying());
    EXPECT_TRUE(Blinking());
    EXPECT_TRUE(gate->posAnim[0]->IsInState("Gate"));
    EXPECT_EQ(gate->posAnim[0]->GetFloat("multiplier"), 1);
    world().Advance(1.8f);
    EXPECT_EQ(Height(), TrainGate::kRaisedHeight);
    world().Advance(0.3f);
    EXPECT_EQ(Height(), TrainGate::kLoweredHeight);
    EXPECT_EQ(gate->gate[0]->localPosition.x, 3) << "only the height changes";
    EXPECT_EQ(gate->gate[0]->localPosition.z, 1);
    // The train waits 15 seconds behind the closed barriers.
    world().Advance(14.7f);
    EXPECT_FALSE(gate->isProcess);
    EXPECT_NEAR(gate->train->position().x, -sign * 300, 0.01f);
    world().Advance(0.3f);
    EXPECT_TRUE(gate->isProcess);

    // Running at 25 m/s: the last car (100 m behind) reaches 10 m short of the clearance point
    // after (300 + 100 + 20 - 10) / 25 = 16.4 s; the barriers rise 1 second later.
    world().Advance(16.2f);
    EXPECT_TRUE(bell->isPlaying());
    EXPECT_EQ(Height(), TrainGate::kLoweredHeight);
    world().Advance(0.4f);
    EXPECT_FALSE(bell->isPlaying());
    EXPECT_FALSE(Blinking());
    EXPECT_EQ(gate->posAnim[0]->GetFloat("multiplier"), -1);
    EXPECT_EQ(Height(), TrainGate::kLoweredHeight);
    world().Advance(1.0f);
    EXPECT_EQ(Height(), TrainGate::kRaisedHeight);
    // The train leaves the line at its end (600 m from the start, 24 s) and is hidden.
    EXPECT_TRUE(gate->train->activeSelf());
    world().Advance(7);
    EXPECT_FALSE(gate->train->activeSelf());
    EXPECT_FALSE(gate->isProcess);
    EXPECT_NEAR(gate->train->position().x, sign * 300, 0.01f);
    EXPECT_EQ(Height(), TrainGate::kRaisedHeight);
}

TEST_F(TrainGateTest, SixPassagesInTenRunFromRightToLeft) {
    int fromRight = 0;
    constexpr int kPassages = 2000;
    for (int i = 0; i < kPassages; ++i) {
        gate->SetTrain();
        fromRight += gate->targetPosition.x < 0;
        gate->SkipTrain();
    }
    EXPECT_NEAR(static_cast<double>(fromRight) / kPassages, 0.6, 0.04);
}

TEST_F(TrainGateTest, SkippingDuringTheWaitKeepsTheTrainBackAndOpensAfterASecond) {
    gate->SetTrain();
    world().Advance(8);
    ASSERT_EQ(Height(), TrainGate::kLoweredHeight);
    gate->SkipTrain();
    EXPECT_FALSE(gate->train->activeSelf());
    Frames(1);
    EXPECT_FALSE(bell->isPlaying());
    EXPECT_FALSE(Blinking());
    world().Advance(0.8f);
    EXPECT_EQ(Height(), TrainGate::kLoweredHeight);
    world().Advance(0.3f);
    EXPECT_EQ(Height(), TrainGate::kRaisedHeight);
    // The closing routine was stopped: the train never starts.
    world().Advance(20);
    EXPECT_FALSE(gate->isProcess);
    EXPECT_FALSE(gate->train->activeSelf());
    EXPECT_EQ(Height(), TrainGate::kRaisedHeight);
}

TEST_F(TrainGateTest, ATrainWhoseLastCarNeverPassesTheClearancePointStillOpensTheRoadAtTheEnd) {
    // Clearance points beyond the ends of the line: the last car never comes near them.
    gate->rightPos->localPosition = {1000, 0, 0};
    gate->leftPos->localPosition = {-1000, 0, 0};
    gate->SetTrain();
    world().Advance(17.1f);
    ASSERT_TRUE(gate->isProcess);
    world().Advance(24.1f);  // 600 m at 25 m/s: the train is off the line
    EXPECT_FALSE(gate->train->activeSelf());
    world().Advance(1.1f);
    EXPECT_EQ(Height(), TrainGate::kRaisedHeight);
    EXPECT_FALSE(bell->isPlaying());
}

TEST_F(TrainGateTest, TheTimetableSendsTheFirstTrainThenOneEveryInterval) {
    auto* timetable = gate->go().AddComponent<TrainTimetable>();
    timetable->gate = gate;
    timetable->firstTrain = 30;
    timetable->interval = 150;
    timetable->SetEnabled(false);
    timetable->SetEnabled(true);  // switched on twice: still one schedule
    int passages = 0;
    bool wasRunning = false;
    for (float t = 0; t < 340; t += 0.5f) {
        world().Advance(0.5f, 0.1f);
        const bool running = gate->train->activeSelf();
        if (running && !wasRunning) ++passages;
        wasRunning = running;
        if (t < 29) {
            EXPECT_FALSE(gate->train->activeSelf()) << t;
        }
    }
    EXPECT_EQ(passages, 3);  // sent at 30, 180 and 330 s
    timetable->SetEnabled(false);
    world().Advance(200, 0.1f);
    EXPECT_FALSE(gate->train->activeSelf()) << "no trains while the crossing's city is away";
}

}  // namespace
