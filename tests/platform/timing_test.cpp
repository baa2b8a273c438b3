/*
 * Steps a test world through simulated time and counts what ran: delayed and repeating calls,
 * coroutines and fixed updates. Each test creates components, starts their work, moves time on
 * with Advance or Step and then compares counters, so no real waiting is involved. The durations
 * given are unscaled; the time scale turns them into the game time that calls, waits and fixed
 * steps follow. A separate test draws from two random generators in step and needs no world.
 */
#include <gtest/gtest.h>

#include "platform/probe.h"
#include "testkit/testkit.h"

using testkit::Probe;

class Timing : public testkit::WorldTest {};

TEST_F(Timing, DelayedCallsSurviveDisableAndDeactivationButNotDestruction) {
    auto* o = world().CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    p->Invoke("Ping", 0.5f);
    p->SetEnabled(false);
    o->SetActive(false);
    world().Advance(0.6f);
    EXPECT_EQ(p->pings, 1);

    auto* q = world().CreateObject("q")->AddComponent<Probe>();
    q->Invoke("Ping", 0.5f);
    world().Destroy(q->gameObject());
    world().Advance(1);
    EXPECT_EQ(world().Find("q"), nullptr);
}

TEST_F(Timing, CancelByNameCancelsEveryCallOfThatNameOnly) {
    auto* p = world().CreateObject("o")->AddComponent<Probe>();
    p->Invoke("Ping", 1);
    p->Invoke("Ping", 2);
    // The repeating call must go together with the two single ones. "Other" is due at 1 s, within
    // the 3 s below, and shows that the rest of the queue survived.
    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    p->Invoke("Other", 1);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    world().Advance(3);
    EXPECT_EQ(p->pings, 0);
    EXPECT_EQ(p->others, 1);
}

TEST_F(Timing, RepeatedCallsRunAtTheirRateInScaledTime) {
    auto* p = world().CreateObject("o")->AddComponent<Probe>();
    p->InvokeRepeating("Ping", 1, 0.5f);
    world().Advance(0.99f, 0.01f);
    EXPECT_EQ(p->pings, 0);
    world().Advance(1.02f, 0.01f);  // t = 2.01: calls at 1.0, 1.5, 2.0
    EXPECT_EQ(p->pings, 3);
    world().SetTimeScale(0.01f);
    // Game time moves from 2.01 to 2.11, still short of the next call at 2.5.
    world().Advance(10, 0.01f);  // 0.1 s of game time
    EXPECT_EQ(p->pings, 3);
}

namespace {
// The steps counter tells how far Count has come: 1 at the start, 2 after the second, 3 a frame
// later, 4 once the gate opens, 5 at the end of Inner and 6 after returning from it.
class Waiter : public engine::Component {
    BISKOTA_COMPONENT(Waiter, engine::Component)
  public:
    static void Expose(engine::Exposer& e) {
        Super::Expose(e);
        // Makes the routine known by name to StartCoroutine and StopCoroutine. Inner is awaited
        // directly and needs no name.
        e.Routine("Count", &Waiter::Count);
    }
    int steps = 0;
    bool gate = false;
    engine::Routine Count() {
        ++steps;  // runs at once, up to the first wait
        co_await engine::WaitForSeconds(1);
        ++steps;
        co_await engine::NextFrame();
        ++steps;
        co_await engine::WaitUntil([this] { return gate; });
        ++steps;
        co_await Inner();
        ++steps;
    }
    engine::Routine Inner() {
        co_await engine::WaitForSeconds(0.5);
        ++steps;
    }
};
}  // namespace

TEST_F(Timing, RoutinesWaitSecondsFramesAndConditionsInScaledTime) {
    auto* w = world().CreateObject("o")->AddComponent<Waiter>();
    w->StartCoroutine("Count");
    EXPECT_EQ(w->steps, 1);
    world().SetTimeScale(0.5f);
    world().Advance(1.9f, 0.01f);  // 0.95 s of game time
    EXPECT_EQ(w->steps, 1);
    // Game time reaches 1.05 s: the wait ends, the next frame follows, and the routine stops at
    // the closed gate with 3 steps.
    world().Advance(0.2f, 0.01f);
    EXPECT_EQ(w->steps, 3);
    world().Advance(1, 0.01f);
    EXPECT_EQ(w->steps, 3);
    w->gate = true;
    world().Step(0.01f);
    EXPECT_EQ(w->steps, 4);
    // 1.1 s at half speed is 0.55 s, enough for Inner's wait, so both remaining steps are counted.
    world().Advance(1.1f, 0.01f);  // the inner routine's 0.5 s at half speed
    EXPECT_EQ(w->steps, 6);
}

TEST_F(Timing, RoutinesStopWithTheirObjectButNotWithTheirComponent) {
    auto* o = world().CreateObject("o");
    auto* w = o->AddComponent<Waiter>();
    w->StartCoroutine("Count");
    w->SetEnabled(false);
    world().Advance(1.1f);
    EXPECT_EQ(w->steps, 3) << "a disabled component's routine goes on";

    auto* o2 = world().CreateObject("o2");
    auto* w2 = o2->AddComponent<Waiter>();
    w2->StartCoroutine("Count");
    o2->SetActive(false);
    // Two seconds asleep and two awake are each enough to pass the first wait, so a routine that
    // had only been paused would show more than 1 step.
    world().Advance(2);
    o2->SetActive(true);
    world().Advance(2);
    EXPECT_EQ(w2->steps, 1) << "deactivation stopped it for good";
    o2->SetActive(false);
    EXPECT_EQ(w2->StartCoroutine("Count"), engine::RoutineId{}) << "an inactive object runs no routine";
    EXPECT_EQ(w2->steps, 1);
    (void)o;
}

TEST_F(Timing, StoppingByNameStopsEveryRoutineOfThatName) {
    auto* w = world().CreateObject("o")->AddComponent<Waiter>();
    w->StartCoroutine("Count");
    w->StartCoroutine("Count");
    w->StopCoroutine("Count");
    world().Advance(2);
    // One step from each of the two routines, counted as they started; neither got past its first
    // wait.
    EXPECT_EQ(w->steps, 2);
}

namespace {
class Fixed : public engine::Component {
    BISKOTA_COMPONENT(Fixed, engine::Component)
  public:
    int steps = 0;
    float dt = 0;
    void FixedUpdate() override {
        ++steps;
        // Read inside FixedUpdate, where the world's delta time is the fixed step of 0.02 s and
        // not the frame's 1/60 s.
        dt = world().deltaTime();
    }
};
}  // namespace

TEST_F(Timing, FixedStepsFollowScaledTime) {
    auto* f = world().CreateObject("o")->AddComponent<Fixed>();
    world().Advance(1, 1.0f / 60);
    // One second holds 50 steps of 0.02 s; the tolerance of one allows for rounding as the frames
    // add up.
    EXPECT_NEAR(f->steps, 50, 1);
    EXPECT_FLOAT_EQ(f->dt, 0.02f);
    world().SetTimeScale(0.01f);
    const int before = f->steps;
    world().Advance(1, 1.0f / 60);
    // Only 0.01 s of game time passes, half a step, so at most one step can be completed by time
    // left over from before.
    EXPECT_LE(f->steps - before, 1);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        const int x = a.Range(2, 6);
        // Both generators must make the same draws in the same order, because each draw moves the
        // sequence on.
        ASSERT_EQ(x, b.Range(2, 6));
        ASSERT_GE(x, 2);
        // The upper bound is excluded for integers, so 5 is the highest value; the float range
        // below may reach its upper end.
        ASSERT_LT(x, 6);
        sawLow |= x == 2;
        sawHigh |= x == 5;
        const float f = a.Range(-1.0f, 1.0f);
        ASSERT_EQ(f, b.Range(-1.0f, 1.0f));
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(3, 3), 3);
}
