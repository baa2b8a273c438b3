#pragma once
// Animated parts of a model. A rig names the parts (joints) that its animator's states move and
// knows how each state poses them; the renderer applies the pose when it draws, so the scene
// objects' own transforms (and the game's logic) never change.
//
// Figure states: "Idle", "Walk", "Climb", "Sit", "Drive", "Wave", "Cheer", "Whistle"; the bool
// "boolWalk" shows the walk cycle over any standing state. Door: state "Door" opens from normalized
// time 0 to 1; with the float "speed" below 0 it runs backwards (closing). Wipers sweep while the
// bool "BoolOn" is set. Barrier arms: states "Open" and "Close" (also "Opened", "Closed").

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/component.h"

namespace models {

enum class RigKind { Figure, Door, Wiper, Barrier, Blink };

// Joint order of a figure rig.
enum FigureJoint { kHips, kTorso, kHead, kArmL, kArmR, kLegL, kLegR, kShinL, kShinR, kFigureJoints };

struct JointPose {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
    float scale = 1;  // 0 hides the joint and what hangs below it
};

class Rig : public engine::Component {
    BISKOTA_COMPONENT(Rig, Component)
public:
    RigKind kind = RigKind::Figure;
    std::vector<engine::Ref<engine::GameObject>> joints;
    std::vector<JointPose> rest;  // each joint's local pose at rest
    float openAngle = 90;         // door leaves, wiper sweep, barrier lift (degrees)
    float period = 1.2f;          // wiper stroke or figure step, seconds

    void AddJoint(engine::GameObject* joint);
    // The local pose of every joint for the animator's current states at game time `time`.
    void Evaluate(const engine::Animator& anim, float time, std::vector<JointPose>& out) const;
    // How far the door or barrier is open (0 shut .. 1 open) for the animator's state.
    static float OpenAmount(const engine::Animator& anim);
    static float BarrierAmount(const engine::Animator& anim);
};

}  // namespace models
