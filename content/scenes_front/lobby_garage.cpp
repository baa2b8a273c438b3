// The lobby's garage: the showroom with the display bus on its turntable and the orbiting camera,
// and the garage screen with one list per category, the buy and set panels and the body panel.

#include <glm/gtc/quaternion.hpp>

#include "content/hud/widget_kit.h"
#include "content/models/bus_model.h"
#include "content/models/garage_stage.h"
#include "content/models/mesh_picture.h"
#include "content/models/textures.h"
#include "content/scenes_front/lobby_parts.h"
#include "core/strobo_controller.h"
#include "frontend/accesory_button.h"
#include "frontend/lobby_bus_manager.h"
#include "frontend/lobby_buy_button.h"
#include "frontend/lobby_camera_manager.h"
#include "frontend/lobby_manager.h"
#include "platform/audio.h"
#include "presentation/gesture_manager.h"
#include "presentation/outline_element.h"

namespace content::lobby {

using engine::Color;
using engine::Vec2;
using hud::AddImage;
using hud::Label;
using hud::Node;
using hud::Place;
using hud::Readout;

namespace {

const Color kPanel{0.08f, 0.1f, 0.16f, 0.88f};
const Color kItem{0.22f, 0.28f, 0.42f, 1};
const Color kFrame{1, 0.8f, 0.15f, 1};
const Color kBuy{0.15f, 0.6f, 0.25f, 1};
// The lists place buttons 112 by 104 apart, which leaves gaps of 12 and 14 between them for the
// highlight frame.
constexpr Vec2 kItemSize{100, 90};

// Forwards to the kit's button and adds only this screen's default colour and text size.
engine::Button* TextButton(engine::World& w, engine::GameObject* parent, const std::string& name,
                           const Place& p, const char* english, const char* indonesian, Color color = kItem,
                           int fontSize = 20) {
    return hud::TextButton(w, parent, name, p, english, indonesian, color, fontSize);
}

// One item button: its face, the highlight-frame holder (its click moves the frame here) and the
// lock badge.
engine::Prefab ItemTemplate(const char* name, bool picture = false) {
    // The lambda builds a fresh button for each copy the catalogue makes, long after this function
    // has returned. Both captures are copies, but `name` is a bare pointer, so callers have to
    // pass a string literal.
    return engine::Prefab{name, [name, picture](engine::World& w) {
                              // The clickable rectangle is clear; its face is a child, so that the
                              // highlight frame (put first among the children) shows round it.
                              auto* o = Node(w, nullptr, name, Place{Vec2{0, 1}, Vec2{0}, kItemSize});
                              AddImage(o, "", Color{0, 0, 0, 0});
                              AddImage(Node(w, o, "Face", hud::Fill()), "rounded", kItem);
                              auto* item = o->AddComponent<AccesoryButton>();
                              if (picture) {
                                  // The item's picture over the face (the catalogue names it).
                                  auto* pic = Node(w, o, "Picture", Place{Vec2{0.5f}, Vec2{0}, {76, 76}});
                                  item->img = AddImage(pic, "", Color{1});
                                  // The picture lies over the button's rectangle, so it must let
                                  // clicks through to it.
                                  item->img->raycastTarget = false;
                                  // Starts hidden, so a button with no picture named yet shows
                                  // only its face and label.
                                  pic->SetActive(false);
                              }
                              item->btn = o->AddComponent<engine::Button>();
                              item->outlineElement = o->AddComponent<OutlineElement>();
                              OutlineElement* frame = item->outlineElement;
                              item->btn->onClick.AddBound([frame] { frame->SetActive(); });
                              item->label = Readout(w, o, "Label", hud::Fill(), "", 20);
                              // The badge's centre is 16 in from the button's bottom right corner;
                              // being 26 wide it stays 3 clear of the edges.
                              item->lockGO = Node(w, o, "Lock", Place{Vec2{1, 0}, {-16, 16}, {26, 26}});
                              AddImage(item->lockGO, "rounded", Color{0.75f, 0.1f, 0.1f, 1});
                              Readout(w, item->lockGO, "Text", hud::Fill(), "$", 18);
                              return o;
                          }};
}

// A list's highlight frame: a golden rim drawn behind the chosen button.
engine::RectTransform* Frame(engine::World& w, engine::GameObject* list) {
    // 112 by 102, so the rim sticks out by 6 on each side of a 100 by 90 button. That fits the
    // gaps between cells without covering a neighbour.
    auto* f = Node(w, list, "Outline", Place{Vec2{0.5f}, Vec2{0}, kItemSize + Vec2{12}});
    AddImage(f, "rounded", kFrame);
    // Nothing is marked until an OutlineElement shows the frame on a button.
    f->SetActive(false);
    return f->GetComponent<engine::RectTransform>();
}

// A buy panel: the price tag and a buy button calling `buy`.
engine::GameObject* BuyPanel(engine::World& w, engine::GameObject* parent, const std::string& name,
                             const Place& p, eBuyType type, LobbyBusManager* garage,
                             void (LobbyBusManager::*buy)()) {
    auto* panel = Node(w, parent, name, p);
    // Switched off before the price tag is added, so the tag has its type and label when it first
    // wakes. The panel is also returned hidden, and whoever wants it seen has to activate it.
    panel->SetActive(false);
    AddImage(panel, "rounded", Color{0, 0, 0, 0.8f});
    auto* tag = panel->AddComponent<LobbyBuyButton>();
    tag->type = type;
    tag->priceLabel = Readout(w, panel, "Price", Place{Vec2{0.5f, 1}, {0, -20}, {p.size.x, 30}}, "", 22);
    tag->priceLabel->color = kFrame;
    engine::Button* b = TextButton(w, panel, "BuyButton", Place{Vec2{0.5f, 0}, {0, 28}, {p.size.x - 20, 44}},
                                   "Buy", "Beli", kBuy);
    // The member pointer lets one builder serve all nine purchases, from BuyLivery to UpgradeSHD.
    // The handler keeps the garage pointer, so the catalogue has to live as long as the panel.
    b->onClick.AddBound([garage, buy] { (garage->*buy)(); });
    return panel;
}

}  // namespace

// Sets up the stage, the display bus, the orbiting camera, the light and the drag input. The
// result carries the bus parts and the turntable, and BuildGarage later hands those parts to the
// catalogue, so this has to run before the menus are built.
GarageScene BuildShowroom(engine::World& w) {
    GarageScene g;
    models::GarageStageParts stage = models::BuildGarageStage(w);
    models::BusOptions options;
    options.interior = false;
    options.driver = false;
    // The bus is a child of the turntable and turns with it. The camera orbits the same object, so
    // bus and view share one centre.
    g.bus = models::BuildBus(w, options, w.CreateObject("LobbyBus", stage.turntable));
    g.turntable = stage.turntable;

    engine::GameObject* cam = w.CreateObject("LobbyCamera");
    // From the stage's view point, stepped to the left: the bus stands in the right half, clear of
    // the lobby's screens.
    cam->SetPositionAndRotation(stage.viewPoint->position() - stage.viewPoint->right() * 5.5f,
                                stage.viewPoint->rotation());
    // Inactive while its components are added, so the orbit has its centre and sensitivity when it
    // wakes.
    cam->SetActive(false);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = Color{0.1f, 0.11f, 0.13f, 1};
    auto* orbit = cam->AddComponent<LobbyCameraManager>();
    orbit->rotationCenter = stage.turntable;
    orbit->sensitivity = 2;
    cam->SetActive(true);

    engine::GameObject* sun = w.CreateObject("Sun");
    sun->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<engine::Light>();
    // A directional light shines the same everywhere, so only the angles set above matter and no
    // position is given.
    light->type = engine::Light::Type::Directional;
    light->intensity = 0.8f;

    // Drags of the mouse (no key needed here), touches and the right stick turn the view.
    engine::GameObject* gestures = w.CreateObject(std::string(kGestureManager));
    // Stays off until the drag and stick settings are in place.
    gestures->SetActive(false);
    auto* gm = gestures->AddComponent<GestureManager>();
    gm->move.clear();
    gm->stickAxis = "Look X";
    gm->SetRegister(true);
    gestures->SetActive(true);
    return g;
}

// Fills one LobbyBusManager with what it works on: button templates, lists, highlight frames, the
// bus's parts, the goods and the buy panels. `lists` is an output and has to be empty on entry,
// because the eight lists are appended to it and then read back by fixed index. The manager is
// switched on only at the very end, when no field is still to be set.
LobbyBusManager* BuildGarage(engine::World& w, engine::GameObject* screen, const GarageScene& scene,
                             std::vector<engine::GameObject*>& lists) {
    // The catalogue wakes with the lobby (once per visit), its lists with the garage screen.
    engine::GameObject* manager = w.CreateObject("LobbyBusManager", screen->parent());
    manager->SetActive(false);  // wakes with its scene data in place
    auto* g = manager->AddComponent<LobbyBusManager>();
    // The lists hang under the screen and vanish with it, while the manager is the screen's
    // sibling and stays awake when the garage is closed.
    engine::GameObject* holder = Node(w, screen, "Catalogue", hud::Fill());
    const models::BusParts& bus = scene.bus;

    // Only rims and bumpers carry a picture; the other items show just a label. There are two
    // bumper lists but one bumper template.
    g->liveryButton = ItemTemplate("LiveryButton");
    g->velgButton = ItemTemplate("VelgButton", true);
    g->klaksonButton = ItemTemplate("KlaksonButton");
    g->parumbaButton = ItemTemplate("ParumbaButton");
    g->bumperButton = ItemTemplate("BumperButton", true);
    g->stroboButton = ItemTemplate("StroboButton");
    // Five columns of 112 make 560, exactly the width of a list. Three rows of 104 take 312 of its
    // 320 height, so a change to one of these numbers calls for a look at the others.
    g->columns = 5;
    g->cellSpacing = {112, 104};

    // The category tabs and the list under each.
    static constexpr std::array<std::array<const char*, 3>, 8> kTabs{{
        {"LiveryList", "Livery", "Livery"},
        {"VelgList", "Rims", "Velg"},
        {"KlaksonList", "Horn", "Klakson"},
        {"ParumbaList", "Parumba", "Parumba"},
        {"FBumperList", "Front bumper", "Bumper depan"},
        {"RBumperList", "Rear bumper", "Bumper belakang"},
        {"StroboList", "Strobe", "Strobo"},
        {"BodyList", "Body", "Bodi"},
    }};
    auto* tabs = Node(w, holder, "Tabs", Place{Vec2{0.5f, 1}, {0, -80}, {580, 56}});
    // A row's position in kTabs is also its index in `lists` and the number passed to
    // ToggleAccList. Inserting or moving a row means changing the fixed indices below as well.
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        // Tabs are 70 wide and 73 apart, which leaves 3 between them. The centres run from -255 to
        // 256, so the eight of them just fill the 580 wide bar.
        const float x = -255.0f + 73.0f * static_cast<float>(i);
        engine::Button* tab =
            TextButton(w, tabs, std::string("Tab") + kTabs[i][0], Place{Vec2{0.5f}, {x, 0}, {70, 50}},
                       kTabs[i][1], kTabs[i][2], Color{0.3f, 0.36f, 0.52f, 1}, 14);
        const int index = static_cast<int>(i);
        // Items that were only being tried on are taken off before another list opens, so a
        // preview does not carry over between categories. The LobbyManager is not passed to this
        // function, so it is looked up on each click, and without one the list does not change.
        tab->onClick.AddBound([index, g] {
            g->ResetLivery();
            g->ResetAccesories();
            g->ResetSDD();
            if (LobbyManager::Instance) LobbyManager::Instance->ToggleAccList(index);
        });
        auto* list = Node(w, holder, kTabs[i][0], Place{Vec2{0.5f, 1}, {0, -275}, {560, 320}});
        // Every list starts hidden; the lobby opens one by its index.
        list->SetActive(false);
        lists.push_back(list);
    }
    // These indices follow the order of kTabs. The eighth list, the body panel, has no field here
    // and is picked up as lists[7] further down.
    g->liveryList = lists[0];
    g->velgList = lists[1];
    g->klaksonList = lists[2];
    g->parumbaList = lists[3];
    g->fBumperList = lists[4];
    g->rBumperList = lists[5];
    g->stroboList = lists[6];
    // Each list has a frame of its own, so the mark in one category stays put while another is
    // browsed.
    g->liveryOutline = Frame(w, g->liveryList);
    g->velgOutline = Frame(w, g->velgList);
    g->klaksonOutline = Frame(w, g->klaksonList);
    g->parumbaOutline = Frame(w, g->parumbaList);
    g->fBumpOutline = Frame(w, g->fBumperList);
    g->rBumpOutline = Frame(w, g->rBumperList);
    g->stroboOutline = Frame(w, g->stroboList);

    // The lobby bus.
    g->bodySHD = bus.bodySHD;
    g->liveryMat = bus.liveryMaterial;
    g->kacaMat = bus.kacaMaterial;
    g->velgMat = bus.velgMaterial;
    // Livery i in the catalogue is LiveryTexture(i), the same call the warm-up steps make, so
    // these are normally painted already.
    for (int i = 0; i < models::kLiveryCount; ++i) g->livery.push_back(models::LiveryTexture(i));
    // The buttons' pictures: each rim's face, each bumper seen at a three-quarter angle.
    auto& pictures = w.renderSettings().pictures;
    // The catalogue holds only names, and the pictures themselves are registered with the world's
    // render settings. Rim 2, for example, has the name garage_velg_2, which leads to
    // RimSprite(2), and its offset sits at the same index.
    for (int i = 0; i < models::kRimCount; ++i) {
        g->velgOffset.push_back(models::RimOffset(i));
        g->velgSprite.push_back("garage_velg_" + std::to_string(i));
        pictures[g->velgSprite.back()] = models::RimSprite(i);
    }
    // Four arrays grow side by side here, so one index gives a bumper's front and rear mesh and
    // the picture names of both.
    for (int i = 0; i < models::kBumperCount; ++i) {
        g->bumperFront.push_back(models::FrontBumperMesh(i));
        g->bumperRear.push_back(models::RearBumperMesh(i));
        g->fBumperSprite.push_back("garage_fbumper_" + std::to_string(i));
        g->rBumperSprite.push_back("garage_rbumper_" + std::to_string(i));
        pictures[g->fBumperSprite.back()] = models::FrontBumperPicture(i);
        pictures[g->rBumperSprite.back()] = models::RearBumperPicture(i);
    }
    g->frontBumper = bus.frontBumper;
    g->rearBumper = bus.rearBumper;
    g->stroboObject = bus.strobo;
    // The strobe bar is optional, and so is its animator. Without the bar no controller is made
    // and stroboController is left as it was.
    if (bus.strobo) {
        g->stroboController = bus.strobo->AddComponent<StroboController>();
        if (bus.stroboAnimator) g->stroboController->stroboAnim.push_back(bus.stroboAnimator);
        g->stroboController->strobeListMat = bus.strobeBarMaterial;
        // One colour per variation, in step with the stroboCount set below; the two have to use
        // the same constant.
        for (int i = 0; i < models::kStrobeVariations; ++i)
            g->stroboController->strobeListColor.push_back(models::StrobeBarColor(i));
    }
    // Horns, parumbas and strobes have no array of meshes or textures here, so the catalogue is
    // told how many there are.
    g->klaksonsCount = audio::kKlaksonCount;
    g->parumbasCount = audio::kParumbaCount;
    g->stroboCount = models::kStrobeVariations;

    // Buy panels: at the foot of their list, or over the clicked horn.
    const Place foot{Vec2{0.5f, 0}, {0, 60}, {240, 110}};
    // The type goes to the price tag and the member pointer to the button, so the two are chosen
    // separately. Both bumper panels use BUMPER, for instance, yet each calls its own purchase.
    g->liveryBuyGO =
        BuyPanel(w, g->liveryList, "LiveryBuy", foot, eBuyType::LIVERY, g, &LobbyBusManager::BuyLivery);
    g->velgBuyGo = BuyPanel(w, g->velgList, "VelgBuy", foot, eBuyType::VELG, g, &LobbyBusManager::BuyVelg);
    g->fBumperBuyGO =
        BuyPanel(w, g->fBumperList, "FBumperBuy", foot, eBuyType::BUMPER, g, &LobbyBusManager::BuyFBumper);
    g->rBumperBuyGO =
        BuyPanel(w, g->rBumperList, "RBumperBuy", foot, eBuyType::BUMPER, g, &LobbyBusManager::BuyRBumper);
    g->stroboBuyGO =
        BuyPanel(w, g->stroboList, "StroboBuy", foot, eBuyType::STROBO, g, &LobbyBusManager::BuyStrobo);
    // Anchored to the list's top left corner like the item buttons, so a button's position can be
    // used for the panel unchanged.
    const Place over{Vec2{0, 1}, Vec2{0}, {200, 110}};
    g->klaksonBuyGO =
        BuyPanel(w, g->klaksonList, "KlaksonBuy", over, eBuyType::KLAKSON, g, &LobbyBusManager::BuyKlakson);
    g->parumbaBuyGO =
        BuyPanel(w, g->parumbaList, "ParumbaBuy", over, eBuyType::KLAKSON, g, &LobbyBusManager::BuyParumba);
    // Asks which of the two slots a parumba goes into. It is hidden at first and shares the buy
    // panel's place, so only one of the two should be open at a time.
    g->parumbaSetGO = Node(w, g->parumbaList, "ParumbaSet", over);
    g->parumbaSetGO->SetActive(false);
    AddImage(g->parumbaSetGO, "rounded", Color{0, 0, 0, 0.8f});
    for (int slot : {1, 2}) {
        // The slots count from 1, and that number is what SetParumba receives. Two buttons 88 wide
        // at -48 and 48 reach from -92 to 92, inside the 200 wide panel with 8 between them.
        engine::Button* b =
            TextButton(w, g->parumbaSetGO, "Slot" + std::to_string(slot),
                       Place{Vec2{0.5f}, {slot == 1 ? -48.0f : 48.0f, 0}, {88, 70}},
                       slot == 1 ? "Horn 1" : "Horn 2", slot == 1 ? "Parumba 1" : "Parumba 2", kBuy, 18);
        b->onClick.AddBound([g, slot] { g->SetParumba(slot); });
    }
    for (int slot : {1, 2}) {
        // Shows which parumba sits in slot 1 or 2. The top left anchor matches the items', so the
        // badge can be put straight onto a button.
        auto* badge = Node(w, g->parumbaList, "ParumbaIndex" + std::to_string(slot),
                           Place{Vec2{0, 1}, Vec2{0}, {30, 30}});
        AddImage(badge, "circle", kFrame);
        Readout(w, badge, "Text", hud::Fill(), std::to_string(slot), 18)->color = Color{0, 0, 0, 1};
        (slot == 1 ? g->parumbaIndex1 : g->parumbaIndex2) = badge;
    }

    // Counters.
    g->unlockedBus =
        Readout(w, g->liveryList, "UnlockedBus", Place{Vec2{1, 0}, {-50, 20}, {100, 30}}, "", 20);
    g->unlockedParumba =
        Readout(w, g->parumbaList, "UnlockedParumba", Place{Vec2{1, 0}, {-50, 20}, {100, 30}}, "", 20);

    // The body panel: SHD or SDD, their fare tickets, the SDD purchase and the SHD seat upgrade.
    engine::GameObject* body = lists[7];
    // Makes one of the two body buttons together with its outline. Capturing by reference is fine
    // only because the lambda is used up within this function; the click handler inside it copies
    // what it keeps.
    auto bodyButton = [&](const char* name, const char* caption, float x, bool sdd) {
        engine::Button* b =
            TextButton(w, body, name, Place{Vec2{0.5f, 1}, {x, -60}, {200, 80}}, caption, caption);
        // A clear rectangle over a face of its own: the frame shows round the face.
        b->go().GetComponent<engine::Image>()->color = Color{0, 0, 0, 0};
        auto* face = Node(w, &b->go(), "Face", hud::Fill());
        AddImage(face, "rounded", kItem);
        // TextButton has already added the caption, so the face has to go first among the children
        // or it would cover the text.
        face->SetSiblingIndex(0);
        auto* e = b->go().AddComponent<OutlineElement>();
        e->outline = Frame(w, body);
        // Frame sizes itself for the item buttons. This button is 200 by 80, so the size is
        // replaced to keep the same rim of 6 on each side.
        e->outline->sizeDelta = Vec2{212, 92};
        e->group = eGroupOutline::NONE;
        b->onClick.AddBound([g, sdd] { g->SetSDD(sdd); });
        return e;
    };
    g->shdButton = bodyButton("SHDButton", "SHD", -110, false);
    g->sddButton = bodyButton("SDDButton", "SDD", 110, true);
    // Both buttons use one frame, so choosing one body takes the mark off the other.
    g->sddButton->outline = g->shdButton->outline;
    // The three texts made with this helper lie on the same spot, and so do the two fare tickets
    // below. At most one of each set may be visible at a time.
    auto info = [&](const char* name, const char* english, const char* indonesian) {
        engine::Text* t =
            Label(w, body, name, Place{Vec2{0.5f, 1}, {0, -135}, {520, 60}}, english, indonesian, 20);
        return &t->go();
    };
    g->shdInfo = info("SHDInfo", "High deck: 8 seats held back until the upgrade",
                      "High deck: 8 kursi ditahan sampai upgrade");
    g->shdBInfo =
        info("SHDBInfo", "High deck, upgraded: every seat for sale", "High deck upgrade: semua kursi dijual");
    g->sddInfo = info("SDDInfo", "Double deck: 11 seats held back", "Double deck: 11 kursi ditahan");
    g->shdTicket =
        &Readout(w, body, "SHDTicket", Place{Vec2{0.5f, 1}, {0, -180}, {300, 36}}, "Fare 225", 24)->go();
    g->sddTicket =
        &Readout(w, body, "SDDTicket", Place{Vec2{0.5f, 1}, {0, -180}, {300, 36}}, "Fare 350", 24)->go();
    g->sddLockedGO =
        &Readout(w, body, "SDDLocked", Place{Vec2{0.5f, 1}, {110, -112}, {200, 24}}, "LOCKED", 16)->go();
    g->sddBuyGO = BuyPanel(w, body, "SDDBuy", foot, eBuyType::SDD, g, &LobbyBusManager::BuySDD);
    g->buttonSHDUpgrade =
        BuyPanel(w, body, "SHDUpgrade", foot, eBuyType::SHD, g, &LobbyBusManager::UpgradeSHD);
    // BuyPanel returns its panel hidden; this is the one that is shown from the start.
    g->buttonSHDUpgrade->SetActive(true);
    // Called by hand once the body panel's objects exist, so the lock state is settled before the
    // manager wakes.
    g->CheckSDDLocked();
    // This has to stay last: once awake, the catalogue may read any of the templates, lists and
    // counts set above.
    manager->SetActive(true);
    return g;
}

}  // namespace content::lobby
