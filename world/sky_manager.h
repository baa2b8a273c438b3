#pragma once
// The day/night clock of a driving scene: the sky material blends from its day look to its night
// look, and the ambient light and a shared sprite material follow. Its phases are announced through
// static events (the street lamps and the bus's lamps listen).

#include <memory>

#include "platform/engine.h"

enum class eDAY_STATE : std::int32_t { DAY = 0, NIGHT = 1, NONE = 2 };

class SkyManager : public engine::Component {
    BISKOTA_COMPONENT(SkyManager, engine::Component)
  public:
    using OnDayChangedEventListener = engine::Handler<>;

    static inline engine::StaticRef<SkyManager> Instance;
    // Day begins, night begins, a transition is almost finished.
    static inline engine::StaticEvent<> OnDay{"SkyManager.OnDay"};
    static inline engine::StaticEvent<> OnNight{"SkyManager.OnNight"};
    static inline engine::StaticEvent<> OnAlmost{"SkyManager.OnAlmost"};

    // --- Scene data and state ------------------------------------------------------------------------
    std::shared_ptr<engine::Material> sky;  // the scene's sky material, taken at creation ("_Blend")
    float blend = 0;                        // 0 day look .. 1 night look
    bool dayNightCycle = false;
    bool isCalculate = false;  // clouding in progress (the weather's)
    bool almostFinish = false;
    engine::Color nightAmbientColor{0.41f, 0.41f, 0.41f, 1};
    engine::Color defaultAmbientColor{1, 1, 1, 1};
    float refreshRate = 1;
    float dayDuration = 60;
    float nightDuration = 60;
    float transitionDuration = 120;
    eDAY_STATE timeState = eDAY_STATE::DAY;
    engine::Color targetAmbient{0, 0, 0, 0};
    engine::Color targetSpriteColor{0, 0, 0, 0};
    float transitionMultiplier = 1;
    float waitDuration = 1;
    float targetBlend = 1;
    std::shared_ptr<engine::Material> spriteMat;
    engine::Color spriteNightColor{0.2f, 0.2f, 0.2f, 1};
    engine::Color defaultSpriteColor{1, 1, 1, 1};

    // NONE when no clock exists.
    static eDAY_STATE TimeState();

    void SetDay();
    void SetNight();
    void StartTransition();
    virtual void SetTransition();
    void FinishTransition();
    void SetAlmost();

    // Puts the clock at a point of its cycle at once, for screenshots and the console: 0 noon (day
    // waiting), 1 night (night waiting), between them dusk at that blend with the steps running (the
    // ambient light and sprite colour part way, the lamps' "almost" event raised past 0.7).
    void SetTimeOfDay(float dusk);
    // True once the first frame ran (the clock has set its day).
    bool clockStarted() const { return clockStarted_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);

  protected:
    // The scene's ambient light.
    engine::Color& Ambient();
    void WriteBlend(float b);
    // One step's factor for the ambient light and the sprite colour.
    float ColorStep() const { return refreshRate * 2.5f / transitionDuration; }

  private:
    bool clockStarted_ = false;
};
