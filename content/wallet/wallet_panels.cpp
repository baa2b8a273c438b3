/*
 * Builds the wallet's two panels in code and hands their labels, buttons and roots to a
 * MoneyManager, which from then on works through those pointers. BuildWallet creates the root,
 * adds the manager while the root is inactive, lets each panel builder fill in its share of the
 * manager's fields, and activates the root last. The panels hide themselves after building, so
 * activating the root shows neither.
 */
#include "content/wallet/wallet_panels.h"

#include <string>

#include "core/money_manager.h"
#include "platform/format.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Both anchors sit on one point, so the rectangle does not stretch with its parent: `size` is its
// real size and `position` its offset from that point.
GameObject* Node(engine::World& world, GameObject* parent, std::string_view name, Vec2 anchor, Vec2 position,
                 Vec2 size) {
    GameObject* obj = world.CreateObject(std::string(name), parent);
    auto* rect = obj->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return obj;
}

engine::Text* Label(GameObject* obj, std::string text, int fontSize, Color color = Color{1}) {
    auto* label = obj->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

engine::Image* Panel(GameObject* obj, Color color) {
    auto* image = obj->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

const Color kPanelColor{0.08f, 0.1f, 0.14f, 0.92f};
const Color kButtonColor{0.95f, 0.68f, 0.12f, 1.0f};
const Color kGold{1.0f, 0.85f, 0.3f, 1.0f};

// Top right of the screen: the amount the player holds while a toll, a fine or fuel is paid.
void BuildMoneyPanel(engine::World& world, GameObject* root, MoneyManager& wallet) {
    GameObject* panel = Node(world, root, wallet::kMoneyPanel, Vec2{1, 1}, Vec2{-170, -50}, Vec2{300, 64});
    Panel(panel, kPanelColor);
    GameObject* label = Node(world, panel, wallet::kMoneyLabel, Vec2{0.5f}, Vec2{0}, Vec2{280, 56});
    wallet.moneyLabel = Label(label, "0", 34, kGold);
    // The manager gets the panel as well as the label, as the two have separate jobs: one is shown
    // and hidden, the other carries the amount.
    wallet.moneyGO = panel;
    panel->SetActive(false);
}

// Centre of the screen: what is missing, the one package that covers it, and a way out.
void BuildNotEnoughPanel(engine::World& world, GameObject* root, MoneyManager& wallet) {
    GameObject* panel = Node(world, root, wallet::kNotEnoughPanel, Vec2{0.5f}, Vec2{0}, Vec2{640, 400});
    Panel(panel, kPanelColor);

    GameObject* message =
        Node(world, panel, wallet::kNotEnoughLabel, Vec2{0.5f}, Vec2{0, 120}, Vec2{480, 70});
    wallet.notEnoughLabel = Label(message, "", 36);

    GameObject* balance = Node(world, panel, wallet::kBalanceLabel, Vec2{0.5f}, Vec2{0, 50}, Vec2{600, 50});
    wallet.moneyLabel2 = Label(balance, "0", 28, kGold);

    // The table of amounts sets the number of offers, so IAPButton needs a slot for each entry of
    // IAPValue.
    for (std::size_t i = 0; i < MoneyManager::IAPValue.size(); ++i) {
        // Only one offer shows at a time, so they share the same place.
        GameObject* offer = Node(world, panel, std::string(wallet::kPackagePrefix) + std::to_string(i),
                                 Vec2{0.5f}, Vec2{0, -50}, Vec2{320, 90});
        Panel(offer, kButtonColor);
        auto* button = offer->AddComponent<engine::Button>();
        // The same index picks the caption's amount, the button's slot and the argument of
        // BuyMoney, so reordering IAPValue changes all three together. The lambda copies the index
        // and the pointer, since the loop variable is gone by the time of a click.
        int id = static_cast<int>(i);
        MoneyManager* target = &wallet;
        button->onClick.AddBound([target, id] { target->BuyMoney(id); });
        GameObject* caption = Node(world, offer, "Caption", Vec2{0.5f}, Vec2{0}, Vec2{300, 80});
        Label(caption, "+" + format::N0(MoneyManager::IAPValue[i]), 34, Color{0.1f, 0.08f, 0.02f, 1});
        wallet.IAPButton[i] = button;
        // Hidden on its own, apart from the panel: showing the panel reveals no offer until one of
        // them is switched on too.
        offer->SetActive(false);
    }

    GameObject* close = Node(world, panel, wallet::kCloseButton, Vec2{1, 1}, Vec2{-40, -40}, Vec2{56, 56});
    Panel(close, Color{0.75f, 0.2f, 0.2f, 1});
    auto* closeButton = close->AddComponent<engine::Button>();
    // Closing only hides the panel; the objects and the manager's pointers to them stay valid for
    // the next time.
    closeButton->onClick.AddBound([panel] { panel->SetActive(false); });
    Label(Node(world, close, "Caption", Vec2{0.5f}, Vec2{0}, Vec2{56, 56}), "X", 32);

    wallet.notEnoughMoneyGO = panel;
    panel->SetActive(false);
}

}  // namespace

MoneyManager* BuildWallet(engine::World& world, engine::GameObject* parent) {
    GameObject* root = world.CreateObject(std::string(wallet::kRoot), parent);
    auto* rect = root->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size make the root fill its parent, so the panels'
    // anchors refer to the whole canvas.
    rect->anchorMin = Vec2{0};
    rect->anchorMax = Vec2{1};
    rect->sizeDelta = Vec2{0};
    if (!parent) root->AddComponent<engine::Canvas>()->sortingOrder = 10;

    // Wired while inactive, so that the wallet's first enabling already sees its labels.
    root->SetActive(false);
    auto* manager = root->AddComponent<MoneyManager>();
    BuildMoneyPanel(world, root, *manager);
    BuildNotEnoughPanel(world, root, *manager);
    root->SetActive(true);
    return manager;
}

// The function passes no parent, so a wallet made from this prefab brings its own canvas.
engine::Prefab WalletPrefab() {
    return engine::Prefab{std::string(wallet::kRoot),
                          [](engine::World& world) { return BuildWallet(world)->gameObject(); }};
}

}  // namespace content
