/*
 * Runs the live behaviour of the street. A bus signal switch flips its flag and then calls one
 * shared routine that writes the flags out to lamps, wipers and strobes, so the flags hold the
 * state and the scene objects follow. The sky moves a blend value towards day or night each frame
 * and derives light, fog and lamps from it. The barrier and the HUD poll the bus through its
 * static Instance, which Awake sets, and do nothing while there is none.
 */
#include <algorithm>
#include <cmath>

#include "content/models/textures.h"
#include "content/testdrive/testdrive_scene.h"
#include "platform/audio.h"

namespace content {

engine::StaticRef<TestDriveBus> TestDriveBus::Instance;

void TestDriveBus::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("lightsOn", &TestDriveBus::lightsOn, false);
    e.Field("doorOpen", &TestDriveBus::doorOpen, false);
    e.Field("wipersOn", &TestDriveBus::wipersOn, false);
    e.Field("strobeOn", &TestDriveBus::strobeOn, false);
    e.Field("winker", &TestDriveBus::winker, false);
    e.Op("ToggleDoor", &TestDriveBus::ToggleDoor);
    e.Op("ToggleLight", &TestDriveBus::ToggleLight);
    e.Op("ToggleWiper", &TestDriveBus::ToggleWiper);
    e.Op("ToggleSeinKiri", &TestDriveBus::ToggleSeinKiri);
    e.Op("ToggleSeinKanan", &TestDriveBus::ToggleSeinKanan);
    e.Op("ToggleHazard", &TestDriveBus::ToggleHazard);
    e.Op("ToggleStrobo", &TestDriveBus::ToggleStrobo);
    e.Op("Klakson", &TestDriveBus::Klakson);
    e.Op("Parumba1", &TestDriveBus::Parumba1);
    e.Op("Parumba2", &TestDriveBus::Parumba2);
}

void TestDriveBus::Awake() {
    Instance = this;
}

void TestDriveBus::Start() {
    // BuildBus fills in the pointers after adding the component, so the first push to the model
    // waits until Start.
    ApplySignals();
}

void TestDriveBus::ToggleDoor() {
    if (!doorAnimator) return;
    // The limit holds for opening alone: at speed 5 a closed door stays shut, while an open one
    // can still be closed.
    if (!doorOpen && car && car->speed > 3) return;  // only at rest
    doorOpen = !doorOpen;
    // The door state runs forwards to open and backwards (from its end) to close.
    doorAnimator->SetFloat("speed", doorOpen ? 1.0f : -1.0f);
    doorAnimator->Play("Door", 0, doorOpen ? 0.0f : 1.0f);
    // Driving is locked while the door is open. Code that closes the door by another route must
    // give control back as well, or the bus cannot be driven.
    if (car) car->canControl = !doorOpen;
    if (auto* cam = vehicle::VehicleCamera::Instance.get())
        cam->SwitchCamera(doorOpen ? vehicle::VehicleCamera::Door : vehicle::VehicleCamera::Behind);
    audio::Play("Bus_Door");
}

void TestDriveBus::ToggleLight() {
    lightsOn = !lightsOn;
    ApplySignals();
}

void TestDriveBus::ToggleWiper() {
    wipersOn = !wipersOn;
    ApplySignals();
}

void TestDriveBus::ToggleSeinKiri() {
    // One number holds all the winker states, so left, right and hazard exclude each other. From
    // hazard (2) the first press gives left (-1) and the second gives off (0).
    winker = winker == -1 ? 0 : -1;
    ApplySignals();
}

void TestDriveBus::ToggleSeinKanan() {
    winker = winker == 1 ? 0 : 1;
    ApplySignals();
}

void TestDriveBus::ToggleHazard() {
    winker = winker == 2 ? 0 : 2;
    ApplySignals();
}

void TestDriveBus::ToggleStrobo() {
    strobeOn = !strobeOn;
    ApplySignals();
}

void TestDriveBus::Klakson() {
    audio::StopCategory("Klakson");
    audio::Play("Klakson-1");
}

void TestDriveBus::Parumba1() {
    // Both tunes share this category, so starting one cuts off the other, and a repeated press
    // starts over instead of overlapping.
    audio::StopCategory("Parumba");
    audio::Play("Parumba-1");
}

void TestDriveBus::Parumba2() {
    audio::StopCategory("Parumba");
    audio::Play("Parumba-2");
}

// Writes each output afresh from the flags and skips missing parts, so it can be called after any
// change and as often as needed.
void TestDriveBus::ApplySignals() {
    if (headlights) headlights->SetActive(lightsOn);
    if (lampMaterial) lampMaterial->textureOffset = lightsOn ? models::kLampLitOffset : engine::Vec2(0);
    if (winkerLeft) winkerLeft->SetActive(winker == -1 || winker == 2);
    if (winkerRight) winkerRight->SetActive(winker == 1 || winker == 2);
    if (strobes) {
        strobes->SetActive(strobeOn);
        for (auto* e : strobes->GetComponentsInChildren<engine::ParticleEmitter>()) e->emitting = strobeOn;
    }
    if (wiperAnimator) wiperAnimator->SetBool("BoolOn", wipersOn);
}

void TestDriveBus::Update() {
    // The strobe bar's two sides take turns.
    if (!strobeOn || !strobes) return;
    const bool leftPhase = std::fmod(world().time(), 0.5f) < 0.25f;
    for (std::size_t i = 0; i < strobePoints_.size(); ++i)
        strobePoints_[i]->emitting = (i < strobePoints_.size() / 2) == leftPhase;
}

void TestDriveBus::LateUpdate() {
    // Wheels as drawn follow the wheel physics.
    if (!car) return;
    // The second limit protects the four-slot wheelVisuals array if the car has more wheels.
    for (std::size_t i = 0; i < car->wheels.size() && i < 4; ++i) {
        if (!wheelVisuals[i]) continue;
        engine::Vec3 p;
        engine::Quat q;
        car->wheels[i]->GetWorldPose(p, q);
        // The physics pose is in world space, so it is set as such; writing it as a local pose
        // would apply the bus's own transform a second time.
        wheelVisuals[i]->SetPositionAndRotation(p, q);
    }
}

void TestDriveSky::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("night", &TestDriveSky::night, false);
    e.Field("raining", &TestDriveSky::raining, false);
    e.Op("SetNight", &TestDriveSky::SetNight);
    e.Op("SetRain", &TestDriveSky::SetRain);
    e.Op("ToggleNight", &TestDriveSky::ToggleNight);
    e.Op("Snap", &TestDriveSky::Snap);
}

void TestDriveSky::SetNight(bool on) {
    // This sets the target alone: Update fades towards it, and Snap jumps there.
    night = on;
}

void TestDriveSky::SetRain(bool on) {
    raining = on;
    // The emitter switches at once, while fog, sky tint and sun follow at the next Apply.
    if (rain) rain->emitting = on;
}

void TestDriveSky::Snap() {
    blend = night ? 1.0f : 0.0f;
    Apply();
}

void TestDriveSky::Update() {
    const float target = night ? 1.0f : 0.0f;
    // A full fade takes three seconds of world time. The min and max below stop at the target:
    // from 0.95 a step of 0.1 lands on 1, not 1.05.
    const float step = world().deltaTime() / 3.0f;
    blend = blend < target ? std::min(target, blend + step) : std::max(target, blend - step);
    Apply();
    if (rain) {
        // Rain falls round the camera.
        if (auto* cam = world().FindObjectOfType<engine::Camera>())
            rain->go().SetPosition(cam->go().position() + engine::Vec3(0, 8, 0));
    }
}

void TestDriveSky::Apply() {
    if (sky) sky->SetFloat("_Blend", blend);
    auto& rs = world().renderSettings();
    const engine::Color day{0.78f, 0.8f, 0.86f, 1}, dark{0.16f, 0.18f, 0.28f, 1};
    rs.ambientLight = day + (dark - day) * blend;
    rs.fogColor = engine::Color(0.72f, 0.78f, 0.85f, 1) * (1 - blend * 0.8f);
    // Scaling the colour above scaled its fourth component too, so that is put back to 1.
    rs.fogColor.w = 1;
    rs.fogDensity = raining ? 0.012f : 0.0045f;
    // Rain greys the sky and dims the sun.
    if (sky) sky->color = raining ? engine::Color(0.72f, 0.75f, 0.8f, 1) : engine::Color(1);
    // Ambient light is assigned afresh above on each call, so this factor does not build up from
    // frame to frame.
    if (raining) rs.ambientLight *= 0.85f;
    // A quarter of the way into night, in rain, this gives 0.75 * 0.45 = 0.3375.
    if (sun) sun->intensity = (1.0f - blend) * (raining ? 0.45f : 1.0f);
    // The lamps switch halfway through the fade, about 1.5 s after night is chosen in full day.
    const bool lampsOn = blend > 0.5f;
    if (lamps && lamps->activeSelf() != lampsOn) lamps->SetActive(lampsOn);
    if (lampGlow) lampGlow->SetFloat("_Emission", lampsOn ? 1.0f : 0.0f);
}

void TestDriveBarrier::Update() {
    if (!animator || !TestDriveBus::Instance) return;
    // The distance is between origins, sideways offset included: with the bus in its lane 5.65 m
    // from the post, the arm starts up about 34.5 m before the gate.
    const float d = glm::length(TestDriveBus::Instance->go().position() - go().position());
    const bool want = d < openDistance;
    // Acts on a change alone; calling Play every frame would keep restarting the clip.
    if (want == open_) return;
    open_ = want;
    // The gate clip runs forwards to raise the arm and backwards (from its end) to lower it.
    animator->SetFloat("multiplier", open_ ? 1.0f : -1.0f);
    animator->Play("Gate", 0, open_ ? 0.0f : 1.0f);
}

void TestDriveHud::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("TogglePause", &TestDriveHud::TogglePause);
    e.Op("OpenOptions", &TestDriveHud::OpenOptions);
    e.Op("Resume", &TestDriveHud::Resume);
    e.Op("SetQuality", &TestDriveHud::SetQuality);
}

void TestDriveHud::TogglePause(bool paused) {
    // Time slows to a hundredth instead of stopping, so one real minute moves the world by 0.6 s.
    // The argument is the wanted state, not a flip, so repeated calls do no harm.
    world().SetTimeScale(paused ? 0.01f : 1.0f);
    if (optionPanel) optionPanel->SetActive(paused);
}

void TestDriveHud::SetQuality(int level) {
    world().renderSettings().qualityLevel = std::clamp(level, 0, 2);
}

void TestDriveHud::OnApplicationFocus(bool focused) {
    // Losing focus pauses and opens the options; coming back leaves the game paused.
    if (!focused) TogglePause(true);
}

void TestDriveHud::Update() {
    auto* bus = TestDriveBus::Instance.get();
    if (!bus || !bus->car) return;
    const vehicle::CarController& car = *bus->car;
    if (speedLabel) {
        char buf[32];
        // Rounds to the nearest whole number, so 49.6 reads 50, where a bare cast would show 49.
        std::snprintf(buf, sizeof buf, "%d km/h", static_cast<int>(std::lround(car.speed)));
        if (speedLabel->text != buf) speedLabel->text = buf;
    }
    if (gearLabel) {
        const char* g = car.direction < 0 ? "R" : "D";
        if (gearLabel->text != g) gearLabel->text = g;
    }
    if (powerImage) powerImage->sprite = car.engineRunning ? "hud_engine_running" : "hud_engine_stopped";
    if (doorButton) {
        const bool atStop = glm::length(bus->go().position() - stopPosition) < stopRadius && car.speed < 2;
        // An open door keeps its button on screen wherever the bus is. Without that the driver
        // could be left with locked controls and no way to close it.
        const bool show = atStop || bus->doorOpen;
        if (doorButton->activeSelf() != show) doorButton->SetActive(show);
        if (auto* img = doorButton->GetComponent<engine::Image>())
            img->sprite = bus->doorOpen ? "hud_door_close" : "hud_door_open";
    }
}

}  // namespace content
