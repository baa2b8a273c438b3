#pragma once
// The driving scene's one-time lessons: a red traffic light, a bus stop, low fuel, a fuel station
// and reversing out of a dead end. Each runs at most once per driving scene; nothing is saved. The
// three that end with a brake press lift the brake button (and for reversing the gear lever) above
// the dimmed overlay until it is pressed.

#include "platform/engine.h"

class TutorialManager : public engine::Component {
    BISKOTA_COMPONENT(TutorialManager, engine::Component)
  public:
    static inline engine::StaticRef<TutorialManager> Instance;

    // --- Scene data ---------------------------------------------------------------------------------
    engine::SceneEvent OnTrafficLamp{"TutorialManager.OnTrafficLamp"};
    engine::SceneEvent OnTrafficLampFinish{"TutorialManager.OnTrafficLampFinish"};
    engine::SceneEvent OnHalte{"TutorialManager.OnHalte"};
    engine::SceneEvent OnHalteFinish{"TutorialManager.OnHalteFinish"};
    engine::SceneEvent OnBensin{"TutorialManager.OnBensin"};
    engine::SceneEvent OnSPBU{"TutorialManager.OnSPBU"};
    engine::SceneEvent OnDeadEnd{"TutorialManager.OnDeadEnd"};
    engine::SceneEvent OnDeadEndFinish{"TutorialManager.OnDeadEndFinish"};
    bool trafficTut = false, halteTut = false, bensinTut = false, spbuTut = false, mundurTut = false;
    engine::Button* brakeBtn = nullptr;
    engine::GameObject* gearScroll = nullptr;  // the gear lever; its parent is what gets lifted
    engine::GameObject* tutGO = nullptr;       // the overlay; its children are drawn above the dimming

    void Awake() override { Instance = this; }

    void TrafficLampTutorial();
    void HalteTutorial();
    void BensinTutorial();
    void SPBUTutorial();
    void MundurTutorial();
    void FinishMundurTutorial();

    static void Expose(engine::Exposer& e);

  private:
    void FinishTrafficLampTutorial();
    void FinishHalteTutorial();
    // Lifts the brake (and the gear lever's parent) above the overlay and makes the brake finish it.
    void Lift(bool withGear, void (TutorialManager::*finish)());
    void PutBack(bool withGear);
    void DropBrakeListeners();
    // Moves a control under the overlay keeping its place on the screen, and back where it was.
    void LiftOne(engine::GameObject* o);
    void PutBackOne(engine::GameObject* o);

    struct Lifted {
        engine::GameObject* obj = nullptr;
        engine::GameObject* parent = nullptr;
        int sibling = 0;
        engine::Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, position{0}, size{0};
    };
    std::vector<engine::ListenerId> brakeListeners_;
    std::vector<Lifted> lifted_;
};
