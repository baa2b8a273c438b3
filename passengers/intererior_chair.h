#pragma once
// The seat set of the player's bus: every seat, the ones still free, and the seats held back by the
// bus model chosen in the garage.

#include <vector>

#include "platform/engine.h"

class IntereriorChair : public engine::Component {
    BISKOTA_COMPONENT(IntereriorChair, engine::Component)
  public:
    // Seats held back by body: the SDD body, the basic SHD body and the upgraded SHD body.
    static constexpr int kLimitSDD = 11;
    static constexpr int kLimitSHD = 8;
    static constexpr int kLimitSHDUpgraded = 0;

    // Raised when a passenger has taken a seat (the HUD refreshes its passenger counters).
    static inline engine::StaticEvent<> OnChairTaken{"IntereriorChair.OnChairTaken"};

    std::vector<engine::GameObject*> chairs;           // every seat (scene data)
    std::vector<engine::GameObject*> availableChairs;  // seats not yet taken

    // Seats held back: 11 with the SDD body, else 0 once the SHD body is upgraded, else 8.
    int Limit() const;
    // Usable seats.
    int Total() const;
    // A free seat drawn at random and removed from the free list; null while no more than `Limit`
    // seats are free.
    engine::GameObject* Chair();
    // Frees every seat.
    void Reset();

    void OnEnable() override;
    static void Expose(engine::Exposer& e);
};
