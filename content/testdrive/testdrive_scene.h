#pragma once
// "TestDrive": a small street to look at the renderer with: the game's bus model (on the vehicle
// package's physics) on a two-lane road between shophouses, trees and street lamps, a bus stop with
// people, a barrier, the sky with a day/night switch and rain, and a HUD whose controls carry the
// driving HUD's names (content/hud/hud_names.h).

#include <array>

#include "platform/engine.h"
#include "platform/vehicle.h"

namespace content {

// Lights, winkers, door, wipers, strobes and horns of the test bus (the game's bus model), and its
// wheels as drawn.
class TestDriveBus : public engine::Component {
    BISKOTA_COMPONENT(TestDriveBus, engine::Component)
  public:
    static engine::StaticRef<TestDriveBus> Instance;
    static void Expose(engine::Exposer& e);

    vehicle::CarController* car = nullptr;
    engine::Animator* doorAnimator = nullptr;
    engine::Animator* wiperAnimator = nullptr;
    engine::GameObject* headlights = nullptr;  // beams and flares
    engine::Material* lampMaterial = nullptr;  // lamp lenses: lit by their texture offset
    engine::GameObject* winkerLeft = nullptr;  // blinking lamps
    engine::GameObject* winkerRight = nullptr;
    engine::GameObject* strobes = nullptr;
    engine::GameObject* wheelVisuals[4] = {};

    bool lightsOn = false;
    bool doorOpen = false;
    bool wipersOn = false;
    bool strobeOn = false;
    int winker = 0;  // 0 off, -1 left, 1 right, 2 hazard

    void ToggleDoor();
    void ToggleLight();
    void ToggleWiper();
    void ToggleSeinKiri();
    void ToggleSeinKanan();
    void ToggleHazard();
    void ToggleStrobo();
    void Klakson();
    void Parumba1();
    void Parumba2();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void ApplySignals();
    std::vector<engine::ParticleEmitter*> strobePoints_;  // first half on the left
};

// Day and night, and rain, for the street: the sky's "_Blend", ambient light, the sun, the street
// lamps and the rain emitter.
class TestDriveSky : public engine::Component {
    BISKOTA_COMPONENT(TestDriveSky, engine::Component)
  public:
    static void Expose(engine::Exposer& e);
    bool night = false;
    bool raining = false;
    float blend = 0;  // shown "_Blend", follows `night` over a few seconds
    engine::Material* sky = nullptr;
    engine::Light* sun = nullptr;
    engine::GameObject* lamps = nullptr;  // street lamp lights, shown at night
    engine::ParticleEmitter* rain = nullptr;
    engine::Material* lampGlow = nullptr;

    void SetNight(bool on);
    void SetRain(bool on);
    void ToggleNight() { SetNight(!night); }
    // Jumps to the current setting at once.
    void Snap();
    void Update() override;

  private:
    void Apply();
};

// The barrier at the end of the street: opens while the bus is near, closes behind it.
class TestDriveBarrier : public engine::Component {
    BISKOTA_COMPONENT(TestDriveBarrier, engine::Component)
  public:
    engine::Animator* animator = nullptr;
    float openDistance = 35;
    void Update() override;

  private:
    bool open_ = false;
};

// The HUD's read-outs and panels: speed, gear, engine, the door button at the stop, the option
// panel (pause at time scale 0.01), quality.
class TestDriveHud : public engine::Component {
    BISKOTA_COMPONENT(TestDriveHud, engine::Component)
  public:
    static void Expose(engine::Exposer& e);
    engine::Text* speedLabel = nullptr;
    engine::Text* gearLabel = nullptr;
    engine::Image* powerImage = nullptr;
    engine::Image* fuelBar = nullptr;
    engine::GameObject* doorButton = nullptr;
    engine::GameObject* optionPanel = nullptr;
    engine::Vec3 stopPosition{0};
    float stopRadius = 14;

    void TogglePause(bool paused);
    void OpenOptions() { TogglePause(true); }
    void Resume() { TogglePause(false); }
    void SetQuality(int level);
    void Update() override;
    void OnApplicationFocus(bool focused) override;
};

void BuildTestDriveScene(engine::World& world, engine::Scene& scene);

}  // namespace content
