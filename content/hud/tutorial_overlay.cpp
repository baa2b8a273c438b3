/*
 * Builds the tutorial's overlay, its five lesson panels and the manager whose events show them. A
 * lesson's event switches on the shared overlay together with that lesson's panel; a matching
 * finish event, or an OK button where there is no such event, switches both off. The manager and
 * its two watchers sit on one object that stays inactive until all handlers are bound.
 */
#include "content/hud/tutorial_overlay.h"

#include "content/hud/hud_names.h"
#include "content/hud/widget_kit.h"
#include "presentation/tutorial_fuel_watch.h"
#include "presentation/tutorial_manager.h"
#include "presentation/tutorial_reverse_watch.h"

namespace content::hud {

namespace {

// `name` is the object's name and is not shown to the player. The pointers own nothing; here they
// point to string literals, which last for the whole run.
struct LessonText {
    const char* name;
    const char* english;
    const char* indonesian;
};

// One lesson's panel at the top of the screen; with `ok` a button that closes it.
engine::GameObject* LessonPanel(engine::World& w, engine::GameObject* overlay, const LessonText& t, bool ok) {
    // Made after the overlay's dimming image, so the panel is a later sibling and draws above it.
    auto* panel = Node(w, overlay, t.name, Place{Vec2{0.5f, 1}, {0, -170}, {720, 130}});
    panel->SetActive(false);
    AddImage(panel, "rounded", engine::Color{0.1f, 0.14f, 0.24f, 0.95f});
    // With a button the text moves up by 22. In the 130 high panel it then covers 52 to 122 from
    // the bottom and the button 8 to 52, so the two meet without overlapping.
    Label(w, panel, "Text", Place{Vec2{0.5f}, {0, ok ? 22.0f : 0.0f}, {680, 70}}, t.english, t.indonesian,
          26);
    if (ok) {
        auto* okObj = Node(w, panel, "OkButton", Place{Vec2{0.5f, 0}, {0, 30}, {140, 44}});
        AddImage(okObj, "rounded", engine::Color{0.15f, 0.6f, 0.25f, 1});
        Label(w, okObj, "Label", Fill(), "OK", "OK", 22);
        auto* b = okObj->AddComponent<engine::Button>();
        // Both have to go: an overlay left active would go on catching the clicks meant for the
        // controls.
        b->onClick.AddBound([panel, overlay] {
            panel->SetActive(false);
            overlay->SetActive(false);
        });
    }
    return panel;
}

}  // namespace

TutorialManager* BuildTutorial(engine::World& w, engine::GameObject* hudRoot) {
    auto* overlay = Node(w, hudRoot, kTutorialOverlay, Fill());
    overlay->SetActive(false);
    // The dimming catches the clicks meant for the controls beneath.
    AddImage(Node(w, overlay, "Dim", Fill()), "", engine::Color{0, 0, 0, 0.55f});

    engine::GameObject* holder = w.CreateObject("TutorialManager", hudRoot);
    holder->SetActive(false);  // wakes with its scene data in place
    auto* tut = holder->AddComponent<TutorialManager>();
    // The watchers share the manager's object, so they wake along with it and find their
    // `tutorial` pointer already set.
    holder->AddComponent<TutorialFuelWatch>()->tutorial = tut;
    holder->AddComponent<TutorialReverseWatch>()->tutorial = tut;
    tut->tutGO = overlay;
    // The pedal has to be under the HUD root before this runs; if it is not found, brakeBtn is
    // left as it was.
    if (engine::GameObject* brake = hudRoot->FindDeep(kBrakePedal))
        tut->brakeBtn = brake->GetComponent<engine::Button>();
    tut->gearScroll = hudRoot->FindDeep(kGearText);  // its parent, the gear button, is lifted

    // Returns a handler for one panel. The pointers are captured by value because the handler runs
    // long after this function has returned.
    auto show = [overlay](engine::GameObject* panel) {
        return [overlay, panel] {
            overlay->SetActive(true);
            panel->SetActive(true);
        };
    };
    // The counterpart of `show`. The overlay is shared by all lessons, so this pairing counts on
    // one lesson being open at a time.
    auto hide = [overlay](engine::GameObject* panel) {
        return [overlay, panel] {
            panel->SetActive(false);
            overlay->SetActive(false);
        };
    };
    // No OK button here: the finish event bound below closes the lesson.
    engine::GameObject* lamp = LessonPanel(
        w, overlay,
        {"TrafficLampLesson", "A traffic light ahead: at red, press the brake and wait for green.",
         "Lampu lalu lintas di depan: saat merah, injak rem dan tunggu hijau."},
        false);
    tut->OnTrafficLamp.AddBound(show(lamp));
    tut->OnTrafficLampFinish.AddBound(hide(lamp));
    engine::GameObject* halte = LessonPanel(
        w, overlay,
        {"HalteLesson", "A bus stop: brake and stop inside it, then open the door for the passengers.",
         "Halte: injak rem dan berhenti di dalamnya, lalu buka pintu untuk penumpang."},
        false);
    tut->OnHalte.AddBound(show(halte));
    tut->OnHalteFinish.AddBound(hide(halte));
    engine::GameObject* bensin =
        LessonPanel(w, overlay,
                    {"BensinLesson", "Fuel is running low: fill up at the next fuel station.",
                     "Bensin hampir habis: isi di SPBU berikutnya."},
                    true);
    // This lesson has no finish event bound, so its OK button is what closes it.
    tut->OnBensin.AddBound(show(bensin));
    engine::GameObject* spbu = LessonPanel(w, overlay,
                                           {"SPBULesson", "A fuel station: stop at the pump to buy fuel.",
                                            "SPBU: berhenti di pompa untuk membeli bensin."},
                                           true);
    tut->OnSPBU.AddBound(show(spbu));
    engine::GameObject* mundur =
        LessonPanel(w, overlay,
                    {"MundurLesson",
                     "Reverse gear: the accelerator now backs the bus up. Look behind you and brake to stop.",
                     "Gigi mundur: pedal gas sekarang memundurkan bus. Lihat ke belakang dan injak rem untuk "
                     "berhenti."},
                    false);
    // The reversing lesson hangs on the dead-end events, in spite of the different names.
    tut->OnDeadEnd.AddBound(show(mundur));
    tut->OnDeadEndFinish.AddBound(hide(mundur));
    // Activated last, because an event raised before its handler is bound would show nothing.
    holder->SetActive(true);
    return tut;
}

}  // namespace content::hud
