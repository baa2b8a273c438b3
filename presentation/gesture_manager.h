#pragma once
// Turns the first finger on the screen (or the left mouse button) into begin, move and end gestures
// that any component can subscribe to. A move carries a direction of length 1, not a distance.

#include <string>

#include "platform/engine.h"

class GestureManager : public engine::Component {
    BISKOTA_COMPONENT(GestureManager, engine::Component)
  public:
    using OnGestureEventHandler = engine::Handler<engine::Vec2>;

    // Begin and end carry a screen position, a move the direction of the step.
    static inline engine::StaticEvent<engine::Vec2> OnBegin{"GestureManager.OnBegin"};
    static inline engine::StaticEvent<engine::Vec2> OnMoving{"GestureManager.OnMoving"};
    static inline engine::StaticEvent<engine::Vec2> OnEnd{"GestureManager.OnEnd"};

    // --- Scene data ---------------------------------------------------------------------------------
    std::string move = "m";  // held with the left mouse button, a mouse drag counts as a move
                             // (empty: the drag alone counts)
    std::string stickAxis;   // an input axis (a controller's stick) whose deflection is a move
    engine::Text* debugLabel = nullptr;
    bool registered = false;  // touches are read only once set
    engine::Vec3 lastPos{0};
    engine::Vec3 deltaPos{0};

    void Update() override;
    void OnDisable() override;

    void SetRegister(bool b) { registered = b; }
    // Appends a line to the debug label, when there is one.
    void AddDebug(const std::string& message);

    // `v` scaled to length 1 (the zero vector stays zero).
    static engine::Vec2 Direction(engine::Vec2 v);

    static void Expose(engine::Exposer& e);

  private:
    bool mouseHeld_ = false;  // the left button's state at the last frame, to see it go down
};
