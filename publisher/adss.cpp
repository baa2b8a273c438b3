/*
 * Turns each request into a named call on the platform's activity, all through CallActivity.
 * Requests return nothing; the answer to a video comes back later as the RVCallBack message, which
 * runs whatever rewardCallback holds then. So a caller has to register its reward before asking.
 */
#include "publisher/adss.h"

#include "platform/android.h"
#include "traffic/my_helper.h"

ADSS* ADSS::Ins(engine::World& world) {
    return MyHelper::Create<ADSS>(world);
}

void ADSS::CallActivity(const char* method) {
    android::CallActivity(world(), method);
}

void ADSS::ShowCustomAd() {
    CallActivity("ShowAD_YS");
}
void ADSS::ShowAD_JL() {
    CallActivity("ShowAD_JL");
}
// Sends the same method name as ShowAD_JL, so the activity can't tell the two requests apart.
void ADSS::ShowRewardVideoAd() {
    CallActivity("ShowAD_JL");
}
void ADSS::ShowAD_Video() {
    CallActivity("ShowAD_Video");
}
void ADSS::ShowAD_Panel() {
    CallActivity("ShowAD_Panel");
}
void ADSS::ShowAD_Test() {
    CallActivity("ShowAD_Test");
}
void ADSS::StartGame() {
    CallActivity("StartGame");
}
void ADSS::GameExit() {
    CallActivity("GameExit");
}
void ADSS::CleanPackageData() {
    CallActivity("CleanPackageData");
}

void ADSS::RVCallBack(std::string value) {
    // An answer with no reward registered is dropped, since calling an empty std::function would
    // throw.
    if (!rewardCallback) return;
    // A copy: the reward may register the next one.
    std::function<void()> reward = rewardCallback;
    reward();
}

void ADSS::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("ShowCustomAd", &ADSS::ShowCustomAd);
    e.Op("ShowAD_JL", &ADSS::ShowAD_JL);
    e.Op("ShowRewardVideoAd", &ADSS::ShowRewardVideoAd);
    e.Op("ShowAD_Video", &ADSS::ShowAD_Video);
    e.Op("ShowAD_Panel", &ADSS::ShowAD_Panel);
    e.Op("ShowAD_Test", &ADSS::ShowAD_Test);
    e.Op("StartGame", &ADSS::StartGame);
    e.Op("GameExit", &ADSS::GameExit);
    e.Op("CleanPackageData", &ADSS::CleanPackageData);
    // The registered name must match the message the layer sends.
    e.Message("RVCallBack", &ADSS::RVCallBack);
}
