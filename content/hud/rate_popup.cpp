/*
 * Builds a RateManager and a hidden popup whose three buttons call its answer methods directly.
 * The manager is given the popup in ratePopup and is returned to the caller.
 */
#include "content/hud/rate_popup.h"

#include "content/hud/widget_kit.h"
#include "core/rate_manager.h"

namespace content::hud {

RateManager* BuildRatePopup(engine::World& w, engine::GameObject* hudRoot) {
    // The manager's object is a sibling of the popup, not its child, so hiding the popup does not
    // deactivate the manager.
    auto* holder = w.CreateObject("RateManager", hudRoot);
    auto* rate = holder->AddComponent<RateManager>();
    auto* popup = Node(w, hudRoot, kRatePopup, Fill());
    AddImage(popup, "", engine::Color{0, 0, 0, 0.6f});
    auto* window = Node(w, popup, "Window", Place{Vec2{0.5f}, {0, 0}, {560, 300}});
    AddImage(window, "hud_window", engine::Color{0.12f, 0.14f, 0.2f, 0.95f});
    Label(w, window, "Title", Place{Vec2{0.5f, 1}, {0, -60}, {500, 80}}, "Enjoying the drive? Rate the game!",
          "Suka main? Beri nilai untuk game ini!", 26);
    struct Answer {
        const char* name;
        const char* english;
        const char* indonesian;
        // A pointer to a member function lets one loop wire all three answers, with the method
        // names checked when compiling.
        void (RateManager::*op)();
        float x;
    } answers[] = {{"RateAgreeButton", "Rate now", "Beri nilai", &RateManager::Agree, -180},
                   {"RateLaterButton", "Later", "Nanti", &RateManager::Later, 0},
                   {"RateNeverButton", "Never", "Jangan", &RateManager::Never, 180}};
    for (const Answer& a : answers) {
        auto* button = Node(w, window, a.name, Place{Vec2{0.5f, 0}, {a.x, 60}, {160, 52}});
        AddImage(button, "rounded", engine::Color{0.22f, 0.3f, 0.45f, 1});
        Label(w, button, "Label", Fill(), a.english, a.indonesian, 20);
        // `op` is copied into the handler because the table is local and gone by the time of a
        // click.
        button->AddComponent<engine::Button>()->onClick.AddBound([rate, op = a.op] { (rate->*op)(); });
    }
    popup->SetActive(false);
    rate->ratePopup = popup;
    return rate;
}

}  // namespace content::hud
