#include "platform/engine/static_state.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

bool OnReset(std::function<void()> hook) {
    Hooks().push_back(std::move(hook));
    return true;
}

void ResetStatics() {
    // Hooks may register further hooks while running (a lazily created static); index, not iterate.
    auto& hooks = Hooks();
    for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

}  // namespace engine
