/*
 * Lets scene buttons reach the gateway: the methods look it up through ADSS::Ins at each call and
 * keep no pointer to it. Enabling the component can itself request the panel advertisement.
 */
#include "publisher/show_ad.h"

#include "publisher/adss.h"

void ShowAD::ShowYS() {
    ADSS::Ins(world())->ShowCustomAd();
}

void ShowAD::ShowCustomAd() {
    ADSS::Ins(world())->ShowCustomAd();
}

void ShowAD::Show_JL() {
    ADSS* gateway = ADSS::Ins(world());
    // Replaces any reward left from an earlier video, which would otherwise run again when this
    // one is answered. It must come before the request.
    gateway->rewardCallback = [] {};
    gateway->ShowAD_JL();
}

void ShowAD::CleanPackageData() {
    ADSS::Ins(world())->CleanPackageData();
}

void ShowAD::ShowAD_Test() {
    ADSS::Ins(world())->ShowAD_Test();
}

void ShowAD::StartGame() {
    ADSS::Ins(world())->StartGame();
}

void ShowAD::首页() {
    world().LoadScene("Home");
}

void ShowAD::OnEnable() {
    // Asked on every enable, not just the first.
    if (isEnableShow) ADSS::Ins(world())->ShowAD_Panel();
}

void ShowAD::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("isEnableShow", &ShowAD::isEnableShow);
    e.Op("ShowYS", &ShowAD::ShowYS);
    e.Op("ShowCustomAd", &ShowAD::ShowCustomAd);
    e.Op("Show_JL", &ShowAD::Show_JL);
    e.Op("CleanPackageData", &ShowAD::CleanPackageData);
    e.Op("ShowAD_Test", &ShowAD::ShowAD_Test);
    e.Op("StartGame", &ShowAD::StartGame);
    e.Op("首页", &ShowAD::首页);
}
