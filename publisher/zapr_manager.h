#pragma once
// The data SDK's hook: the consent panel is shown until the player has agreed (saved as "ZAPR"); the
// SDK's component is added to this object, and its service starts only once consent is saved (on
// the manager's first frame, so an agreement takes effect the next time the manager opens).

#include <string_view>

#include "platform/engine.h"

class ZaprDataService;

class ZaprManager : public engine::Component {
    BISKOTA_COMPONENT(ZaprManager, engine::Component)
  public:
    static constexpr std::string_view zaprKey = "ZAPR";
    engine::GameObject* zaprPermission = nullptr;  // the consent panel
    ZaprDataService* zapr = nullptr;               // the SDK's component, added on the first frame

    // The accept button of the consent panel.
    void PermitionGranted();

    void Start() override;

    static void Expose(engine::Exposer& e);

  private:
    static bool PermitZAPR();
    static void PermitZAPR(bool v);
};
