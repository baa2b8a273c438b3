/*
 * Lets the player rebind actions from a panel with one key button and one controller button per
 * action. A click passes a slot number to BeginRebind, which makes this menu the listening one;
 * the next input arrives through Assign, which hands it to the BindingsSource, and Refresh
 * rewrites the captions from there. The wait lives in two places, waitingFor_ (-1 when idle) and
 * the static listeningMenu, so ending it means clearing both.
 */
#include "content/hud/controls_menu.h"

#include <string_view>

#include "content/hud/widget_kit.h"
#include "presentation/localization_manager.h"
#include "presentation/ui_button.h"

namespace content::hud {

namespace {

// The menu waiting for a key; cleared with the rest of the static state between runs.
engine::StaticRef<ControlsMenu> listeningMenu;

// The name must equal what BindingsSource::ActionName returns, since LabelOf matches it exactly;
// the other two are display texts.
struct ActionLabel {
    std::string_view name;
    const char* english;
    const char* indonesian;
};
constexpr ActionLabel kLabels[] = {
    {"Accelerate", "Accelerate", "Gas"},
    {"Brake", "Brake", "Rem"},
    {"Handbrake", "Handbrake", "Rem tangan"},
    {"SteerLeft", "Steer left", "Belok kiri"},
    {"SteerRight", "Steer right", "Belok kanan"},
    {"Door", "Door", "Pintu"},
    {"Horn", "Horn", "Klakson"},
    {"Parumba1", "Musical horn 1", "Parumba 1"},
    {"Parumba2", "Musical horn 2", "Parumba 2"},
    {"Lights", "Lights", "Lampu"},
    {"WinkerLeft", "Left winker", "Sein kiri"},
    {"WinkerRight", "Right winker", "Sein kanan"},
    {"Hazard", "Hazard lights", "Lampu hazard"},
    {"Wiper", "Wipers", "Wiper"},
    {"Strobe", "Strobe", "Strobo"},
    {"Engine", "Engine", "Mesin"},
    {"Gear", "Gear", "Gigi"},
    {"Camera", "Camera", "Kamera"},
    {"Pause", "Pause", "Jeda"},
};

// Null for an action without an entry; callers then show its raw name, so a new action works
// before it is given a label.
const ActionLabel* LabelOf(std::string_view name) {
    for (const ActionLabel& l : kLabels)
        if (l.name == name) return &l;
    return nullptr;
}

// "pad_leftshoulder,pad_a" → "LB, A": the names printed on controllers.
std::string PadCaption(const std::string& bound) {
    // Keys are written without the "pad_" prefix, which is stripped before the lookup. A name not
    // listed here is shown as it stands.
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"guide", "Guide"},
        {"start", "Start"},
        {"leftstick", "L stick"},
        {"rightstick", "R stick"},
        {"leftshoulder", "LB"},
        {"rightshoulder", "RB"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"},
    };
    std::string out;
    std::size_t start = 0;
    while (start < bound.size()) {
        // For the last item find returns npos, which min turns into the string's length. With
        // "pad_a" that gives 5, so start becomes 6 and the loop ends.
        const std::size_t comma = std::min(bound.find(',', start), bound.size());
        std::string_view one = std::string_view(bound).substr(start, comma - start);
        if (one.starts_with("pad_")) one.remove_prefix(4);
        std::string_view shown = one;
        for (const auto& [raw, nice] : kNames)
            if (raw == one) shown = nice;
        if (!out.empty()) out += ", ";
        out += shown;
        start = comma + 1;
    }
    return out.empty() ? "-" : out;
}

}  // namespace

// Null while no menu waits for an input.
ControlsMenu* ControlsMenu::Listening() {
    return listeningMenu.get();
}

void ControlsMenu::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Open", &ControlsMenu::Open);
    e.Op("Close", &ControlsMenu::Close);
    e.Op("BeginRebind", &ControlsMenu::BeginRebind);
    e.Op("ResetDefaults", &ControlsMenu::ResetDefaults);
    e.Op("Cancel", &ControlsMenu::Cancel);
}

BindingsSource* ControlsMenu::Source() const {
    return world().service<BindingsSource>();
}

// Clears any earlier wait, so Assign ignores input until a button is clicked, and rereads the
// bindings, which may have changed while the panel was hidden.
void ControlsMenu::Open() {
    if (panel) panel->SetActive(true);
    waitingFor_ = -1;
    SetPrompt("Choose an action, then press its new key or button.",
              "Pilih aksi, lalu tekan tombol barunya.");
    Refresh();
}

void ControlsMenu::Close() {
    Cancel();
    if (panel) panel->SetActive(false);
}

// A slot packs action and device: slot / 2 is the action, and an odd slot means the controller.
// Slot 7 is thus the controller button of action 3. Without a source, or with a slot out of range,
// nothing changes and no wait begins.
void ControlsMenu::BeginRebind(int slot) {
    BindingsSource* source = Source();
    if (!source || slot < 0 || slot / 2 >= source->ActionCount()) return;
    waitingFor_ = slot;
    listeningMenu = this;
    const ActionLabel* label = LabelOf(source->ActionName(slot / 2));
    const std::string action =
        label ? LocalizationManager::Pick(label->english, label->indonesian) : source->ActionName(slot / 2);
    if (slot % 2 == 0)
        SetPrompt("Press a key for: ", "Tekan tombol keyboard untuk: ", action + " (Esc)");
    else
        SetPrompt("Press a controller button for: ", "Tekan tombol kontroler untuk: ", action + " (Esc)");
}

// Takes the input for the waiting slot and does nothing when none waits. Escape cancels whichever
// device is awaited, so it can't be bound to an action here.
void ControlsMenu::Assign(std::string_view name, bool pad) {
    if (waitingFor_ < 0) return;
    if (!pad && name == "escape") {
        Cancel();
        return;
    }
    // Input from the other device is ignored and the wait goes on.
    if (pad != (waitingFor_ % 2 == 1)) return;
    BindingsSource* source = Source();
    const bool bound = source && source->Bind(waitingFor_ / 2, name, pad);
    // Cancel comes after Bind because it wipes waitingFor_, and before the failure message because
    // it puts the default prompt back.
    Cancel();
    if (!bound) SetPrompt("That one cannot be used.", "Tombol itu tidak bisa dipakai.");
    // All rows are reread, not just this one: binding a name takes it from any other action that
    // had it.
    Refresh();
}

// The static reference is cleared only if it points here, so one menu can't end another's wait.
void ControlsMenu::Cancel() {
    waitingFor_ = -1;
    if (listeningMenu.get() == this) listeningMenu = nullptr;
    SetPrompt("Choose an action, then press its new key or button.",
              "Pilih aksi, lalu tekan tombol barunya.");
}

// Ends a pending wait first, so the next key press isn't taken as a binding on top of the
// defaults.
void ControlsMenu::ResetDefaults() {
    Cancel();
    if (BindingsSource* source = Source()) source->ResetToDefaults();
    Refresh();
}

// Ends the wait when the menu is switched off by any route, not only through Close; otherwise a
// hidden menu would go on listening. Unlike Cancel it leaves the prompt alone, as Open sets it
// anew.
void ControlsMenu::OnDisable() {
    waitingFor_ = -1;
    if (listeningMenu.get() == this) listeningMenu = nullptr;
}

void ControlsMenu::OnDestroy() {
    if (listeningMenu.get() == this) listeningMenu = nullptr;
}

// Row i shows action i, so rows must stay in the source's action order. The loop stops at the
// shorter of the two, and a missing caption is skipped.
void ControlsMenu::Refresh() {
    BindingsSource* source = Source();
    if (!source) return;
    for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < source->ActionCount(); ++i) {
        const int a = static_cast<int>(i);
        if (rows[i].keys) {
            const std::string keys = source->Bound(a, false);
            rows[i].keys->text = keys.empty() ? "-" : keys;
        }
        if (rows[i].pad) rows[i].pad->text = PadCaption(source->Bound(a, true));
    }
}

// The action is appended after the translated text, so it needs no translation of its own here.
void ControlsMenu::SetPrompt(const char* english, const char* indonesian, const std::string& action) {
    if (prompt) prompt->text = LocalizationManager::Pick(english, indonesian) + action;
}

// Builds the panel hidden and returns its menu. Rows are made only if the source service exists at
// this moment; installing one later adds none.
ControlsMenu* BuildControlsPanel(engine::World& w, engine::GameObject* parent) {
    auto* panel = Node(w, parent, kControlsPanel, Fill());
    AddImage(panel, "", engine::Color{0, 0, 0, 0.7f});  // keeps clicks off what lies beneath
    auto* window = Node(w, panel, "Window", Place{Vec2{0.5f}, {0, 0}, {1040, 660}});
    AddImage(window, "hud_window", engine::Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto* menu = panel->AddComponent<ControlsMenu>();
    menu->panel = panel;
    Label(w, window, "Title", Place{Vec2{0.5f, 1}, {0, -36}, {400, 44}}, "Controls", "Kontrol", 30);
    menu->prompt = Readout(w, window, "Prompt", Place{Vec2{0.5f, 1}, {0, -76}, {900, 32}}, "", 20);
    menu->prompt->color = engine::Color{1, 0.85f, 0.3f, 1};

    if (BindingsSource* source = w.service<BindingsSource>()) {
        const int count = source->ActionCount();
        // Rounds up so the left column takes the odd one: 19 actions give 10 on the left and 9 on
        // the right. Action 12 then lands in the right column's third row, at y = -120 - 46 * 2 =
        // -212.
        const int perColumn = (count + 1) / 2;
        for (int a = 0; a < count; ++a) {
            const float x = a < perColumn ? -258.0f : 258.0f;
            const float y = -120.0f - 46.0f * static_cast<float>(a % perColumn);
            const std::string name = source->ActionName(a);
            const ActionLabel* label = LabelOf(name);
            Label(w, window, "Action " + name, Place{Vec2{0.5f, 1}, {x - 160, y}, {180, 40}},
                  label ? label->english : name, label ? label->indonesian : name, 19);
            ControlsMenu::Row row;
            for (bool pad : {false, true}) {
                auto* b = MakeButton(w, window, (pad ? "Pad " : "Key ") + name,
                                     Place{Vec2{0.5f, 1}, {x + (pad ? 160.0f : 15.0f), y}, {136, 38}},
                                     "hud_button");
                engine::Text* caption = Readout(w, &b->go(), "Text", Fill(), "-", 18);
                caption->color = engine::Color{0.1f, 0.1f, 0.14f, 1};
                (pad ? row.pad : row.keys) = caption;
                // The slot encoding that BeginRebind and Assign take apart: action 3 gets 6 for
                // its key and 7 for its controller button.
                CallOnClick(b, menu, "BeginRebind", 2 * a + (pad ? 1 : 0));
            }
            // Pushed once per action, in order, which keeps the row index equal to the action
            // index for Refresh.
            menu->rows.push_back(row);
        }
    }

    auto* reset =
        MakeButton(w, window, "ControlsReset", Place{Vec2{0.5f, 0}, {-130, 44}, {220, 56}}, "hud_button");
    Label(w, &reset->go(), "Text", Fill(), "Defaults", "Bawaan", 22);
    reset->go().AddComponent<UIButton>()->sfxID = "Button_OK";
    CallOnClick(reset, menu, "ResetDefaults");
    auto* back =
        MakeButton(w, window, "ControlsBack", Place{Vec2{0.5f, 0}, {130, 44}, {220, 56}}, "hud_button");
    Label(w, &back->go(), "Text", Fill(), "Back", "Kembali", 22);
    back->go().AddComponent<UIButton>()->sfxID = "Button_OK";
    CallOnClick(back, menu, "Close");
    // Hidden last, once everything is in place; Open shows it and fills the "-" captions.
    panel->SetActive(false);
    return menu;
}

}  // namespace content::hud
