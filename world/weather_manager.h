#pragma once
// The clock of a driving scene with weather on top: at the highest graphics quality the sky clouds
// over from time to time, rain falls round the player's bus with thunder, and the sky clears again.
// The day/night transition stands still while it rains.

#include <memory>

#include "platform/engine.h"
#include "world/sky_manager.h"

class ParticleController;

class WeatherManager : public SkyManager {
    BISKOTA_COMPONENT(WeatherManager, SkyManager)
  public:
    // Cloudy or raining: from the start of clouding to the end of the rain. Process-wide.
    static inline engine::StaticValue<bool> IsRaining{false};
    // The rain starts falling; the sky is clear again.
    static inline engine::StaticEvent<> OnRaining{"WeatherManager.OnRaining"};
    static inline engine::StaticEvent<> OnSunny{"WeatherManager.OnSunny"};

    // Where the rain effect hangs under the player's vehicle.
    static constexpr engine::Vec3 kRainOffset{0, 10, 5.5f};

    // --- Scene data and state ------------------------------------------------------------------------
    engine::Light* sceneLighting = nullptr;  // at intensity 0 from clouding until the sky clears
    float defaultSceneLightingIntensity = 0;
    float cloudyTransitionSpeed = 0.1f;
    float rainDuration = 0;
    int rainDurationMin = 30;
    int rainDurationMax = 60;
    int sunnyTransitionDuration = 20;  // configuration value; nothing reads it
    float transitionSpeed = 1;
    engine::Color lastAmbient{0, 0, 0, 0};
    engine::Color lastSpriteColor{0, 0, 0, 0};
    engine::Color rainAmbientColor{0.2f, 0.2f, 0.2f, 1};
    const engine::Prefab* rainTemplate = nullptr;  // the rain effect the pool clones
    engine::Ref<ParticleController> rain;          // the effect handed out by the pool
    engine::GameObject* rainWindow = nullptr;      // shown while it rains
    float weatherBlend = 0;
    float cloud = 0;                   // the sky's rain clouds ("_Cloud"), 0 clear .. 1 overcast
    bool canRain = false;              // quality level 2
    engine::Animator* anim = nullptr;  // plays "Thunder"; the one on the same object

    void QualityCheck(int q);
    void ToggleWeather();
    void SetCloudy();
    void SetRainy();
    void Raining();
    void SetSunny();
    void SetThunder();
    void SetTransition() override;

    // Starts the rain at once (clouds, rain effect, sound), at any quality: for screenshots and the
    // console. The rain then runs its course as usual.
    void SetRainNow();
    // Ends the weather at once, clouds and all (the rain effect still fades out).
    void SetClearNow();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Expose(engine::Exposer& e);

  private:
    void ClearingStep(float f);
    void WriteCloud(float c);
};
