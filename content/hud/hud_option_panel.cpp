/*
 * Builds the pause window with its rows of settings and wires each control to a method, called by
 * name, on the UI manager, the localization manager or the controls menu. The toggles are stored
 * in UIManager's fields as they are made, so later code can set them without searching by name.
 * Choices that exclude each other get their setting handlers first and are then joined by
 * MakeRadio. The LocalizationManager and the pause button must be in place under the root
 * beforehand, because both are looked up once, while building.
 */
#include "content/hud/controls_menu.h"
#include "content/hud/hud_names.h"
#include "content/hud/hud_panels.h"
#include "content/hud/hud_tips.h"
#include "content/hud/widget_kit.h"
#include "core/easy_save_manager.h"
#include "hud/ui_manager.h"
#include "presentation/localization_manager.h"
#include "presentation/tips_manager.h"
#include "presentation/ui_button.h"

namespace content::hud {

namespace {

// A dimmed full-screen panel with a window in the middle; hidden until opened.
engine::GameObject* Window(engine::World& w, engine::GameObject* root, const char* name, Vec2 size) {
    auto* panel = Node(w, root, name, Fill());
    AddImage(panel, "", engine::Color{0, 0, 0, 0.6f});  // also keeps clicks off the controls beneath
    auto* window = Node(w, panel, "Window", Place{Vec2{0.5f}, {0, 0}, size});
    AddImage(window, "hud_window", engine::Color{0.12f, 0.14f, 0.2f, 0.95f});
    panel->SetActive(false);
    // The caller fills the inner window; the object to show and hide is its parent(), the dimmed
    // panel.
    return window;
}

// A row of a settings window: its caption on the left.
float RowY(int row) {
    // An offset from the window's top edge with y pointing up, so lower rows are more negative:
    // row 0 is at -110 and row 4, the last one used, at -110 - 288 = -398 of a 620 high window.
    return -110.0f - static_cast<float>(row) * 72.0f;
}

// Columns are 220 apart for cells 200 wide, and rows 72 apart for cells 48 high, so neighbours
// never touch. Column 2 is at x 330 + 440 = 770.
Place Cell(int col, int row) {
    return Place{Vec2{0, 1}, {330 + col * 220.0f, RowY(row)}, {200, 48}};
}

void RowCaption(engine::World& w, engine::GameObject* window, int row, const char* en, const char* id) {
    // The row number is part of the object's name, which keeps the captions distinct under one
    // window.
    auto* caption = Label(w, window, std::string("Row") + std::to_string(row),
                          Place{Vec2{0, 1}, {120, RowY(row)}, {180, 48}}, en, id, 22);
    caption->alignment = engine::Text::Align::Left;
}

}  // namespace

void BuildOptionPanel(engine::World& w, engine::GameObject* root, UIManager* ui) {
    auto* window = Window(w, root, kOptionPanel, Vec2{900, 620});
    auto* panel = window->parent();
    ui->optionGO = panel;
    Label(w, window, "Title", Place{Vec2{0.5f, 1}, {0, -45}, {400, 50}}, "Paused", "Jeda", 32);

    RowCaption(w, window, 0, "Graphics", "Grafis");
    ui->highGraphicToggle = {MakeToggle(w, window, kQualityLow, Cell(0, 0), "Low", "Rendah"),
                             MakeToggle(w, window, kQualityMedium, Cell(1, 0), "Medium", "Sedang"),
                             MakeToggle(w, window, kQualityHigh, Cell(2, 0), "High", "Tinggi")};
    // CallOnChange passes the new state along, so changing from Low to High calls SetHighQuality
    // with true and also SetLowQuality with false.
    CallOnChange(ui->highGraphicToggle[0], ui, "SetLowQuality");
    CallOnChange(ui->highGraphicToggle[1], ui, "SetMediumQuality");
    CallOnChange(ui->highGraphicToggle[2], ui, "SetHighQuality");
    MakeRadio(ui->highGraphicToggle);

    RowCaption(w, window, 1, "Steering", "Kemudi");
    ui->steerToggle = {MakeToggle(w, window, kSteerMethodButtons, Cell(0, 1), "Buttons", "Tombol"),
                       MakeToggle(w, window, kSteerMethodWheel, Cell(1, 1), "Steering wheel", "Setir"),
                       MakeToggle(w, window, kSteerMethodTilt, Cell(2, 1), "Tilt", "Miringkan")};
    // Here one method takes the index, and only the toggle that goes on calls it: choosing Tilt
    // gives SelectSteerMethod(2), with no call from the toggle that goes off. The order of the
    // list above therefore fixes the numbers.
    for (int i = 0; i < 3; ++i)
        CallWhenOn(ui->steerToggle[static_cast<std::size_t>(i)], ui, "SelectSteerMethod", i);
    MakeRadio(ui->steerToggle);

    RowCaption(w, window, 2, "Language", "Bahasa");
    // The handlers keep this pointer, so the component has to live as long as the toggles do.
    auto* language = root->GetComponent<LocalizationManager>();
    ui->languageToggle = {
        MakeToggle(w, window, kLanguageEnglish, Cell(0, 2), "English", "English"),
        MakeToggle(w, window, kLanguageIndonesian, Cell(1, 2), "Bahasa Indonesia", "Bahasa Indonesia")};
    CallOnChange(ui->languageToggle[0], language, "SetEnglish");
    CallOnChange(ui->languageToggle[1], language, "SetBahasa");
    MakeRadio(ui->languageToggle);

    RowCaption(w, window, 3, "Pedals", "Pedal");
    // Index 0 is the reversed layout although it stands in the right-hand column; the index picks
    // the handler, the cell only the place.
    ui->positionToggle = {MakeToggle(w, window, kLayoutReversed, Cell(1, 3), "Right side", "Sisi kanan"),
                          MakeToggle(w, window, kLayoutNormal, Cell(0, 3), "Left side", "Sisi kiri")};
    // A layout choice lays the controls out only when it differs from the one in place, so that
    // start-up, which sets the toggles to the layout it has just applied, does not apply it again.
    for (bool reversed : {true, false}) {
        engine::Toggle* toggle = ui->positionToggle[reversed ? 0 : 1];
        toggle->onValueChanged.AddBound([ui, reversed](bool on) {
            // Testing `on` drops the event of the toggle that goes off. With the reversed layout
            // in place, switching on the left side compares true with false and calls
            // ToggleLeftRight(false).
            if (on && EasySaveManager::ReverseControl() != reversed) ui->Call("ToggleLeftRight", reversed);
        });
    }
    MakeRadio({ui->positionToggle[0], ui->positionToggle[1]});

    // These three are independent switches, so no MakeRadio joins them and all of them may be off.
    ui->muteSoundToggle = MakeToggle(w, window, kMute, Cell(0, 4), "Mute sound", "Bisukan suara");
    CallOnChange(ui->muteSoundToggle, ui, "SetMute");
    ui->spionToggle = MakeToggle(w, window, kMirror, Cell(1, 4), "Side mirror", "Kaca spion");
    CallOnChange(ui->spionToggle, ui, "SetSpion");
    ui->notifToggle = MakeToggle(w, window, kReminders, Cell(2, 4), "Reminders", "Pengingat");
    CallOnChange(ui->notifToggle, ui, "SetNotif");

    auto* resume = MakeButton(w, window, kResume, Place{Vec2{0.5f, 0}, {-130, 60}, {220, 64}}, "hud_button");
    Label(w, &resume->go(), "Text", Fill(), "Resume", "Lanjutkan", 24);
    resume->go().AddComponent<UIButton>()->sfxID = "Button_OK";
    CallOnClick(resume, ui, "ToggleObject", panel);
    CallOnClick(resume, ui, "TogglePause", false);

    auto* home = MakeButton(w, window, kHome, Place{Vec2{0.5f, 0}, {130, 60}, {220, 64}}, "hud_button");
    Label(w, &home->go(), "Text", Fill(), "Main menu", "Menu utama", 24);
    home->go().AddComponent<UIButton>()->sfxID = "Button_OK";
    // Bound ahead of the scene change, so leaving for the lobby also calls TogglePause(false), as
    // resuming does.
    CallOnClick(home, ui, "TogglePause", false);
    home->onClick.AddBound([ui] {
        // Looked up at each click; with a negative index the scene is not changed.
        const int lobby = ui->world().SceneIndex("Home");
        if (lobby >= 0) ui->Call("ChangeScebe", lobby);
    });

    // The controls screen, over the panel; only where something keeps the bindings (the game window).
    ControlsMenu* controls = BuildControlsPanel(w, root);
    // The controls panel is built either way; only the button that opens it depends on there being
    // rows.
    if (!controls->rows.empty()) {
        auto* open =
            MakeButton(w, window, kControlsButton, Place{Vec2{1, 1}, {-110, -45}, {180, 50}}, "hud_button");
        Label(w, &open->go(), "Text", Fill(), "Controls", "Kontrol", 22);
        open->go().AddComponent<UIButton>()->sfxID = "Button_OK";
        CallOnClick(open, controls, "Open");
    }

    // The manager goes on the root and not inside the panel, so hiding the panel does not
    // deactivate it.
    auto* tips = AddTips(w, root, window);

    // The pause button opens the panel with another tip; a second press while it is open changes
    // nothing.
    if (auto* pauseObj = root->FindDeep(kPause))
        pauseObj->GetComponent<engine::Button>()->onClick.AddBound([ui, panel, tips] {
            // Without this test a second press would pass the open panel to ToggleObject and draw
            // another tip.
            if (panel->activeSelf()) return;
            ui->Call("ToggleObject", panel);
            tips->Call("RandomTips");
        });
}

}  // namespace content::hud
