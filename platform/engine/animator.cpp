/*
 * Tracks which named state each layer plays and how far it has run, without moving any joints
 * itself. AddState registers a length and a loop flag, Play copies them into a layer, and Update
 * advances the layers by the frame time. Because Play copies, registering a state again affects a
 * layer only from its next Play.
 */
#include "platform/engine/animator.h"

#include "platform/engine/world.h"

namespace engine {

void Animator::AddState(const std::string& name, float length, bool loop) {
    // Update divides by the length, so zero or less becomes 1 second.
    lengths_[name] = {length > 0 ? length : 1.0f, loop};
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (layer < 0) layer = 0;
    // Layers skipped over get no name, and Update passes over them.
    if (static_cast<std::size_t>(layer) >= layers_.size())
        layers_.resize(static_cast<std::size_t>(layer) + 1);
    auto& s = layers_[static_cast<std::size_t>(layer)];
    s.name = state;
    s.normalizedTime = normalizedTime;
    // An unregistered state still plays, as a one-second loop.
    auto it = lengths_.find(state);
    s.length = it == lengths_.end() ? 1.0f : it->second.first;
    s.loop = it == lengths_.end() ? true : it->second.second;
}

// The reference may dangle once Play adds a layer. A layer that doesn't exist gives a shared blank
// state.
const Animator::StateInfo& Animator::GetCurrentState(int layer) const {
    static const StateInfo none;
    return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size()
               ? layers_[static_cast<std::size_t>(layer)]
               : none;
}

bool Animator::IsInState(const std::string& state, int layer) const {
    return GetCurrentState(layer).name == state;
}

// A parameter never set reads as false; the number getters below give 0 likewise.
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}

int Animator::GetInteger(const std::string& n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}

float Animator::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::Update() {
    const float dt = world().deltaTime() * speed;
    for (auto& s : layers_) {
        if (s.name.empty()) continue;
        s.normalizedTime += dt / s.length;
        // Keeps the fraction, so loops don't drift: 0.9 plus 0.5 s of a 2 s state makes 1.15,
        // which becomes 0.15. A state that doesn't loop counts on past 1.
        if (s.loop && s.normalizedTime >= 1) s.normalizedTime -= std::floor(s.normalizedTime);
    }
}

// The base rig has no poses; clearing removes those of an earlier call.
void AnimationRig::Evaluate(const Animator&, float, std::vector<JointPose>& out) const {
    out.clear();
}

const Animator* AnimationRig::animator() const {
    if (!animator_) animator_ = go().GetComponent<Animator>();  // looked for once while it lives
    return animator_.get();
}

}  // namespace engine
