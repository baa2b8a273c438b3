#pragma once
// Animation controllers: named states on layers, bool / int / float parameters, and playing a state
// from a normalized time. The renderer shows the current state of each layer.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

class Animator : public Component {
    BISKOTA_COMPONENT(Animator, Component)
  public:
    struct StateInfo {
        std::string name;
        float normalizedTime = 0;  // 0..1 per loop; grows past 1 when not looping
        float length = 1;          // seconds
        bool loop = true;
    };

    // Declares a state and its length; unknown states played get length 1.
    void AddState(const std::string& name, float length, bool loop = true);
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    const StateInfo& GetCurrentState(int layer = 0) const;
    bool IsInState(const std::string& state, int layer = 0) const;

    void SetBool(const std::string& n, bool v) { bools_[n] = v; }
    bool GetBool(const std::string& n) const;
    void SetInteger(const std::string& n, int v) { ints_[n] = v; }
    int GetInteger(const std::string& n) const;
    void SetFloat(const std::string& n, float v) { floats_[n] = v; }
    float GetFloat(const std::string& n) const;
    void SetTrigger(const std::string& n) { bools_[n] = true; }
    void ResetTrigger(const std::string& n) { bools_[n] = false; }

    float speed = 1;
    void Update() override;

  private:
    std::map<std::string, std::pair<float, bool>> lengths_;
    std::vector<StateInfo> layers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
};

// One joint's local pose as a rig's state puts it.
struct JointPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float scale = 1;  // 0 hides the joint and what hangs below it
};

// Animated parts of a model: the objects (joints) that the animator on the rig's object moves, and
// how each of its states poses them. The renderer puts the poses in place when it draws, so the
// joints' own transforms (and the game's logic) never change.
class AnimationRig : public Component {
    BISKOTA_COMPONENT(AnimationRig, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Rig;
    std::vector<Ref<GameObject>> joints;
    // The local pose of every joint for the animator's current states at game time `time`.
    virtual void Evaluate(const Animator& anim, float time, std::vector<JointPose>& out) const;
    // The animator on the rig's object, or null.
    const Animator* animator() const;

  private:
    mutable Ref<Animator> animator_;
};

}  // namespace engine
