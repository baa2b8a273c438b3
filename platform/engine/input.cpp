/*
 * Holds axis values and key states, with unknown names reading as zero or not pressed; lookups use
 * find so that asking never adds an entry.
 */
#include "platform/engine/input.h"

namespace engine {

float Input::GetAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetKey(const std::string& key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.held;
}

bool Input::GetKeyDown(const std::string& key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.down;
}

bool Input::GetKeyUp(const std::string& key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.up;
}

void Input::SetKey(const std::string& key, bool down) {
    auto& k = keys_[key];
    // Only a change counts, so repeated down calls for a held key give no second press.
    if (down && !k.held) k.down = true;
    if (!down && k.held) k.up = true;
    k.held = down;
}

void Input::EndFrame() {
    // The held flag survives the frame.
    for (auto& [name, k] : keys_) k.down = k.up = false;
    textTyped.clear();
}

}  // namespace engine
