#pragma once
// Tells the player on screen when progress cannot be saved (a full disk, a read-only save file): a
// banner across the top with the reason, shown for a while each time a new trouble begins. The
// stores keep the values and write them at the next save point that can (platform/store_status.h).

#include "platform/engine.h"

class SaveTroubleNotice : public engine::Component {
    BISKOTA_COMPONENT(SaveTroubleNotice, engine::Component)
  public:
    // Seconds of real time the banner stays.
    static constexpr float kShownFor = 10.0f;

    // Adds the notice to `world` as an object that survives scene changes; returns it.
    static SaveTroubleNotice* Install(engine::World& world);

    engine::GameObject* banner = nullptr;
    engine::Text* label = nullptr;

    void Update() override;
    static void Expose(engine::Exposer& e);

  private:
    int shownCount_ = 0;  // store::WriteTroubleCount() when last looked at
    float hideAt_ = 0;
};
