#include "presentation/outline_element.h"

#include <optional>
#include <string>

#include "platform/save.h"

namespace {

// The saved choice of a garage list; none for the lists whose choice the frame does not follow.
std::optional<int> SavedChoice(eGroupOutline group) {
    auto& store = save::Store();
    switch (group) {
        case eGroupOutline::LIVERY:
            return store.Load<int>("buslivery", 0);
        case eGroupOutline::VELG:
            return store.Load<int>("velg", 0);
        case eGroupOutline::KLAKSON:
            return store.Load<int>("klakson", 0);
        case eGroupOutline::FBUMPER:
            return store.Load<int>("fBumper", -1);
        case eGroupOutline::RBUMPER:
            return store.Load<int>("rBumper", -1);
        case eGroupOutline::STROBO: {
            // The strobe in use: the stored one only while it is unlocked.
            auto strobo = store.LoadInt("strobo");
            if (strobo && store.Load<bool>("strobo-" + std::to_string(*strobo), false)) return *strobo;
            return -1;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

void OutlineElement::OnEnable() {
    auto saved = SavedChoice(group);
    if (saved && *saved == id) SetActive();
}

void OutlineElement::SetActive() {
    if (!outline) return;
    engine::GameObject& frame = outline->go();
    frame.SetParent(&go(), true);
    outline->anchoredPosition = engine::Vec2{0, 0};
    frame.SetSiblingIndex(0);  // drawn behind the element's own children
    if (!frame.activeSelf()) frame.SetActive(true);
}

void OutlineElement::Deactive() {
    if (outline) outline->go().SetActive(false);
}

void OutlineElement::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SetActive", &OutlineElement::SetActive);
    e.Op("Deactive", &OutlineElement::Deactive);
    e.Field("group", &OutlineElement::group);
    e.Field("id", &OutlineElement::id);
}
