// The lobby's menus: the bottom bar (garage, drive), the right bar (settings, statistics, driver),
// their screens, the continue-or-decline dialog of a saved trip, and the focus frame that the arrow
// keys and a controller's d-pad move.

#include "content/hud/widget_kit.h"
#include "content/map/map_library.h"
#include "content/scenes_front/lobby_parts.h"
#include "frontend/lobby_bus_manager.h"
#include "frontend/lobby_manager.h"
#include "frontend/scene_navigation.h"
#include "presentation/focus_navigator.h"
#include "presentation/localization_manager.h"
#include "presentation/text_input.h"

namespace content::lobby {

using engine::Color;
using engine::Vec2;
using hud::AddImage;
using hud::Label;
using hud::Node;
using hud::Place;
using hud::Readout;

namespace {

const Color kPanel{0.08f, 0.1f, 0.16f, 0.9f};
const Color kBar{0.2f, 0.3f, 0.5f, 1};
const Color kGo{0.9f, 0.55f, 0.1f, 1};

engine::Button* TextButton(engine::World& w, engine::GameObject* parent, const std::string& name,
                           const Place& p, const char* english, const char* indonesian, Color color = kBar,
                           int fontSize = 22) {
    return hud::TextButton(w, parent, name, p, english, indonesian, color, fontSize);
}

// A screen of a menu bar: a panel at the left of the lobby with its heading and a close button.
engine::GameObject* Screen(engine::World& w, engine::GameObject* canvas, const std::string& name,
                           const char* english, const char* indonesian, LobbyManager* lobby) {
    // The panel's centre is 330 from the left edge and it is 620 wide, so it covers 20 to 640 and
    // leaves the right side free for the bus. It stays hidden until a bar button opens it.
    auto* s = Node(w, canvas, name, Place{Vec2{0, 0.5f}, {330, 0}, {620, 430}});
    s->SetActive(false);
    AddImage(s, "rounded", kPanel);
    Label(w, s, "Heading", Place{Vec2{0.5f, 1}, {0, -26}, {400, 40}}, english, indonesian, 28);
    engine::Button* close = TextButton(w, s, "Close", Place{Vec2{1, 1}, {-34, -26}, {48, 40}}, "X", "X",
                                       Color{0.6f, 0.15f, 0.15f, 1});
    // Closing goes through the lobby instead of hiding the panel directly, so the lobby knows that
    // no menu is open.
    close->onClick.AddBound([lobby] { lobby->DeactivateMenu(); });
    return s;
}

// A row of a settings screen: a caption and toggles, one of which is on.
std::vector<engine::Toggle*> Choices(engine::World& w, engine::GameObject* screen, const std::string& name,
                                     float y, const char* english, const char* indonesian,
                                     const std::vector<std::pair<const char*, const char*>>& options) {
    engine::Text* caption =
        Label(w, screen, name, Place{Vec2{0, 1}, {105, y}, {180, 36}}, english, indonesian, 20);
    caption->alignment = engine::Text::Align::Left;
    std::vector<engine::Toggle*> toggles;
    // Toggles are 124 wide in steps of 128. The first spans 227 to 351 and a third ends at 607, so
    // three are the most that fit on a 620 wide screen.
    float x = 225;
    for (std::size_t i = 0; i < options.size(); ++i, x += 128)
        toggles.push_back(hud::MakeToggle(w, screen, name + std::to_string(i),
                                          Place{Vec2{0, 1}, {x + 64, y}, {124, 40}}, options[i].first,
                                          options[i].second));
    // A single option is left as a plain switch that can be turned off. Only two or more are tied
    // together.
    if (toggles.size() > 1) hud::MakeRadio(toggles);
    return toggles;
}

// Puts the caption at the left and the value at the right of one line. The value is returned for
// the LobbyManager to fill and reads 0 until then.
engine::Text* Statistic(engine::World& w, engine::GameObject* screen, const std::string& name, float y,
                        const char* english, const char* indonesian) {
    engine::Text* caption =
        Label(w, screen, name + "Caption", Place{Vec2{0, 1}, {170, y}, {280, 40}}, english, indonesian, 24);
    caption->alignment = engine::Text::Align::Left;
    engine::Text* value = Readout(w, screen, name, Place{Vec2{1, 1}, {-150, y}, {260, 40}}, "0", 26);
    value->alignment = engine::Text::Align::Right;
    return value;
}

}  // namespace

// Creates the LobbyManager switched off, builds the screens, bars and saved-trip dialog into its
// fields, wakes it and then sets up keyboard focus. The click handlers keep plain pointers to the
// lobby, the navigation and the catalogue, so those have to live as long as the canvas. Expects
// the result of BuildShowroom, whose bus the garage works on.
LobbyManager* BuildLobbyMenus(engine::World& w, engine::GameObject* canvas, const GarageScene& garage) {
    engine::GameObject* holder = w.CreateObject("LobbyManager", canvas);
    holder->SetActive(false);  // wakes with its scene data in place
    auto* lobby = holder->AddComponent<LobbyManager>();
    auto* nav = canvas->GetComponent<SceneNavigation>();
    // BuildHomeScene has normally added the component already; a canvas without one gets it here.
    if (!nav) nav = canvas->AddComponent<SceneNavigation>();

    // The driver's name, top centre.
    auto* nameTag = Node(w, canvas, "PlayerNameTag", Place{Vec2{0.5f, 1}, {0, -40}, {360, 50}});
    AddImage(nameTag, "rounded", Color{0, 0, 0, 0.45f});
    lobby->playerName2 = Readout(w, nameTag, "Name", hud::Fill(), "", 26);

    // Screens.
    engine::GameObject* garageScreen =
        Screen(w, canvas, std::string(kGarageScreen), "Garage", "Garasi", lobby);
    std::vector<engine::GameObject*> lists;
    // `lists` goes in empty and comes back with eight entries in tab order. It becomes accList
    // below, which gives ToggleAccList its indices.
    LobbyBusManager* catalogue = BuildGarage(w, garageScreen, garage, lists);
    // Leaving the garage puts the fitted items back on the bus in place of any preview.
    auto endPreview = [catalogue] {
        catalogue->ResetLivery();
        catalogue->ResetAccesories();
        catalogue->ResetSDD();
    };
    // Comes on top of the handler that Screen bound, so this Close button both shuts the menu and
    // ends the preview.
    garageScreen->Find("Close")->GetComponent<engine::Button>()->onClick.AddBound(endPreview);
    lobby->accList = lists;

    engine::GameObject* city =
        Screen(w, canvas, std::string(kCityScreen), "Choose a city", "Pilih kota", lobby);
    float y = -100;
    for (const std::string& name : map::ShippedMapNames()) {
        if (name == "SMG-JGJ") continue;  // the intercity road is no start
        engine::Button* b = TextButton(w, city, "City " + name, Place{Vec2{0.5f, 1}, {0, y}, {360, 56}},
                                       name.c_str(), name.c_str(), kGo, 26);
        // The name is copied into the handler, which outlives the loop. The city is selected
        // before the scene changes, so that the choice is made by the time the loading card takes
        // over.
        b->onClick.AddBound([lobby, nav, name] {
            lobby->SelectCity(name);
            nav->LoadScene("Loading");
        });
        // Buttons are 56 high, so steps of 68 leave 12 between them: -100, -168, -236 and so on.
        // The skipped road never gets here and leaves no gap.
        y -= 68;
    }
    // Also the source of the city name in the saved-trip dialog below.
    lobby->locationLabel = Readout(w, city, "Location", Place{Vec2{0.5f, 0}, {0, 40}, {400, 36}}, "", 24);

    engine::GameObject* settings =
        Screen(w, canvas, std::string(kSettingsScreen), "Settings", "Pengaturan", lobby);
    lobby->steerToggle = Choices(w, settings, "Steer", -80, "Steering", "Kemudi",
                                 {{"Buttons", "Tombol"}, {"Wheel", "Setir"}, {"Tilt", "Miring"}});
    lobby->positionToggle =
        Choices(w, settings, "Pedals", -130, "Pedals", "Pedal", {{"Left", "Kiri"}, {"Right", "Kanan"}});
    lobby->highGraphicToggle = Choices(w, settings, "Quality", -180, "Graphics", "Grafis",
                                       {{"Low", "Rendah"}, {"Medium", "Sedang"}, {"High", "Tinggi"}});
    lobby->languageToggle = Choices(w, settings, "Language", -230, "Language", "Bahasa",
                                    {{"English", "English"}, {"Indonesia", "Indonesia"}});
    // Choices returns a list even for one option, hence the [0]. The caption takes the plain name
    // and the toggle the numbered one, Mute and Mute0.
    lobby->muteSound = Choices(w, settings, "Mute", -280, "Sound", "Suara", {{"Mute", "Bisu"}})[0];
    lobby->spionToggle = Choices(w, settings, "Spion", -330, "Mirror", "Spion", {{"Show", "Tampil"}})[0];
    lobby->notifToggle = Choices(w, settings, "Notif", -380, "Reminders", "Pengingat", {{"On", "Aktif"}})[0];
    // An option's position is the value passed on, so Wheel, the second, calls SelectSteerMethod
    // with 1. Reordering the options changes their meaning. The method is given as text, so the
    // compiler does not notice if it is renamed.
    for (int i = 0; i < static_cast<int>(lobby->steerToggle.size()); ++i)
        hud::CallWhenOn(lobby->steerToggle[static_cast<std::size_t>(i)], lobby, "SelectSteerMethod", i);
    for (int i = 0; i < static_cast<int>(lobby->highGraphicToggle.size()); ++i)
        hud::CallWhenOn(lobby->highGraphicToggle[static_cast<std::size_t>(i)], lobby, "SetHighQuality", i);
    // Changing the language turns one toggle off and another on. Only the one going on may act, or
    // the old choice would be set again.
    for (int i = 0; i < static_cast<int>(lobby->languageToggle.size()); ++i)
        lobby->languageToggle[static_cast<std::size_t>(i)]->onValueChanged.AddBound([i](bool on) {
            if (on) LocalizationManager::SetLocalization(i);
        });
    // Left passes true and Right false, each only when it is switched on.
    lobby->positionToggle[0]->onValueChanged.AddBound([lobby](bool on) {
        if (on) lobby->ToggleLeftRight(true);
    });
    lobby->positionToggle[1]->onValueChanged.AddBound([lobby](bool on) {
        if (on) lobby->ToggleLeftRight(false);
    });
    // These three stand alone, so switching off has to be reported just like switching on.
    hud::CallOnChange(lobby->muteSound, lobby, "SetMute");
    hud::CallOnChange(lobby->spionToggle, lobby, "SetSpion");
    hud::CallOnChange(lobby->notifToggle, lobby, "SetNotification");

    engine::GameObject* stats =
        Screen(w, canvas, std::string(kStatisticsScreen), "Statistics", "Statistik", lobby);
    lobby->statisticIncome = Statistic(w, stats, "Income", -110, "Income", "Pendapatan");
    lobby->statisticPassenger = Statistic(w, stats, "Passengers", -170, "Passengers", "Penumpang");
    lobby->statisticDistance = Statistic(w, stats, "Distance", -230, "Distance", "Jarak");
    lobby->statisticPlaytime = Statistic(w, stats, "PlayTime", -290, "Play time", "Waktu main");

    engine::GameObject* driver = Screen(w, canvas, std::string(kDriverScreen), "Driver", "Supir", lobby);
    Label(w, driver, "Hint", Place{Vec2{0.5f, 1}, {0, -100}, {560, 36}}, "Your name (press Enter to type)",
          "Namamu (tekan Enter untuk mengetik)", 20);
    auto* fieldObj = Node(w, driver, std::string(kNameField), Place{Vec2{0.5f, 1}, {0, -170}, {440, 60}});
    AddImage(fieldObj, "rounded", Color{0.95f, 0.95f, 0.97f, 1});
    auto* field = fieldObj->AddComponent<engine::Button>();
    auto* input = field->go().AddComponent<TextInput>();
    // Takes the limit from LobbyManager, so the field and the code that saves the name go by the
    // same length.
    input->characterLimit = static_cast<int>(LobbyManager::kMaxNameLength);
    input->textComponent = Readout(w, &field->go(), "Text", hud::Fill(), "", 28);
    input->textComponent->color = Color{0.1f, 0.1f, 0.15f, 1};
    // With rich text off, markup signs typed into a name appear as they are and do not format it.
    input->textComponent->richText = false;
    // The field is a button, so the mouse and the focus frame can both start the typing; the name
    // is saved when editing ends.
    field->onClick.AddBound([input] { input->BeginEdit(); });
    input->onEndEdit.AddBound([lobby](const std::string& text) { lobby->SavePlayerName(text); });
    lobby->playerName = input;

    // The order decides what the bars open: ToggleBottomMenu(0) is the garage and 1 the city
    // choice. The right-hand screens have to match the rows of kRight below.
    lobby->bottomMenusScreen = {garageScreen, city};
    lobby->rightMenusScreen = {settings, stats, driver};

    // The bars.
    auto* bottom = Node(w, canvas, "BottomMenu", Place{Vec2{0.5f, 0}, {0, 110}, {520, 64}});
    engine::Button* g =
        TextButton(w, bottom, "GarageButton", Place{Vec2{0.5f}, {-130, 0}, {240, 60}}, "Garage", "Garasi");
    // Opening the garage also opens its first list, the liveries, since every list starts hidden.
    g->onClick.AddBound([lobby] {
        lobby->ToggleBottomMenu(0);
        lobby->ToggleAccList(0);
    });
    engine::Button* drive = TextButton(w, bottom, "DriveButton", Place{Vec2{0.5f}, {130, 0}, {240, 60}},
                                       "Drive", "Jalan", kGo, 26);
    // This button can be pressed while the garage is open, which bypasses its Close button, so the
    // preview has to be ended here too.
    drive->onClick.AddBound([lobby, endPreview] {
        endPreview();
        lobby->ToggleBottomMenu(1);
    });
    auto* right = Node(w, canvas, "RightMenu", Place{Vec2{1, 0.5f}, {-100, -70}, {180, 220}});
    const std::array<std::array<const char*, 3>, 3> kRight{{{"SettingsButton", "Settings", "Pengaturan"},
                                                            {"StatisticsButton", "Statistics", "Statistik"},
                                                            {"DriverButton", "Driver", "Supir"}}};
    // The centres lie at -34, -106 and -178. With buttons 60 high that leaves 12 between them and
    // ends at 208 of the bar's 220.
    for (int i = 0; i < 3; ++i) {
        engine::Button* b =
            TextButton(w, right, kRight[static_cast<std::size_t>(i)][0],
                       Place{Vec2{0.5f, 1}, {0, -34.0f - 72.0f * static_cast<float>(i)}, {170, 60}},
                       kRight[static_cast<std::size_t>(i)][1], kRight[static_cast<std::size_t>(i)][2]);
        b->onClick.AddBound([lobby, i, endPreview] {
            endPreview();
            lobby->ToggleRightMenu(i);
        });
    }

    // The saved trip: continue it as saved, or drop it and choose a city.
    auto* last = Node(w, canvas, std::string(kLastSessionDialog), hud::Fill());
    // Stays hidden unless a saved trip is found further down.
    last->SetActive(false);
    AddImage(last, "", Color{0, 0, 0, 0.6f});
    auto* box = Node(w, last, "Window", Place{Vec2{0.5f}, {0, 0}, {560, 260}});
    AddImage(box, "rounded", kPanel);
    Label(w, box, "Question", Place{Vec2{0.5f, 1}, {0, -50}, {520, 40}}, "Continue your last trip?",
          "Lanjutkan perjalanan terakhir?", 28);
    Readout(w, box, "City", Place{Vec2{0.5f, 1}, {0, -100}, {400, 36}}, "", 24);
    engine::Button* yes = TextButton(w, box, "ContinueButton", Place{Vec2{0.5f, 0}, {-130, 60}, {230, 60}},
                                     "Continue", "Lanjutkan", kGo);
    // No city is selected on this path, so the saved trip goes to the loading scene untouched.
    yes->onClick.AddBound([last, nav] {
        last->SetActive(false);
        nav->LoadScene("Loading");
    });
    engine::Button* no = TextButton(w, box, "DeclineButton", Place{Vec2{0.5f, 0}, {130, 60}, {230, 60}},
                                    "New trip", "Perjalanan baru");
    // Declining deletes the saved trip and stays in the lobby, where the Drive button leads to the
    // city choice.
    no->onClick.AddBound([lobby, last] {
        lobby->DeleteLastSession();
        last->SetActive(false);
    });
    lobby->lastSessionScreen = last;
    // All screens, toggles and labels are assigned by now. Waking the lobby any earlier would let
    // it run with empty fields.
    holder->SetActive(true);
    // A saved trip offers itself at once; the dialog names its city.
    lobby->CheckLastSession();
    // The text is copied once, so this has to follow CheckLastSession; a city picked later does
    // not alter the dialog.
    box->Find("City")->GetComponent<engine::Text>()->text = lobby->locationLabel->text;

    // Keys and the d-pad move a focus frame over the controls; open dialogs keep it.
    auto* focus = canvas->AddComponent<FocusNavigator>();
    auto* frame = Node(w, canvas, "FocusFrame", Place{Vec2{0.5f}, Vec2{0}, Vec2{10}});
    // The frame lies over the controls it marks, so it must not catch clicks meant for them.
    AddImage(frame, "rounded", Color{0.2f, 0.85f, 1, 1})->raycastTarget = false;
    frame->SetActive(false);
    focus->frame = frame->GetComponent<engine::RectTransform>();
    // The panels that hold the focus while open. BuildHomeScene adds the controls, chest and
    // wallet panels to this list afterwards.
    focus->modal = {garageScreen, city, settings, stats, driver, last};
    // `g` is the garage button of the bottom bar, where the focus begins.
    focus->firstSelected = g;
    return lobby;
}

}  // namespace content::lobby
