/*
 * Switches the gift display between ready and waiting, and credits a gift when it is taken.
 * RedeemGift does nothing unless Redeemable() holds, and it schedules HideValue to end the amount
 * flash.
 */
#include "core/bus_sim_free_gift.h"

#include "core/money_manager.h"
#include "publisher/adss.h"

void BusSimFreeGift::ToggleFreeGift(bool b) {
    FreeGift::ToggleFreeGift(b);
    if (b) {
        if (anim) {
            anim->SetEnabled(true);
            anim->Play(kIconState);
        }
        if (giftBtn)
            if (engine::GameObject* badge = giftBtn->go().Find("ImageVideo")) badge->SetActive(true);
        if (timerGO) timerGO->SetActive(false);
    } else {
        if (anim) anim->SetEnabled(false);
        if (timerGO) timerGO->SetActive(true);
        // Stopping the animator can leave the icon tilted in mid-shake, so it is set upright.
        if (freeGiftIcon) freeGiftIcon->localRotation = engine::Quat{1, 0, 0, 0};
    }
}

void BusSimFreeGift::RedeemGift() {
    if (!Redeemable()) return;
    FreeGift::RedeemGift();
    if (value) {
        value->text = "+" + std::to_string(giftAmount);
        value->go().SetActive(true);
    }
    MoneyManager::GetMoney(giftAmount);
    // Drops a hide still pending from an earlier gift, which would cut this flash short.
    CancelInvoke("HideValue");
    Invoke("HideValue", kValueShownSeconds);
    ADSS::Ins(world())->ShowAD_Video();
}

void BusSimFreeGift::HideValue() {
    if (value) value->go().SetActive(false);
}

void BusSimFreeGift::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("HideValue", &BusSimFreeGift::HideValue);
}
