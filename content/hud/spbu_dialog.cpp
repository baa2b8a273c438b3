/*
 * Builds a fuel-station manager on a canvas of its own, with a refuel dialog, a hint and a filling
 * gauge that all start hidden. The manager reaches them through its fields, which are set here as
 * each part is made. Moving the slider runs CalculateAmount, and the two buttons call CheckMoney
 * and EndTransaction by name.
 */
#include "content/hud/spbu_dialog.h"

#include "content/hud/widget_kit.h"
#include "presentation/ui_button.h"
#include "road/spbu_manager.h"

namespace content::hud {

namespace {

engine::Button* WindowButton(engine::World& w, engine::GameObject* window, const char* name, float x,
                             const char* en, const char* id) {
    auto* b = MakeButton(w, window, name, Place{Vec2{0.5f, 0}, {x, 55}, {230, 64}}, "hud_button");
    Label(w, &b->go(), "Text", Fill(), en, id, 22);
    b->go().AddComponent<UIButton>()->sfxID = "Button_OK";
    return b;
}

}  // namespace

SPBUManager* BuildSpbuManager(engine::World& w, engine::GameObject* parent) {
    auto* root = w.CreateObject("SPBUManager", parent);
    // Must come before the components are added: on an active object the manager would wake with
    // its fields still unset.
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = Vec2{1280, 720};
    // With 1 the scale follows the screen's height alone: at 1440 high everything is twice its
    // reference size, whatever the width.
    canvas->matchWidthOrHeight = 1;
    canvas->sortingOrder = 5;  // over the driving interface
    auto* m = root->AddComponent<SPBUManager>();

    // The refuel dialog.
    auto* panel = Node(w, root, "SpbuAmount", Fill());
    AddImage(panel, "", engine::Color{0, 0, 0, 0.5f});
    auto* window = Node(w, panel, "Window", Place{Vec2{0.5f}, {0, 0}, {620, 420}});
    AddImage(window, "hud_window", engine::Color{0.12f, 0.14f, 0.2f, 0.95f});
    Label(w, window, "Title", Place{Vec2{0.5f, 1}, {0, -40}, {580, 48}}, "Fuel station", "SPBU", 30);
    Label(w, window, "Hint", Place{Vec2{0.5f, 1}, {0, -95}, {560, 40}},
          "Fill the tank up to:", "Isi tangki sampai:", 22);
    auto* track = Node(w, window, "AmountSlider", Place{Vec2{0.5f, 1}, {0, -150}, {500, 36}});
    AddImage(track, "", engine::Color{0.3f, 0.32f, 0.38f, 1});
    m->amountSlider = track->AddComponent<engine::Slider>();
    auto* handle = Node(w, track, "Handle", Place{Vec2{0, 0.5f}, {0, 0}, {36, 48}});
    AddImage(handle, "", engine::Color{1, 0.8f, 0.2f, 1});
    // The handler ignores the value it is passed, since the manager already holds the slider in
    // amountSlider.
    m->amountSlider->onValueChanged.AddBound([m](float) { m->CalculateAmount(); });
    Label(w, window, "LitresCaption", Place{Vec2{0.5f, 1}, {-120, -215}, {220, 40}}, "Litres", "Liter", 22);
    // A Readout and not a Label, because a number needs no translation.
    m->amountLabel =
        Readout(w, window, "AmountLabel", Place{Vec2{0.5f, 1}, {120, -215}, {220, 44}}, "0.00", 30);
    Label(w, window, "PriceCaption", Place{Vec2{0.5f, 1}, {-120, -265}, {220, 40}}, "Price", "Harga", 22);
    m->priceLabel = Readout(w, window, "PriceLabel", Place{Vec2{0.5f, 1}, {120, -265}, {220, 44}}, "0", 30);
    CallOnClick(WindowButton(w, window, "BuyButton", -130, "Buy", "Beli"), m, "CheckMoney");
    CallOnClick(WindowButton(w, window, "CloseButton", 130, "Close", "Tutup"), m, "EndTransaction");
    panel->SetActive(false);
    // The field holds the whole panel, so the dimming comes and goes with the window.
    m->spbuAmount = panel;

    // The hint while the bus stands at a pump.
    auto* hint = Node(w, root, "SpbuWarning", Place{Vec2{0.5f, 1}, {0, -170}, {560, 56}});
    AddImage(hint, "", engine::Color{0, 0, 0, 0.6f});
    Label(w, hint, "Text", Fill(), "Switch the engine off to refuel", "Matikan mesin untuk mengisi bensin",
          24);
    hint->SetActive(false);
    m->spbuWarning = hint;

    // The gauge over the bus while the tank fills.
    auto* gauge = Node(w, root, "RefillImage", Place{Vec2{0.5f}, {0, 120}, {96, 96}});
    m->refillImage = AddImage(gauge, "", engine::Color{1, 0.8f, 0.2f, 1});
    // A radial fill draws only a sector of the image, as large as its fill amount, which makes a
    // plain square usable as a round gauge.
    m->refillImage->type = engine::Image::Type::Filled;
    m->refillImage->fillMethod = engine::Image::FillMethod::Radial360;
    gauge->SetActive(false);

    // Kept as the last step, when every field and handler above is in place.
    root->SetActive(true);
    return m;
}

}  // namespace content::hud
