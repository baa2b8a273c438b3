#pragma once
// Input state for one frame, filled by the app (keyboard, mouse, touch, controllers) or by tests.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/types.h"

namespace engine {

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    int fingerId = 0;
    Vec2 position{0};  // pixels, origin bottom-left
    Vec2 deltaPosition{0};
    Phase phase = Phase::Began;
};

class Input {
  public:
    // Named axes ("Horizontal", "Vertical", "Mouse X" ...) in -1..1.
    float GetAxis(const std::string& name) const;
    void SetAxis(const std::string& name, float v) { axes_[name] = v; }

    // Keys by name ("space", "a", "left" ...): held, pressed this frame, released this frame.
    bool GetKey(const std::string& key) const;
    bool GetKeyDown(const std::string& key) const;
    bool GetKeyUp(const std::string& key) const;
    void SetKey(const std::string& key, bool down);

    Vec2 mousePosition{0};
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b]; }
    void SetMouseButton(int b, bool down) {
        if (b >= 0 && b < 3) mouse_[b] = down;
    }

    std::vector<Touch> touches;
    int touchCount() const { return static_cast<int>(touches.size()); }
    bool touchSupported = false;
    Vec3 acceleration{0, -1, 0};  // tilt, in g
    // Text typed this frame (UTF-8, as the keyboard layout composes it); emptied at the frame's end.
    std::string textTyped;

    // Called by the world at the end of each frame: pressed/released flags last one frame.
    void EndFrame();

  private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, KeyState> keys_;
    bool mouse_[3]{};
};

}  // namespace engine
