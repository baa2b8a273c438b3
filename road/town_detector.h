#pragma once
// A town connector: the scene data binds LoadMap to the player's bus entering its volume and
// RemovingMap to it leaving. Leaving unloads the connected map after a grace of 5 seconds; coming
// back within it keeps the map and loads nothing.

#include <string>

#include "traffic/player_detector.h"

class TownDetector : public PlayerDetector {
    BISKOTA_COMPONENT(TownDetector, PlayerDetector)
  public:
    std::string connectionScene = "SMG-JGJ";
    static constexpr float kRemoveDelay = 5;

    void LoadMap();
    void RemovingMap();

    bool removing() const { return removing_; }
    engine::BoxCollider* col() const { return col_; }

    void Awake() override;
    static void Expose(engine::Exposer& e);

  private:
    void RemoveMap();

    engine::BoxCollider* col_ = nullptr;
    bool removing_ = false;
};
