// The lobby's free gift and the money it pays into; the reminder manager.

#include "content/hud/widget_kit.h"
#include "content/scenes_front/lobby_parts.h"
#include "content/wallet/wallet_panels.h"
#include "core/bus_sim_free_gift.h"
#include "core/money_manager.h"
#include "core/notification_manager.h"
#include "platform/format.h"

namespace content::lobby {

using engine::Vec2;
using hud::AddImage;
using hud::Label;
using hud::Node;
using hud::Place;
using hud::Readout;

namespace {

const engine::Color kGold{1, 0.8f, 0.15f, 1};

// A wrapped present: a red box with a golden ribbon both ways.
engine::GameObject* GiftIcon(engine::World& w, engine::GameObject* parent) {
    // Ribbons and bow are children of the box, so an animation on the returned object moves the
    // whole present.
    auto* icon = Node(w, parent, "Icon", Place{Vec2{0.5f}, {0, 6}, {76, 70}});
    AddImage(icon, "rounded", engine::Color{0.85f, 0.15f, 0.2f, 1});
    AddImage(Node(w, icon, "RibbonV", Place{Vec2{0.5f}, {0, 0}, {14, 70}}), "white", kGold);
    AddImage(Node(w, icon, "RibbonH", Place{Vec2{0.5f}, {0, 8}, {76, 12}}), "white", kGold);
    AddImage(Node(w, icon, "Bow", Place{Vec2{0.5f, 1}, {0, 4}, {34, 20}}), "circle", kGold);
    return icon;
}

}  // namespace

// Builds the money readout, then the wallet, then the gift. The wallet is created here, so
// BuildHomeScene has to call this before it looks for MoneyManager::_Instance.
BusSimFreeGift* BuildFreeGift(engine::World& w, engine::GameObject* canvas) {
    // The money label shows the saved amount and follows the wallet's credits.
    auto* money = Node(w, canvas, std::string(kMoneyLabel), Place{Vec2{0, 1}, {170, -44}, {280, 56}});
    AddImage(money, "rounded", engine::Color{0, 0, 0, 0.45f});
    AddImage(Node(w, money, "Coin", Place{Vec2{0, 0.5f}, {30, 0}, {34, 34}}), "circle", kGold);
    auto* amount = Readout(w, money, "Amount", Place{Vec2{0.5f}, {20, 0}, {220, 56}}, "", 28);
    MoneyManager* wallet = BuildWallet(w, canvas);
    wallet->moneyLabel2 = amount;
    // The label is attached only after the wallet has been built, so the first amount is written
    // by hand; later changes come through moneyLabel2.
    amount->text = format::N0(wallet->money);

    engine::GameObject* root =
        Node(w, canvas, std::string(kFreeGift), Place{Vec2{1, 1}, {-110, -190}, {170, 200}});
    root->SetActive(false);  // wakes with its scene data in place
    auto* gift = root->AddComponent<BusSimFreeGift>();
    gift->giftAmount = kGiftAmount;

    auto* button = Node(w, root, std::string(kGiftButton), Place{Vec2{0.5f, 1}, {0, -65}, {130, 130}});
    AddImage(button, "hud_button", engine::Color{0.16f, 0.2f, 0.32f, 0.95f});
    gift->giftBtn = button->AddComponent<engine::Button>();
    gift->giftBtn->onClick.AddBound([gift] { gift->RedeemGift(); });
    gift->freeGiftIcon = GiftIcon(w, button);
    gift->anim = gift->freeGiftIcon->AddComponent<engine::Animator>();
    // The state is registered under the component's own constant, so the builder and the code that
    // plays it agree on the name.
    gift->anim->AddState(BusSimFreeGift::kIconState, 0.8f);
    Label(w, button, "Caption", Place{Vec2{0.5f, 0}, {0, 14}, {160, 24}}, "FREE GIFT", "HADIAH", 18);
    // The video badge: taking the gift is followed by a video advertisement.
    auto* badge = Node(w, button, "ImageVideo", Place{Vec2{1, 1}, {-8, -8}, {44, 30}});
    AddImage(badge, "rounded", engine::Color{0.9f, 0.1f, 0.1f, 1});
    Readout(w, badge, "Text", hud::Fill(), "AD", 16);
    // Starts hidden, and no field keeps a pointer to it. Code that wants to show the badge has to
    // look it up under the button, so its name matters.
    badge->SetActive(false);

    gift->timerGO = Node(w, root, std::string(kGiftTimer), Place{Vec2{0.5f, 0}, {0, 30}, {170, 44}});
    AddImage(gift->timerGO, "rounded", engine::Color{0, 0, 0, 0.55f});
    // The time is only a starting text, there until the component writes the real countdown.
    gift->countDown = Readout(w, gift->timerGO, "CountDown", hud::Fill(), "03:00:00", 26);
    gift->value =
        Readout(w, root, std::string(kGiftValue), Place{Vec2{0.5f, 0}, {-150, 120}, {160, 50}}, "", 36);
    gift->value->color = kGold;
    // The value of a gift has nothing to show before one is taken, so its readout begins hidden.
    gift->value->go().SetActive(false);
    // The button, icon, timer and value are all set by now, so the component does not wake to a
    // missing part.
    root->SetActive(true);
    return gift;
}

// Makes a separate object outside any canvas. The splash scene and the lobby each call this for
// themselves.
void AddNotificationManager(engine::World& w) {
    w.CreateObject("NotificationManager")->AddComponent<NotificationManager>();
}

}  // namespace content::lobby
