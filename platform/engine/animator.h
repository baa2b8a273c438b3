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

}  // namespace engine
