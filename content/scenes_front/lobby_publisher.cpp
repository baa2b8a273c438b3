// The lobby's publisher controls, the reward-chest panel with its bonus popup, and the data-service
// consent banner.

#include "content/hud/widget_kit.h"
#include "content/scenes_front/lobby_parts.h"
#include "publisher/bao_xiang_1218.h"
#include "publisher/bao_xiang_click.h"
#include "publisher/email_manager.h"
#include "publisher/hw_zhu_xiao.h"
#include "publisher/more_game_manager.h"
#include "publisher/policy_manager.h"
#include "publisher/show_ad.h"
#include "publisher/zapr_manager.h"
#include "publisher/zapr_ui_utils.h"

namespace content::lobby {

using engine::Vec2;
using hud::AddImage;
using hud::Label;
using hud::Node;
using hud::Place;
using hud::Readout;

namespace {

const engine::Color kButton{0.22f, 0.3f, 0.45f, 1};
const engine::Color kWood{0.55f, 0.32f, 0.12f, 1};
const engine::Color kGold{1, 0.8f, 0.15f, 1};

// Fixes the font size at 20 and defaults to the blue-grey colour, so call sites pass only the
// place and the two languages. The name becomes an owned string here because the shared constants
// are string views.
engine::Button* TextButton(engine::World& w, engine::GameObject* parent, std::string_view name,
                           const Place& p, const char* english, const char* indonesian,
                           engine::Color color = kButton) {
    return hud::TextButton(w, parent, std::string(name), p, english, indonesian, color, 20);
}

// A control that the publisher's layer may hide: built inactive, so that it asks once it is set up.
template <class Control>
Control* PublisherButton(engine::World& w, engine::GameObject* row, std::string_view name, float x,
                         const char* english, const char* indonesian) {
    // The x is an offset from the row's middle. The buttons are 200 wide, so callers space them
    // 220 apart to leave gaps of 20.
    engine::Button* button =
        TextButton(w, row, name, Place{Vec2{0.5f}, {x, 0}, {200, 52}}, english, indonesian);
    button->go().SetActive(false);
    // The component joins an inactive button, so nothing of it is enabled before the button is
    // complete. BuildPublisherRow also keeps the whole row inactive at this point, so the
    // activation that follows takes effect only when the row itself is switched on.
    auto* control = button->go().AddComponent<Control>();
    button->go().SetActive(true);
    return control;
}

// Builds the same chest for the panel's first place and for the prefab, which passes a null
// parent. The position is therefore that of the first place, and any further chest has to be moved
// by whoever creates it. The names "video", "open" and "anim" are how code outside reaches the
// parts, so rename them only together with their users.
engine::GameObject* ChestNode(engine::World& w, engine::GameObject* parent) {
    auto* chest = Node(w, parent, "Chest", Place{Vec2{0.5f, 1}, {-160, -70}, {130, 110}});
    AddImage(chest, "rounded", kWood);
    chest->AddComponent<engine::Button>();
    AddImage(Node(w, chest, "Band", Place{Vec2{0.5f}, {0, 10}, {130, 14}}), "white", kGold);
    AddImage(Node(w, chest, "Lock", Place{Vec2{0.5f}, {0, 2}, {24, 28}}), "rounded", kGold);

    auto* badge = Node(w, chest, "video", Place{Vec2{1, 1}, {-10, -10}, {48, 30}});
    AddImage(badge, "rounded", engine::Color{0.9f, 0.1f, 0.1f, 1});
    Readout(w, badge, "Text", hud::Fill(), "AD", 16);

    // The opened chest: the lid up and the coins inside; "anim" flies to the coin counter.
    auto* open = Node(w, chest, "open", Place{Vec2{0.5f}, {0, 0}, {138, 114}});  // covers the band's ends
    AddImage(open, "rounded", engine::Color{0.35f, 0.2f, 0.08f, 1});
    AddImage(Node(w, open, "Lid", Place{Vec2{0.5f, 1}, {0, 8}, {134, 26}}), "rounded", kWood);
    // Offsets of -28, 0 and 28 with coins 26 wide leave a gap of 2 between neighbours.
    for (int i = 0; i < 3; ++i)
        AddImage(
            Node(w, open, "Coin" + std::to_string(i), Place{Vec2{0.5f}, {-28.0f + 28.0f * i, -6}, {26, 26}}),
            "circle", kGold);
    Readout(w, open, "Amount", Place{Vec2{0.5f, 0}, {0, 16}, {130, 26}}, "+100", 20)->color = kGold;
    auto* flying = Node(w, open, "anim", Place{Vec2{0.5f}, {0, 10}, {40, 40}});
    AddImage(flying, "circle", kGold);
    // Hidden separately from its parent: switching "open" on reveals the lid, coins and amount,
    // while the flying coin still needs its own activation.
    flying->SetActive(false);
    open->SetActive(false);
    return chest;
}

}  // namespace

// The function inside runs once per instance, so each chest gets its own objects and shares no
// state with the others.
engine::Prefab ChestPrefab() {
    return engine::Prefab{"Chest", [](engine::World& w) { return ChestNode(w, nullptr); }};
}

// Built inactive and switched on at the end, so that the click component is first enabled with its
// slider already assigned. If the parent is active, the popup is on screen as soon as this
// returns.
engine::GameObject* BuildBonusPopup(engine::World& w, engine::GameObject* parent) {
    auto* popup = Node(w, parent, std::string(kBonusPopup), Place{Vec2{0.5f}, {0, 0}, {460, 200}});
    popup->SetActive(false);
    AddImage(popup, "rounded", engine::Color{0.1f, 0.12f, 0.18f, 1});
    auto* click = popup->AddComponent<BaoXiangClick>();
    Label(w, popup, "Title", Place{Vec2{0.5f, 1}, {0, -40}, {420, 40}}, "Lucky you! More chests with a video",
          "Beruntung! Peti lagi dengan video", 24);
    auto* bar = Node(w, popup, "Slider", Place{Vec2{0.5f}, {0, -10}, {380, 18}});
    AddImage(bar, "rounded", engine::Color{0.3f, 0.3f, 0.35f, 1});
    // The slider has no graphics of its own here; this image is its visible part, driven by the
    // listener added below. It must be of the Filled type, as other image types ignore the fill
    // amount.
    auto* fill = AddImage(Node(w, bar, "Fill", hud::Fill()), "rounded", kGold);
    fill->type = engine::Image::Type::Filled;
    click->m_slider = bar->AddComponent<engine::Slider>();
    // The starting value of 1 is set silently and before the listener exists, so setting up
    // triggers no callback. Afterwards a slider value of 0.4, for instance, shows as a bar filled
    // to 0.4.
    click->m_slider->SetValueWithoutNotify(1);
    click->m_slider->onValueChanged.AddBound([fill](float v) { fill->fillAmount = v; });
    engine::Button* ok = TextButton(w, popup, "Button", Place{Vec2{0.5f, 0}, {0, 40}, {160, 44}}, "OK", "OK");
    ok->onClick.AddBound([click] { click->BtnClick(); });
    popup->SetActive(true);
    return popup;
}

// Returns with the panel still inactive and its fields assigned. The first activation, by the
// chests button in BuildPublisherRow, therefore finds the group, prefab, counter and grid settings
// in place.
BaoXiang1218* BuildChestPanel(engine::World& w, engine::GameObject* canvas) {
    auto* panel = Node(w, canvas, std::string(kChestPanel), hud::Fill());
    panel->SetActive(false);
    AddImage(panel, "", engine::Color{0, 0, 0, 0.7f});  // keeps clicks off the lobby beneath
    auto* chests = panel->AddComponent<BaoXiang1218>();
    // Asks for the publisher's ad panel each time the chests open.
    panel->AddComponent<ShowAD>()->isEnableShow = true;
    auto* window = Node(w, panel, "Window", Place{Vec2{0.5f}, {0, 0}, {620, 640}});
    AddImage(window, "rounded", engine::Color{0.12f, 0.14f, 0.2f, 1});
    Label(w, window, "Title", Place{Vec2{0.5f, 1}, {0, -36}, {500, 44}}, "Reward chests", "Peti hadiah", 30);

    auto* counter = Node(w, window, std::string(kCoinCounter), Place{Vec2{0.5f, 1}, {0, -88}, {220, 44}});
    AddImage(counter, "rounded", engine::Color{0, 0, 0, 0.5f});
    AddImage(Node(w, counter, "Coin", Place{Vec2{0, 0.5f}, {26, 0}, {30, 30}}), "circle", kGold);
    // The component receives the label itself, so it can rewrite the number; "0" is only the text
    // before that.
    chests->金币 =
        Readout(w, counter, std::string(kCoinLabel), Place{Vec2{0.5f}, {16, 0}, {160, 44}}, "0", 26);

    // The grid fits this box: three columns of 160 make 480, and three rows of 126 make 378 of the
    // 380 available. A change to the columns, the spacing or the chest size has to keep this in
    // step. The ready-made chest sits at x -160, the left column of -160, 0 and 160.
    chests->group = Node(w, window, std::string(kChestGroup), Place{Vec2{0.5f, 1}, {0, -330}, {480, 380}});
    ChestNode(w, chests->group);
    chests->chestPrefab = ChestPrefab();
    chests->columns = 3;
    chests->cellSpacing = {160, 126};

    engine::Button* close =
        TextButton(w, window, "CloseButton", Place{Vec2{0.5f, 0}, {-130, 44}, {220, 52}}, "Close", "Tutup");
    close->onClick.AddBound([chests] { chests->CloseAll(); });
    engine::Button* video =
        TextButton(w, window, "VideoCloseButton", Place{Vec2{0.5f, 0}, {130, 44}, {220, 52}},
                   "+100 with a video", "+100 dengan video", engine::Color{0.75f, 0.45f, 0.1f, 1});
    video->onClick.AddBound([chests] { chests->VideoCloseAll(); });

    // From the third chest on, a bonus popup; it closes itself.
    engine::World* world = &w;
    // The listener runs long after this function has returned, so it holds plain pointers by
    // value; the world and the window must outlive it. The lookup by name keeps a repeated event
    // from stacking a second popup while one is still under the window.
    chests->nextEvent.AddBound([world, window] {
        if (!window->Find(kBonusPopup)) BuildBonusPopup(*world, window);
    });
    return chests;
}

// The chest panel must exist before this call and live as long as the row, because the button
// keeps a plain pointer to it and uses it unchecked on a click.
void BuildPublisherRow(engine::World& w, engine::GameObject* canvas, engine::GameObject* chestPanel) {
    auto* row = Node(w, canvas, std::string(kPublisherRow), Place{Vec2{0.5f, 0}, {0, 40}, {1200, 60}});
    row->SetActive(false);  // the controls ask the publisher's layer once they are set up
    PublisherButton<PolicyManager>(w, row, kPolicyButton, -440, "Privacy policy", "Kebijakan privasi");
    PublisherButton<MoreGameManager>(w, row, kMoreGameButton, -220, "More games", "Game lainnya");
    PublisherButton<HWZhuXiao>(w, row, kZhuXiaoButton, 220, "Delete account", "Hapus akun");
    // Unlike its neighbours this one is a plain button with no publisher component, so nothing in
    // this function makes its visibility depend on the publisher's layer.
    engine::Button* chests = TextButton(w, row, kChestsButton, Place{Vec2{0.5f}, {0, 0}, {200, 52}},
                                        "Reward chests", "Peti hadiah", engine::Color{0.75f, 0.45f, 0.1f, 1});
    chests->onClick.AddBound([chestPanel] { chestPanel->SetActive(true); });

    auto* email = Node(w, row, std::string(kEmailLabel), Place{Vec2{0.5f}, {460, 0}, {260, 40}});
    // Same order as in PublisherButton, done by hand because this is a label: the manager needs
    // its text field assigned before it is first enabled.
    email->SetActive(false);
    auto* text = email->AddComponent<engine::Text>();
    text->fontSize = 18;
    email->AddComponent<EmailManager>()->EmailNum = text;
    email->SetActive(true);
    row->SetActive(true);
}

// The manager and the interface helper live on their own holder, not on the banner, so hiding the
// banner does not disable them. The holder is activated last, once the manager knows which banner
// to show.
void BuildDataConsent(engine::World& w, engine::GameObject* canvas) {
    auto* holder = w.CreateObject("ZaprManager", canvas);
    holder->SetActive(false);
    auto* manager = holder->AddComponent<ZaprManager>();
    auto* ui = holder->AddComponent<ZaprUiUtils>();
    auto* banner = Node(w, canvas, std::string(kConsentBanner), Place{Vec2{0, 1}, {310, -116}, {560, 64}});
    banner->SetActive(false);  // shown by its manager until the player agrees
    AddImage(banner, "rounded", engine::Color{0, 0, 0, 0.6f});
    auto* text =
        Label(w, banner, "Text", Place{Vec2{0, 0.5f}, {190, 0}, {370, 60}},
              "Share usage data with the ad network?", "Bagikan data pemakaian ke jaringan iklan?", 18);
    text->alignment = engine::Text::Align::Left;
    engine::Button* allow =
        TextButton(w, banner, "Allow", Place{Vec2{1, 0.5f}, {-75, 0}, {130, 46}}, "Allow", "Izinkan");
    // Consent is recorded first and the interface refreshed second; in the reverse order the
    // refresh would still run against the state before the consent.
    allow->onClick.AddBound([manager, ui] {
        manager->PermitionGranted();
        ui->updateUi();  // the service's own interface follows the consent
    });
    manager->zaprPermission = banner;
    holder->SetActive(true);
}

}  // namespace content::lobby
