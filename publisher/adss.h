#pragma once
// The game's single gateway to the publisher's layer for advertisements and for the rewarded-video
// answer. Every caller goes through Ins(world).
//
// A rewarded video: set Ins(world)->rewardCallback to the reward, call ShowRewardVideoAd(); when the
// layer reports the video watched it sends "RVCallBack" to the object "ADSS" and the reward runs. The
// reward stays registered after it ran; the next caller replaces it.

#include <functional>
#include <string>

#include "platform/engine.h"

class ADSS : public engine::Component {
    BISKOTA_COMPONENT(ADSS, engine::Component)
  public:
    // The reward of the rewarded video requested last; empty at creation.
    std::function<void()> rewardCallback;

    // The live gateway: the first active ADSS of the loaded scenes, or a new object "ADSS" carrying
    // one that survives scene loads.
    static ADSS* Ins(engine::World& world);

    void ShowCustomAd();
    void ShowAD_JL();
    void ShowRewardVideoAd();
    void ShowAD_Video();
    void ShowAD_Panel();
    void ShowAD_Test();
    void StartGame();
    void GameExit();
    void CleanPackageData();

    // The layer's answer to a watched rewarded video; the value is not used.
    void RVCallBack(std::string value);

    static void Expose(engine::Exposer& e);

  private:
    void CallActivity(const char* method);
};
