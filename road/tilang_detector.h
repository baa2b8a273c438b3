#pragma once
// A red-light detector riding on the player's bus. The front one (`isEnter`) registers the bus's
// entry into an active red-light zone; the rear one reacts to leaving a zone that is still active
// while an entry is registered: the bus has run the red light and gets a ticket.

#include "platform/engine.h"
#include "traffic/player_detector.h"

class TilangDetector : public PlayerDetector {
    BISKOTA_COMPONENT(TilangDetector, PlayerDetector)
  public:
    static constexpr float kTilangDelay = 3.0f;  // from the whistle to the ticket spot

    // Where the bus is placed for the ticket (its local up is the bus's heading there). The zone
    // just left names its own spot (its child "TilangSpot"), which takes precedence.
    engine::GameObject* tilangSpot = nullptr;
    engine::Vec3 forward{0, 0, 1};
    bool isEnter = false;
    bool canChangeStatus = false;

    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Places the bus at the ticket spot and starts the ticket episode.
    void Tilang();

    static void Expose(engine::Exposer& e);

  private:
    void Offence(engine::GameObject& zone);
    void TakeSpot(engine::GameObject* spot);
};
