#pragma once
// The publisher's buttons: each operation asks the gateway for its advertisement or call, or goes
// back to the lobby. With isEnableShow the ad panel is asked for whenever the button is enabled.

#include "platform/engine.h"

class ShowAD : public engine::Component {
    BISKOTA_COMPONENT(ShowAD, engine::Component)
  public:
    bool isEnableShow = false;
    // Scene data that nothing reads.
    bool isAddTodesk = false;
    bool playGo = false;
    bool isShowJL = false;

    void ShowYS();
    void ShowCustomAd();
    // A rewarded video that grants nothing: the reward registered before is replaced by none.
    void Show_JL();
    void CleanPackageData();
    void ShowAD_Test();
    void StartGame();
    // Back to the lobby.
    void 首页();

    void OnEnable() override;

    static void Expose(engine::Exposer& e);
};
