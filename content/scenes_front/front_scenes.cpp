/*
 * Builds the splash card, the loading card and the lobby from game objects and components. Both
 * cards take the same path: TitleCanvas makes the backdrop and title, then LoadingController adds
 * the timer and the texture warm-up. The lobby is put together by the builders of lobby_parts.h,
 * and their order matters: the menus need the showroom's bus, and they create the FocusNavigator
 * that the dialogs are registered with afterwards.
 */
#include "content/scenes_front/front_scenes.h"

#include "content/hud/controls_menu.h"
#include "content/map/map_library.h"
#include "content/scenes_front/cache_warm_up.h"
#include "content/scenes_front/lobby_parts.h"
#include "core/money_manager.h"
#include "frontend/loading_manager.h"
#include "frontend/scene_navigation.h"
#include "presentation/focus_navigator.h"
#include "presentation/localized_text.h"
#include "publisher/bao_xiang_1218.h"

namespace content {

namespace {

// Both anchors sit on one point, so sizeDelta is the widget's whole size. A widget that has to
// stretch needs its anchors pulled apart afterwards, as TitleCanvas does with its backdrop.
engine::GameObject* Widget(engine::World& w, engine::GameObject* parent, const char* name,
                           engine::Vec2 anchor, engine::Vec2 size) {
    engine::GameObject* o = w.CreateObject(name, parent);
    o->layer = engine::kUILayer;
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    return o;
}

// A label; with an English text as well it follows the player's language.
void Label(engine::World& w, engine::GameObject* parent, const char* name, const std::string& indonesian,
           engine::Vec2 anchor, int fontSize, const char* english = nullptr) {
    engine::GameObject* o = Widget(w, parent, name, anchor, {900, 80});
    auto* t = o->AddComponent<engine::Text>();
    t->text = indonesian;
    t->fontSize = fontSize;
    if (!english) return;
    o->SetActive(false);  // the texts are in place before the component wakes and picks one
    // English comes first and Indonesian second, the same order as the language toggles in the
    // lobby's settings.
    o->AddComponent<LocalizedText>()->localizedText = {english, indonesian};
    o->SetActive(true);
}

// The splash card passes true to go to the lobby, the loading card false to go on to driving. Both
// get the full painting list, so what the splash card did not reach is taken up again on the
// loading card.
void LoadingController(engine::World& w, const char* name, bool toLobby) {
    engine::GameObject* o = w.CreateObject(name);
    o->SetActive(false);  // wakes with its scene data set
    o->AddComponent<LoadingManager>()->isLoadH = toLobby;
    // The card's wait paints what the next scenes need.
    o->AddComponent<CacheWarmUp>()->steps = TexturePaintingSteps();
    o->SetActive(true);
}

}  // namespace

engine::GameObject* TitleCanvas(engine::World& w, const char* name, const char* title,
                                engine::GameObject* parent, const char* englishTitle) {
    engine::GameObject* canvas = w.CreateObject(name, parent);
    canvas->layer = engine::kUILayer;
    canvas->AddComponent<engine::Canvas>();
    auto* backdrop = Widget(w, canvas, "Backdrop", {0.5f, 0.5f}, {0, 0});
    auto* rt = backdrop->GetComponent<engine::RectTransform>();
    // Anchors in opposite corners with a size of zero make the backdrop cover the whole canvas.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    backdrop->AddComponent<engine::Image>()->color = {0.08f, 0.12f, 0.2f, 1};
    Label(w, canvas, "Title", title, {0.5f, 0.6f}, 64, englishTitle);
    return canvas;
}

void BuildSplashScene(engine::World& w, engine::Scene&) {
    TitleCanvas(w, "SplashCanvas", "biskota");
    lobby::AddNotificationManager(w);
    LoadingController(w, "LoadingManager", true);
}

void BuildLoadingScene(engine::World& w, engine::Scene&) {
    engine::GameObject* canvas = TitleCanvas(w, "LoadingCanvas", "Memuat...", nullptr, "Loading...");
    Label(w, canvas, "Tip", "Berhenti di halte, buka pintu, dan angkut penumpang.", {0.5f, 0.3f}, 24,
          "Stop at the halte, open the door and take the passengers on board.");
    LoadingController(w, "LoadingManager", false);
}

void BuildHomeScene(engine::World& w, engine::Scene&) {
    const lobby::GarageScene garage = lobby::BuildShowroom(w);
    engine::GameObject* canvas = w.CreateObject("HomeCanvas");
    canvas->layer = 5;
    canvas->AddComponent<engine::Canvas>();
    // Added before the menus are built, so that BuildLobbyMenus finds this one and does not add
    // its own.
    canvas->AddComponent<SceneNavigation>();
    lobby::AddNotificationManager(w);
    lobby::BuildFreeGift(w, canvas);
    BaoXiang1218* chests = lobby::BuildChestPanel(w, canvas);
    lobby::BuildPublisherRow(w, canvas, &chests->go());
    lobby::BuildDataConsent(w, canvas);
    lobby::BuildLobbyMenus(w, canvas, garage);
    // BuildLobbyMenus has just added this component, so the lookup has to stay below that call.
    auto* focus = canvas->GetComponent<FocusNavigator>();
    // The controls screen, where something keeps the bindings (the game window).
    hud::ControlsMenu* controls = hud::BuildControlsPanel(w, canvas);
    // Without any binding rows the lobby gets no controls button, and the panel is not listed as
    // modal.
    if (!controls->rows.empty()) {
        engine::GameObject* b = Widget(w, canvas, hud::kControlsButton, {0.89f, 0.92f}, {220, 52});
        b->AddComponent<engine::Image>()->color = {0.25f, 0.3f, 0.45f, 1};
        auto* button = b->AddComponent<engine::Button>();
        button->onClick.AddBound([controls] { controls->Open(); });
        Label(w, b, "Label", "Kontrol", {0.5f, 0.5f}, 24, "Controls");
        focus->modal.insert(focus->modal.begin(), &controls->go());
    }
    // The wallet's panels and the chest panel open above the rest of the lobby and keep the focus.
    for (engine::GameObject* panel : {canvas->Find(lobby::kLastSessionDialog), &chests->go()}) {
        // The last sibling is drawn on top. The chest panel is moved second and so ends up above
        // the saved-trip dialog.
        panel->SetSiblingIndex(canvas->childCount() - 1);
        focus->modal.push_back(panel);
    }
    // BuildFreeGift made the wallet earlier. Either of its panels may be absent, and a null must
    // not get into the modal list.
    if (MoneyManager* wallet = MoneyManager::_Instance) {
        for (engine::GameObject* panel : {wallet->notEnoughMoneyGO, wallet->moneyGO})
            if (panel) focus->modal.push_back(panel);
    }
    // This comes after the loop because each panel moved there took the last place; the frame has
    // to be drawn over them all.
    focus->frame->go().SetSiblingIndex(canvas->childCount() - 1);
}

}  // namespace content
