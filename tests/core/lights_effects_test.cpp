// The bus's strobe points, winker and wiper sounds, the exhaust smoke, the dummy wheel and the
// sound helpers.
#include <memory>

#include "core/audio_helpers.h"
#include "core/audio_source.h"
#include "core/copy_wheel.h"
#include "core/easy_save_manager.h"
#include "core/line_render_smoke.h"
#include "core/signal_sounds.h"
#include "core/strobe_light_controller.h"
#include "hud/ui_manager.h"
#include "platform/audio.h"
#include "platform/vehicle.h"
#include "testkit/testkit.h"
#include "world/audio_behaviour.h"

namespace {

// Shared rig for the effect tests: a recording audio backend stands in for real output, and
// helpers build a strobe and turn its state into short strings.
class EffectsTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto rec = std::make_unique<audio::RecordingBackend>();
        // The backend is handed over to the audio module, so this pointer is borrowed and serves
        // only to read what was played.
        sounds = rec.get();
        audio::Install(std::move(rec));
    }
    int Played(std::string_view item) const {
        int n = 0;
        for (auto& p : sounds->played) n += p.item == item;
        return n;
    }
    // A strobe rig with `n` points, red on the left, blue on the right.
    StrobeLightController* MakeStrobe(int n) {
        auto* rig = world().CreateObject("Strobo");
        // Kept inactive until the points are filled in, because the controller builds its
        // particles from decalData when it starts.
        rig->SetActive(false);
        world().CreateObject("StrobeParticles", rig);
        auto* s = rig->AddComponent<StrobeLightController>();
        // Integer division gives the left half the smaller share: with seven points, indices 0 to
        // 2 are red and 3 to 6 blue. Points stand 0.3 apart starting at x = 0, which the mirror
        // test relies on.
        for (int i = 0; i < n; ++i)
            s->decalData.emplace_back(engine::Vec3(0.3f * static_cast<float>(i), 0, 0), 0.2f,
                                      i < n / 2 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 1));
        rig->SetActive(true);
        return s;
    }
    // Draws one character per particle, '*' when its alpha is above zero and '.' when dark, so a
    // failure shows the pattern at a glance.
    static std::string Lit(const StrobeLightController& s) {
        std::string out;
        for (auto* p : s.particles) out += p->color.w > 0 ? '*' : '.';
        return out;
    }
    audio::RecordingBackend* sounds = nullptr;
};

// Showing and hiding are not symmetrical: showing a side touches only its own half, while hiding
// any side darkens every point and switches the display object off.
TEST_F(EffectsTest, StrobeSidesLightTheirHalfAndAnyHideDarkensAll) {
    auto* s = MakeStrobe(6);
    ASSERT_EQ(s->maxDecal, 6);
    ASSERT_EQ(s->particles.size(), 6u);
    EXPECT_EQ(Lit(*s), "......");
    struct Case {
        eStrobeSide side;
        const char* lit;
    };
    for (const Case& c : {Case{eStrobeSide::LEFT, "***..."}, Case{eStrobeSide::RIGHT, "...***"},
                          Case{eStrobeSide::ALL, "******"}}) {
        // Without this the sides would add up, since the right-hand case would still show the left
        // half lit before it.
        s->HideAllParticle();
        s->DisplayParticle(c.side);
        EXPECT_EQ(Lit(*s), c.lit) << static_cast<int>(c.side);
        EXPECT_TRUE(s->display->activeSelf());
    }
    // The other side keeps what it last received.
    s->DisplayParticle(eStrobeSide::LEFT);
    EXPECT_EQ(Lit(*s), "******");
    s->HideParticle(eStrobeSide::LEFT);
    EXPECT_EQ(Lit(*s), "......") << "the right-hand points go dark too";
    EXPECT_FALSE(s->display->activeSelf());

    auto* odd = MakeStrobe(7);
    odd->DisplayParticle(eStrobeSide::LEFT);
    EXPECT_EQ(Lit(*odd), "***....") << "seven points: three on the left";
}

TEST_F(EffectsTest, NewStrobeColoursShowAtTheNextDisplay) {
    auto* s = MakeStrobe(4);
    // With the same green at both ends, any random pick from the gradient gives green, so the
    // result can be checked exactly.
    s->colorGradient.keys = {{0.0f, {0, 1, 0, 1}}, {1.0f, {0, 1, 0, 1}}};  // all green
    s->DisplayParticle(eStrobeSide::ALL);
    s->UniformRandomColor();
    // Picking colours changes the stored data only. The particles keep their old colour until
    // DisplayParticle copies it over, so a caller must display again to see the change.
    EXPECT_EQ(s->particles[0]->color, engine::Color(1, 0, 0, 1)) << "not before the next display";
    s->DisplayParticle(eStrobeSide::ALL);
    for (auto* p : s->particles) EXPECT_EQ(p->color, engine::Color(0, 1, 0, 1));

    // From black to white, different picks give different greys, which separates one draw per
    // point from one draw for all. Halfway, the gradient blends evenly to 0.5.
    s->colorGradient.keys = {{0.0f, {0, 0, 0, 1}}, {1.0f, {1, 1, 1, 1}}};
    s->RandomColor();
    EXPECT_NE(s->decalData[0].color, s->decalData[1].color) << "a colour drawn per point";
    EXPECT_EQ(s->colorGradient.Evaluate(0.5f), engine::Color(0.5f, 0.5f, 0.5f, 1));

    // Mirroring appends a copy with x negated, in reverse order: x values 0, 0.3, 0.6, 0.9 are
    // followed by -0.9, -0.6, -0.3, -0, doubling four points to eight.
    s->Mirror();
    ASSERT_EQ(s->decalData.size(), 8u);
    EXPECT_FLOAT_EQ(s->decalData[4].position.x, -0.9f) << "the last point first";
    EXPECT_EQ(s->decalData[7].position.x, -0.0f);
}

// The same four sounds are triggered in three camera views. Wiper sounds are heard only in the cab
// view, so once each, while winkers are heard in all three.
TEST_F(EffectsTest, WipersAreHeardOnlyFromTheCabWinkersEverywhere) {
    auto* camObj = world().CreateObject("Camera");
    camObj->AddComponent<engine::Camera>();
    auto* cam = camObj->AddComponent<vehicle::VehicleCamera>();
    auto* bus = world().CreateObject("Bus");
    auto* wiper = bus->AddComponent<WiperSound>();
    auto* sein = bus->AddComponent<SeinSound>();
    for (int view :
         {vehicle::VehicleCamera::Behind, vehicle::VehicleCamera::Orbit, vehicle::VehicleCamera::Cab}) {
        cam->SwitchCamera(view);
        // The wiper is reached by message name, so renaming its handler would silence it without a
        // compile error.
        bus->SendMessage("WiperUp");
        bus->SendMessage("WiperDown");
        sein->Winker1();
        sein->Winker2();
    }
    EXPECT_EQ(Played("Wiper_Up"), 1);
    EXPECT_EQ(Played("Wiper_Down"), 1);
    EXPECT_EQ(Played("Winker_1"), 3);
    EXPECT_EQ(Played("Winker_2"), 3);
    (void)wiper;
}

TEST_F(EffectsTest, TheSmokeTrailGrowsToTenPointsThatRise) {
    auto* pipe = world().CreateObject("Exhaust");
    auto* line = pipe->AddComponent<engine::LineRenderer>();
    auto* smoke = pipe->AddComponent<LineRenderSmoke>();
    world().Step(0.01f);
    EXPECT_EQ(smoke->currentNumberOfPoints, 2);
    EXPECT_EQ(line->points.size(), 2u);
    world().Advance(0.25f, 0.01f);
    EXPECT_EQ(smoke->currentNumberOfPoints, 3);
    world().Advance(1.8f, 0.01f);
    EXPECT_EQ(smoke->currentNumberOfPoints, 10);
    EXPECT_TRUE(smoke->allPointsAdded);
    world().Advance(3, 0.01f);
    EXPECT_EQ(smoke->currentNumberOfPoints, 10);
    EXPECT_EQ(line->points.size(), 10u);
    // Each point's upward part lies between 0.25 and 0.45, with a little slack for float rounding.
    // It is never zero or negative, so no point sinks.
    for (const engine::Vec3& d : smoke->directions) {
        EXPECT_GE(d.y, 0.25f - 1e-5f);
        EXPECT_LE(d.y, 0.45f + 1e-5f);
    }
    // Born at the pipe, the points rise away from it.
    EXPECT_EQ(line->points[0], pipe->position());
    // Point 0 stays at the pipe, and points further along the line have risen higher.
    EXPECT_GT(line->points[9].y, line->points[1].y);
}

// Only height and rotation about x are copied. The dummy keeps its own z of 1.6 although the wheel
// is at 3, and its yaw stays 0 although the wheel is turned by 10.
TEST_F(EffectsTest, ADummyWheelTakesTheWheelsHeightAndRoll) {
    auto* wheel = world().CreateObject("Wheel");
    wheel->localPosition = {1, 0.6f, 3};
    wheel->SetLocalEulerAngles({30, 10, 0});
    auto* dummy = world().CreateObject("Dummy");
    dummy->localPosition = {1, 0.5f, 1.6f};
    dummy->AddComponent<CopyWheel>()->wheel = wheel;
    world().Step(1.0f / 60);
    EXPECT_FLOAT_EQ(dummy->position().y, 0.6f);
    EXPECT_FLOAT_EQ(dummy->position().z, 1.6f);
    const engine::Vec3 e = dummy->localEulerAngles();
    EXPECT_NEAR(e.x, wheel->localEulerAngles().x, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
}

TEST_F(EffectsTest, AudioBehavioursFollowTheSoundSetting) {
    // The source and its clip are in place before the object is activated, so the behaviour finds
    // them when it starts.
    auto make = [&](const char* name) {
        auto* o = world().CreateObject(name);
        o->SetActive(false);
        auto* src = o->AddComponent<AudioSource>();
        src->clip = "Rain";
        o->AddComponent<AudioBehaviour>();
        o->SetActive(true);
        return src;
    };
    AudioSource* a = make("A");
    AudioSource* b = make("B");
    world().Step(1.0f / 60);
    EXPECT_EQ(a->volume, 1);
    // Raising the event changes sources that are already running but saves nothing. That is why
    // the setting is saved separately before the late source is made: it missed the event and can
    // only learn of the mute from the store.
    UIManager::OnMute.Raise(true);
    EXPECT_EQ(a->volume, 0);
    EXPECT_EQ(b->volume, 0);
    EasySaveManager::Mute(true);
    AudioSource* late = make("Late");
    world().Step(1.0f / 60);
    EXPECT_EQ(late->volume, 0) << "the saved setting at its first frame";
    UIManager::OnMute.Raise(false);
    EXPECT_EQ(a->volume, 1);
    // The late source also hears the event, so the saved value decides only its starting volume.
    EXPECT_EQ(late->volume, 1);
}

// The first manager becomes the instance and moves to the persistent scene, where scene changes do
// not remove it. The duplicate is gone after one step.
TEST_F(EffectsTest, OneAudioManagerForTheWholeRunAndSoundsOnStart) {
    auto* first = world().CreateObject("AudioManager")->AddComponent<AudioManager>();
    auto* second = world().CreateObject("AudioManager")->AddComponent<AudioManager>();
    world().Step(1.0f / 60);
    EXPECT_EQ(AudioManager::_Instance.get(), first);
    EXPECT_EQ(world().FindObjectsOfType<AudioManager>().size(), 1u) << "the second copy destroyed itself";
    EXPECT_EQ(first->go().scene(), world().persistentScene());
    (void)second;
    AudioManager::_Instance->Play("Button_OK");
    EXPECT_EQ(Played("Button_OK"), 1);

    world().CreateObject("Silent")->AddComponent<PlaySoundOnStart>();
    auto* loud = world().CreateObject("Loud");
    // The id is set before the next step because the sound plays when the component starts. The
    // silent object keeps its empty id and must add nothing, so the count rises by one.
    loud->AddComponent<PlaySoundOnStart>()->audioID = "Spok2";
    const auto before = sounds->played.size();
    world().Step(1.0f / 60);
    ASSERT_EQ(sounds->played.size(), before + 1) << "an empty id plays nothing";
    EXPECT_EQ(sounds->played.back().item, "Spok2");
    // The sound is attached to the object that started it, not played without a source.
    EXPECT_EQ(sounds->played.back().opts.attachTo, loud);
}

}  // namespace
