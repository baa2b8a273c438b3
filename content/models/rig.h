#pragma once
// Animated parts of a model. A rig names the parts (joints) that its animator's states move and
// knows how each state poses them; the renderer applies the pose when it draws, so the scene
// objects' own transforms (and the game's logic) never change.
//
// Figure states: "Idle", "Walk", "Climb", "Sit", "Drive", "Wave", "Cheer", "Whistle"; the bool
// "boolWalk" shows the walk cycle over any standing state. Door: state "Door" opens from normalized
// time 0 to 1; with the float "speed" below 0 it runs backwards (closing). Wipers ("Wiper") sweep
// while the bool "BoolOn" is set. Barrier arms: state "Gate" runs forwards with the float
// "multiplier" at 1 and backwards (played from 1) with it at -1. Warning lamps alternate while the
// bool "boolBlink" is set. Winker lamps blink while their object is shown.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"

namespace models {

enum class RigKind { Figure, Door, Wiper, Barrier, Blink, WarningLamps };

// Joint order of a figure rig.
enum FigureJoint { kHips, kTorso, kHead, kArmL, kArmR, kLegL, kLegR, kShinL, kShinR, kFigureJoints };

using JointPose = engine::JointPose;

class Rig : public engine::AnimationRig {
    BISKOTA_COMPONENT(Rig, AnimationRig)
  public:
    RigKind kind = RigKind::Figure;
    std::vector<JointPose> rest;      // each joint's local pose at rest
    float openAngle = 90;             // door leaves, wiper sweep, barrier lift (degrees)
    float period = 1.2f;              // wiper stroke, blink or figure step, seconds
    bool forwardLowers = false;       // barrier: the "Gate" clip played forwards brings the arm down
    std::vector<std::string> states;  // the animator states this rig poses

    void AddJoint(engine::GameObject* joint);
    // Declares a state on the animator and remembers it here.
    void AddState(engine::Animator& anim, const std::string& name, float length, bool loop);
    bool HasState(std::string_view name) const;
    // The local pose of every joint for the animator's current states at game time `time`.
    void Evaluate(const engine::Animator& anim, float time, std::vector<JointPose>& out) const override;
    // How far the door or barrier is open (0 shut .. 1 open) for the animator's state.
    static float OpenAmount(const engine::Animator& anim);
    // How far a barrier arm is raised (0 down .. 1 up).
    float BarrierAmount(const engine::Animator& anim) const;
    // The events the rig's clip sends between game times t0 (excluded) and t1 (included), in
    // order: wipers "WiperUp" at the start of each stroke and "WiperDown" at its turn; winker
    // lamps "Winker1" as they light and "Winker2" as they go dark. Appends to `out`.
    void Events(const engine::Animator& anim, float t0, float t1, std::vector<std::string_view>& out) const;
};

}  // namespace models
