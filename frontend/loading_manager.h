#pragma once
// The loading-screen controller of the first and the loading scenes: two seconds after it is created
// it moves on to the lobby or to the driving scene, in place of the open scenes.

#include <string>

#include "platform/engine.h"

class LoadingManager : public engine::Component {
    BISKOTA_COMPONENT(LoadingManager, engine::Component)
  public:
    // The controller created last. A weak reference: it reads as null once its object is gone.
    static engine::StaticRef<LoadingManager> Instance;

    std::string sn;
    bool isLoadH = false;  // true: on to "Home"; false: on to "Essential"

    static constexpr float kWaitSeconds = 2.0f;

    // Whether the controller created last still exists and its object is active.
    static bool AliveAndActive();

    void Awake() override;
    static void Expose(engine::Exposer& e);

  private:
    engine::Routine MoveOn();
};
