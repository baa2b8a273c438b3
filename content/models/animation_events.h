#pragma once
// The events that the models' animations send at their key moments, delivered to the components on
// the animated object: the wiper and winker rigs' events as messages by name ("WiperUp",
// "WiperDown", "Winker1", "Winker2"), and the strobe patterns' cues as calls on the strobe light
// controller.

#include <string_view>
#include <vector>

#include "content/models/strobe_patterns.h"
#include "platform/engine.h"

class StrobeLightController;

namespace models {

class Rig;

// On an object with a Rig and its Animator: each frame, sends the rig's events since the last
// frame to the object.
class RigEventSender : public engine::Component {
    BISKOTA_COMPONENT(RigEventSender, engine::Component)
  public:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    Rig* rig_ = nullptr;
    engine::Animator* anim_ = nullptr;
    float last_ = 0;
    std::vector<std::string_view> events_;
};

// On the strobe rig: plays the cues of the animator's strobe variation ("intVariation", while in
// its state "Strobe") on the strobe light controller.
class StrobeCuePlayer : public engine::Component {
    BISKOTA_COMPONENT(StrobeCuePlayer, engine::Component)
  public:
    StrobeLightController* controller = nullptr;  // on the same object when not set
    engine::Animator* anim = nullptr;             // on the same object when not set

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Apply(const StrobeCue& cue);
    float clock_ = 0;
    std::vector<StrobeCue> cues_;
};

}  // namespace models
