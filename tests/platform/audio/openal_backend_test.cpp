#include "platform/audio/openal_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "measure.h"
#include "platform/engine.h"
#include "testkit/testkit.h"

namespace {

constexpr int kRate = 44100;

// Each test mixes through a loopback device, so what plays can be measured sample by sample.
class OpenAlTest : public testkit::WorldTest {
  protected:
    static void SetUpTestSuite() {
        bank_ = std::make_shared<const audio::SoundBank>(audio::SoundBank::Synthesize());
    }
    static void TearDownTestSuite() { bank_.reset(); }

    void SetUp() override {
        WorldTest::SetUp();
        backend_ = MakeBackend(32);
    }
    void TearDown() override {
        backend_.reset();
        WorldTest::TearDown();
    }

    static std::unique_ptr<audio::OpenAlBackend> MakeBackend(int voices) {
        audio::OpenAlBackend::Options o;
        o.output = audio::OpenAlBackend::Output::Loopback;
        o.voices = voices;
        o.sampleRate = kRate;
        o.bank = bank_;
        return std::make_unique<audio::OpenAlBackend>(o);
    }

    audio::OpenAlBackend& be() { return *backend_; }

    // Mixes `seconds` of output (interleaved stereo).
    std::vector<float> Mix(float seconds) {
        std::vector<float> out(2 * static_cast<std::size_t>(seconds * kRate));
        be().Render(out.data(), static_cast<int>(out.size() / 2));
        return out;
    }
    // Advances the backend and mixes the same stretch, as a frame of the game would.
    std::vector<float> Frame(float seconds) {
        be().Update(seconds);
        return Mix(seconds);
    }

    static audio::PlayOptions Opts(float delay = 0, engine::GameObject* attach = nullptr) {
        audio::PlayOptions o;
        o.delay = delay;
        o.attachTo = attach;
        return o;
    }

    static inline std::shared_ptr<const audio::SoundBank> bank_;
    std::unique_ptr<audio::OpenAlBackend> backend_;
};

TEST_F(OpenAlTest, PlayedItemIsHeardUntilItEnds) {
    EXPECT_EQ(sound::Peak(Mix(0.1f)), 0.0f);
    const audio::Voice v = be().Play("Klakson-1", Opts());
    ASSERT_TRUE(v);
    EXPECT_GT(sound::Rms(Mix(0.3f)), 0.05f);
    EXPECT_TRUE(be().IsPlaying(v));

    // The horn is 1.35 s long: after it the source is free again and the output silent.
    Mix(1.2f);
    be().Update(0.016f);
    EXPECT_FALSE(be().IsPlaying(v));
    EXPECT_EQ(be().voicesInUse(), 0);
    EXPECT_EQ(sound::Peak(Mix(0.1f)), 0.0f);
}

TEST_F(OpenAlTest, UnknownItemLogsAndPlaysNothing) {
    EXPECT_FALSE(be().Play("Klakson-99", Opts()));
    EXPECT_FALSE(be().HasItem("Klakson-99"));
    EXPECT_TRUE(be().HasItem("Klakson-1"));
    EXPECT_EQ(be().voicesInUse(), 0);
    EXPECT_EQ(sound::Peak(Mix(0.1f)), 0.0f);
    const auto tail = engine::log::Tail(1);
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_NE(tail[0].find("Klakson-99"), std::string::npos);
}

TEST_F(OpenAlTest, ItemsThatLoopByNatureKeepPlaying) {
    const audio::Voice rain = be().Play("Rain", Opts());  // a 4 s loop, played with no loop option
    for (int i = 0; i < 6; ++i) Frame(1.0f);
    EXPECT_TRUE(be().IsPlaying(rain));
    EXPECT_GT(sound::Rms(Mix(0.2f)), 0.02f);
}

TEST_F(OpenAlTest, MuteSilencesEverythingUntilUnmuted) {
    be().Play("Rain", Opts());
    EXPECT_GT(sound::Rms(Mix(0.1f)), 0.02f);
    be().MuteAll(true);
    EXPECT_TRUE(be().muted());
    Mix(0.05f);  // the gain ramps down within the first mix after the change
    be().Play("Police_Peluit", Opts());
    EXPECT_EQ(sound::Peak(Mix(0.3f)), 0.0f);
    be().MuteAll(false);
    EXPECT_FALSE(be().muted());
    EXPECT_GT(sound::Rms(Mix(0.2f)), 0.02f);
}

TEST_F(OpenAlTest, StopCategoryFadesThatCategoryOutAndLeavesTheOthers) {
    const audio::Voice engine = be().Play(audio::kEngineLoop, Opts());  // a steady loop
    Mix(0.1f);
    be().StopCategory("Engine", 0.5f);
    std::vector<float> levels;
    for (int i = 0; i < 8; ++i) levels.push_back(sound::Rms(Frame(0.1f)));
    // Down step by step, then silence; the voice is gone.
    EXPECT_GT(levels[0], 0.01f);
    for (int i = 1; i < 4; ++i) EXPECT_LT(levels[i], levels[i - 1] * 0.9f) << i;
    EXPECT_EQ(levels[6], 0.0f);
    EXPECT_EQ(levels[7], 0.0f);
    EXPECT_FALSE(be().IsPlaying(engine));
    EXPECT_EQ(be().voicesInUse(), 0);

    // Without a fade it is cut at once, and only that category.
    const audio::Voice rain = be().Play("Rain", Opts());
    const audio::Voice horn = be().Play("Klakson-2", Opts());
    Mix(0.05f);
    be().StopCategory("Klakson");
    EXPECT_FALSE(be().IsPlaying(horn));
    EXPECT_TRUE(be().IsPlaying(rain));
    be().StopCategory("NoSuchCategory", 1);
    EXPECT_TRUE(be().IsPlaying(rain));
    EXPECT_GT(sound::Rms(Frame(0.1f)), 0.01f);
}

TEST_F(OpenAlTest, CallerCategoryOverridesTheItems) {
    audio::PlayOptions o = Opts();
    o.category = "Music";
    const audio::Voice v = be().Play("Parumba-3", o);
    be().StopCategory("Parumba");
    EXPECT_TRUE(be().IsPlaying(v));
    be().StopCategory("Music");
    EXPECT_FALSE(be().IsPlaying(v));
}

TEST_F(OpenAlTest, DelayedPlayStartsAfterItsDelayInGameTime) {
    const audio::Voice v = be().Play("Police_Peluit", Opts(0.5f));
    EXPECT_TRUE(be().IsPlaying(v));  // waiting counts as playing
    EXPECT_EQ(sound::Peak(Frame(0.2f)), 0.0f);
    EXPECT_EQ(sound::Peak(Frame(0.2f)), 0.0f);
    be().Update(0.2f);  // 0.6 s have passed
    EXPECT_GT(sound::Rms(Mix(0.2f)), 0.05f);

    // Stopping a voice that is still waiting means it never starts.
    const audio::Voice late = be().Play("Thunder", Opts(1.0f));
    be().Stop(v);
    be().Stop(late, 0.5f);
    EXPECT_FALSE(be().IsPlaying(late));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sound::Peak(Frame(0.4f)), 0.0f);
}

// The listener hears an attached voice from the side where its object stands, in the engine's own
// frame (right() of the listener's rotation), and fainter with distance.
TEST_F(OpenAlTest, AttachedVoiceFollowsItsObject) {
    engine::GameObject* car = world().CreateObject("car");
    struct Case {
        float listenerYaw;
        float side;  // +1: on the listener's right, -1: left
    };
    const Case cases[] = {{0, 1}, {0, -1}, {180, 1}, {90, 1}, {-90, -1}};

    const engine::Vec3 ear{10, 1, -3};
    const audio::Voice v = be().Play("Rain", Opts(0, car));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.listenerYaw << " side " << c.side);
        const engine::Quat rot = engine::Euler(0, c.listenerYaw, 0);
        be().SetListener(ear, rot);
        car->SetPosition(ear + rot * engine::kRight * (6 * c.side));
        Frame(0.05f);  // panning glides to the new place
        const auto out = Frame(0.3f);
        const float left = sound::Rms(sound::Channel(out, 0)), right = sound::Rms(sound::Channel(out, 1));
        if (c.side > 0)
            EXPECT_GT(right, 1.5f * left);
        else
            EXPECT_GT(left, 1.5f * right);
    }

    be().SetListener(ear, engine::Quat(1, 0, 0, 0));
    car->SetPosition(ear + engine::Vec3(0, 0, 6));
    Frame(0.05f);
    const float near = sound::Rms(Frame(0.3f));
    car->SetPosition(ear + engine::Vec3(0, 0, 60));
    Frame(0.05f);
    const float far = sound::Rms(Frame(0.3f));
    EXPECT_LT(far, near / 4);
    EXPECT_GT(far, 0.0f);
    EXPECT_TRUE(be().IsPlaying(v));

    // Its object destroyed, the voice ends with it.
    world().Destroy(car);
    Frames(1);
    be().Update(0.016f);
    EXPECT_FALSE(be().IsPlaying(v));
    Mix(0.05f);
    EXPECT_EQ(sound::Peak(Mix(0.1f)), 0.0f);
}

TEST_F(OpenAlTest, UnattachedVoicesAreHeardCentredWhereverTheListenerIs) {
    be().SetListener({500, 0, 500}, engine::Euler(0, 70, 0));
    be().Play("Police_Peluit", Opts());
    const auto out = Mix(0.2f);
    const float left = sound::Rms(sound::Channel(out, 0)), right = sound::Rms(sound::Channel(out, 1));
    EXPECT_GT(left, 0.05f);
    EXPECT_NEAR(left / right, 1.0f, 0.05f);
}

TEST_F(OpenAlTest, PitchAndVolumeChangeAPlayingVoice) {
    const audio::Voice v = be().Play("Klakson-4", Opts());  // a single horn tone
    Mix(0.1f);
    const auto before = sound::Channel(Mix(0.2f), 0);
    be().SetPitch(v, 1.5f);
    be().SetVolume(v, 0.25f);
    Mix(0.05f);
    const auto after = sound::Channel(Mix(0.2f), 0);
    const float f0 = sound::PitchHz(before, kRate), f1 = sound::PitchHz(after, kRate);
    ASSERT_GT(f0, 0);
    EXPECT_NEAR(f1 / f0, 1.5f, 0.04f);
    EXPECT_NEAR(sound::Rms(after) / sound::Rms(before), 0.25f, 0.06f);
}

TEST_F(OpenAlTest, FullPoolGivesTheOldestOneShotAway) {
    backend_ = MakeBackend(3);
    const audio::Voice a = be().Play("Thunder", Opts());
    const audio::Voice b = be().Play("Thunder", Opts());
    const audio::Voice c = be().Play("Rain", Opts());
    const audio::Voice d = be().Play("Bus_Door", Opts());
    EXPECT_FALSE(be().IsPlaying(a));
    EXPECT_TRUE(be().IsPlaying(b));
    EXPECT_TRUE(be().IsPlaying(c));
    EXPECT_TRUE(be().IsPlaying(d));
    EXPECT_EQ(be().voicesInUse(), 3);

    // Loops are never taken away: with every source looping, a new sound is refused.
    be().Stop(b);
    be().Stop(d);
    be().Play(audio::kEngineLoop, Opts());
    be().Play(audio::kCrossingBell, Opts());
    EXPECT_FALSE(be().Play("Button_OK", Opts()));
    EXPECT_TRUE(be().IsPlaying(c));
    // A stale voice id does not reach the voice that now uses its source.
    be().Stop(a);
    EXPECT_EQ(be().voicesInUse(), 3);
}

// With no sound card at all, the backend still opens, plays silently, and lets one-shots end on time.
// Runs in a fresh process, since OpenAL picks its drivers once per process.
TEST(OpenAlNoDevice, FallsBackToASilentStandIn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            auto backend = audio::MakeOpenAlBackend();
            auto& be = static_cast<audio::OpenAlBackend&>(*backend);
            const audio::Voice v = be.Play("Button_OK", {});
            const bool playing = be.IsPlaying(v);
            for (int i = 0; i < 20; ++i) be.Update(1.0f / 60);
            const bool ended = !be.IsPlaying(v);
            bool logged = false;
            for (const auto& line : engine::log::Tail(8))
                logged |= line.find("no sound device") != std::string::npos;
            std::exit(be.silent() && playing && ended && logged ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
