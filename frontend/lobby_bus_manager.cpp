/*
 * Fills the garage lists and applies, saves and sells what the player picks from them. OnEnable
 * restores the saved look and then builds the buttons. A click goes through Choose to the method
 * of its category, which previews the item at once; a usable item is then saved, a locked one
 * opens its buy panel. Parumba horns differ: they are saved by SetParumba, into one of two slots.
 * Buy takes the money, records the unlock and chooses the item again. Each click leaves its id in
 * activeItemID, which Buy and SetParumba read later.
 */
#include "frontend/lobby_bus_manager.h"

#include <fmt/format.h>

#include "core/easy_save_manager.h"
#include "core/money_manager.h"
#include "core/strobo_controller.h"
#include "frontend/accesory_button.h"
#include "frontend/lobby_manager.h"
#include "platform/audio.h"
#include "platform/format.h"
#include "platform/save.h"
#include "presentation/group_outline.h"
#include "presentation/outline_element.h"

using ESM = EasySaveManager;

namespace {

template <class T>
bool InRange(const std::vector<T>& v, int i) {
    // An id of -1, used for "none", fails the first test and never reaches the unsigned
    // comparison.
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

void Show(engine::GameObject* o, bool on) {
    // Accepts a null object, as optional panels may be unassigned, and skips objects already in
    // the wanted state.
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void Highlight(OutlineElement* e) {
    if (e) e->SetActive();
}

void SaveUnlock(std::string_view prefix, int id) {
    // The key is the prefix with the id directly behind it, so each item has its own flag.
    save::Store().Save(std::string(prefix) + std::to_string(id), true);
}

// Gives 1 for a usable item and 0 for a locked one, in id order. Ids below freeBelow count as
// usable without a look at the save: with 4 items, freeBelow 2 and only id 3 bought, the result is
// 1, 1, 0, 1.
std::vector<int> States(int count, int freeBelow, bool (*unlocked)(int)) {
    std::vector<int> out;
    // A negative count would turn into a huge size in the cast.
    out.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int id = 0; id < count; ++id) out.push_back(id < freeBelow || unlocked(id) ? 1 : 0);
    return out;
}

int CountOf(std::size_t n) {
    return static_cast<int>(n);
}

}  // namespace

// --- Lists of unlock states ---------------------------------------------------------------------------

std::vector<int> LobbyBusManager::Liveries() {
    // Without a live manager the count is 0 and the list is empty. The free limit of 1 has to
    // agree with the id == 0 tests in PopulateLivery and ChooseLivery.
    return States(_Instance ? CountOf(_Instance->livery.size()) : 0, 1, &ESM::IsLiveryUnlocked);
}
std::vector<int> LobbyBusManager::Velgs() {
    return States(_Instance ? CountOf(_Instance->velgOffset.size()) : 0, 1, &ESM::IsVelgUnlocked);
}
std::vector<int> LobbyBusManager::Klakson() {
    return States(_Instance ? _Instance->klaksonsCount : 0, 1, &ESM::IsKlaksonUnlocked);
}
// The first two horns are free, one for each slot, hence the limit of 2.
std::vector<int> LobbyBusManager::Parumba() {
    return States(_Instance ? _Instance->parumbasCount : 0, 2, &ESM::IsParumbaUnlocked);
}
// No bumper is free, and "none" has no entry here: entry 0 is the first mesh, unlike in the button
// list.
std::vector<int> LobbyBusManager::FrontBumpers() {
    return States(_Instance ? CountOf(_Instance->bumperFront.size()) : 0, 0, &ESM::IsFBumperUnlocked);
}
std::vector<int> LobbyBusManager::RearBumpers() {
    return States(_Instance ? CountOf(_Instance->bumperRear.size()) : 0, 0, &ESM::IsRBumperUnlocked);
}
std::vector<int> LobbyBusManager::Strobo() {
    return States(_Instance ? _Instance->stroboCount : 0, 0, &ESM::IsStroboUnlocked);
}

// --- Enabling -----------------------------------------------------------------------------------------

void LobbyBusManager::OnEnable() {
    // With a usable saved livery this paints the bus and closes the livery buy panel, which
    // ResetAccesories does not touch.
    ChooseLivery(ESM::Livery());
    ResetAccesories();
    // A saved SDD choice that was never paid for falls back to SHD, and SetSDD stores that.
    SetSDD(ESM::IsSDD() && ESM::SDD_Unlocked());
    PopulateLivery();
    PopulateVelg();
    PopulateKlakson();
    PopulateParumba();
    PopulateFrontBumper();
    PopulateRearBumper();
    PopulateStrobo();
    UpdateUnlockedBusLabel();
    UpdateUnlockedParumbaLabel();
}

// --- Populating ---------------------------------------------------------------------------------------

std::vector<AccesoryButton*>& LobbyBusManager::Buttons(Category c) {
    switch (c) {
        case Category::Livery:
            return liveryBtns;
        case Category::Velg:
            return velgBtns;
        case Category::Klakson:
            return klaksonBtns;
        case Category::Parumba:
            return parumbaBtns;
        case Category::FBumper:
            return fBumpBtns;
        case Category::RBumper:
            return rBumpBtns;
        case Category::Strobo:
            // Leaves the switch for the return below, which also gives the function a result on
            // every path.
            break;
    }
    return stroboBtns;
}

// Finds a button by its position, which works because the Populate methods add buttons in
// ascending id order.
AccesoryButton* LobbyBusManager::ButtonAt(Category c, int id) {
    // The lists that start with "none" keep it at index 0.
    const bool withNone = c == Category::FBumper || c == Category::RBumper || c == Category::Strobo;
    auto& list = Buttons(c);
    // Livery 2 is at index 2, but front bumper 2 is at index 3 and "none", id -1, at index 0.
    const int index = withNone ? id + 1 : id;
    // Null when the list holds no such button; MoveOver accepts that, and Buy tests for it.
    return InRange(list, index) ? list[static_cast<std::size_t>(index)] : nullptr;
}

// Shared by the button clicks and Buy, so a bought item takes the same path as a clicked one.
void LobbyBusManager::Choose(Category c, int id) {
    switch (c) {
        case Category::Livery:
            ChooseLivery(id);
            break;
        case Category::Velg:
            ChooseVelg(id);
            break;
        case Category::Klakson:
            ChooseKlakson(id);
            break;
        case Category::Parumba:
            ChooseParumba(id);
            break;
        case Category::FBumper:
            ChooseFBumper(id);
            break;
        case Category::RBumper:
            ChooseRBumper(id);
            break;
        case Category::Strobo:
            ChooseStrobo(id);
            break;
    }
}

// Builds one button, places it in the grid, ties it to its highlight frame and connects the click.
// Returns null if the template or the list is unset, or if the template has no AccesoryButton, so
// callers test the result before they label it.
AccesoryButton* LobbyBusManager::Spawn(Category c, int id, bool usable, bool chosen) {
    const engine::Prefab* tpl = nullptr;
    engine::GameObject* list = nullptr;
    engine::RectTransform* frame = nullptr;
    eGroupOutline group = eGroupOutline::NONE;
    switch (c) {
        case Category::Livery:
            tpl = &liveryButton, list = liveryList, frame = liveryOutline, group = eGroupOutline::LIVERY;
            break;
        case Category::Velg:
            tpl = &velgButton, list = velgList, frame = velgOutline, group = eGroupOutline::VELG;
            break;
        case Category::Klakson:
            tpl = &klaksonButton, list = klaksonList, frame = klaksonOutline, group = eGroupOutline::KLAKSON;
            break;
        case Category::Parumba:
            tpl = &parumbaButton, list = parumbaList, frame = parumbaOutline, group = eGroupOutline::PARUMBA;
            break;
        case Category::FBumper:
            tpl = &bumperButton, list = fBumperList, frame = fBumpOutline, group = eGroupOutline::FBUMPER;
            break;
        case Category::RBumper:
            tpl = &bumperButton, list = rBumperList, frame = rBumpOutline, group = eGroupOutline::RBUMPER;
            break;
        case Category::Strobo:
            tpl = &stroboButton, list = stroboList, frame = stroboOutline, group = eGroupOutline::STROBO;
            break;
    }
    if (!tpl->build || !list) return nullptr;
    auto& buttons = Buttons(c);
    // Taken before the button is added, so it is the button's own grid cell, counted from 0.
    const int index = CountOf(buttons.size());
    engine::GameObject* o = world().Instantiate(*tpl, nullptr);
    o->SetParent(list, false);
    o->localScale = engine::Vec3(1);
    auto* b = o->GetComponent<AccesoryButton>();
    if (!b) return nullptr;
    if (auto* rt = o->GetComponent<engine::RectTransform>()) {
        // At least one column, since the index is divided by this number.
        const int cols = std::max(columns, 1);
        // Both anchors sit at the top left corner, so positions run right and, with negative y,
        // down.
        rt->anchorMin = rt->anchorMax = {0, 1};
        // The half puts the button at the centre of its cell. With 4 columns and a spacing of 100
        // by 80, index 5 is column 1, row 1, at (150, -120).
        rt->anchoredPosition = {cellSpacing.x * (0.5f + static_cast<float>(index % cols)),
                                -cellSpacing.y * (0.5f + static_cast<float>(index / cols))};
    }
    if (b->outlineElement) {
        // The buttons of a list share one frame. It has to be assigned before the Highlight call
        // below.
        b->outlineElement->outline = frame;
        b->outlineElement->group = group;
        b->outlineElement->id = id;
    }
    buttons.push_back(b);
    Show(b->lockGO, !usable);
    // Parumba has two fitted horns at a time, marked by badges, so no single button is
    // highlighted.
    if (chosen && c != Category::Parumba) Highlight(b->outlineElement);
    if (b->btn)
        b->btn->onClick.AddListener([this, c, id] {
            Choose(c, id);
            // Remembered for the buy and set panels, whose buttons pass no id of their own.
            activeItemID = id;
        });
    return b;
}

// Returns whether a picture is shown, so the caller knows if a number is needed in its place. An
// id outside the list or an empty sprite name hides the image.
bool LobbyBusManager::ShowPicture(AccesoryButton* b, const std::vector<std::string>& sprites, int id) {
    if (!b->img) return false;
    const bool shown = InRange(sprites, id) && !sprites[static_cast<std::size_t>(id)].empty();
    b->img->sprite = shown ? sprites[static_cast<std::size_t>(id)] : std::string();
    b->img->go().SetActive(shown);
    return shown;
}

void LobbyBusManager::PopulateLivery() {
    const int saved = ESM::Livery();
    for (int id = 0; id < CountOf(livery.size()); ++id) {
        AccesoryButton* b = Spawn(Category::Livery, id, id == 0 || ESM::IsLiveryUnlocked(id), id == saved);
        // Labels count from 1 while ids count from 0.
        if (b && b->label) b->label->text = "外观\n" + format::D2(id + 1);
    }
}

void LobbyBusManager::PopulateVelg() {
    const int saved = ESM::Velg();
    for (int id = 0; id < CountOf(velgOffset.size()); ++id) {
        AccesoryButton* b = Spawn(Category::Velg, id, id == 0 || ESM::IsVelgUnlocked(id), id == saved);
        // Called even if the button has no label, because it also sets the image.
        const bool pictured = b && ShowPicture(b, velgSprite, id);
        if (b && b->label) b->label->text = pictured ? "" : std::to_string(id + 1);
    }
}

void LobbyBusManager::PopulateKlakson() {
    const int saved = ESM::Klakson();
    for (int id = 0; id < klaksonsCount; ++id) {
        AccesoryButton* b = Spawn(Category::Klakson, id, id == 0 || ESM::IsKlaksonUnlocked(id), id == saved);
        if (b && b->label) b->label->text = std::to_string(id + 1);
    }
}

void LobbyBusManager::PopulateParumba() {
    const int slotA = ESM::ParumbaA(), slotB = ESM::ParumbaB();
    for (int id = 0; id < parumbasCount; ++id) {
        // Passes false for chosen, as the fitted horns are marked below.
        AccesoryButton* b = Spawn(Category::Parumba, id, id < 2 || ESM::IsParumbaUnlocked(id), false);
        if (!b) continue;
        if (b->label) b->label->text = std::to_string(id + 1);
        // The badge sits 30 units left of and 30 above the button's position. If both slots held
        // the same horn, only the first badge would move.
        if (id == slotA)
            MoveOver(parumbaIndex1, b, {-30, 30});
        else if (id == slotB)
            MoveOver(parumbaIndex2, b, {-30, 30});
        engine::log::Info("Parumba 1: {}", id);
    }
    // The badges take the place of the frame here.
    if (parumbaOutline) Show(&parumbaOutline->go(), false);
}

void LobbyBusManager::PopulateFrontBumper() {
    const int saved = ESM::FRONT_BUMPER();
    // Starts at -1 to put "None" first, which ButtonAt counts on. CountOf matters: compared with
    // an unsigned size, -1 would become the largest value and the loop would not run at all.
    for (int id = -1; id < CountOf(bumperFront.size()); ++id) {
        AccesoryButton* b = Spawn(Category::FBumper, id, id < 0 || ESM::IsFBumperUnlocked(id), id == saved);
        if (!b) continue;
        // "None" has no mesh, and -1 must not be used as an index.
        if (b->meshFilter && id >= 0) b->meshFilter->SetMesh(bumperFront[static_cast<std::size_t>(id)]);
        const bool pictured = ShowPicture(b, fBumperSprite, id);
        // Three cases: "None" for -1, no text over a picture, otherwise the number counted from 1.
        if (b->label) b->label->text = id < 0 ? "None" : pictured ? "" : std::to_string(id + 1);
    }
}

void LobbyBusManager::PopulateRearBumper() {
    const int saved = ESM::REAR_BUMPER();
    // Same order as the front list, with "None" at index 0.
    for (int id = -1; id < CountOf(bumperRear.size()); ++id) {
        AccesoryButton* b = Spawn(Category::RBumper, id, id < 0 || ESM::IsRBumperUnlocked(id), id == saved);
        if (!b) continue;
        if (b->meshFilter && id >= 0) b->meshFilter->SetMesh(bumperRear[static_cast<std::size_t>(id)]);
        const bool pictured = ShowPicture(b, rBumperSprite, id);
        if (b->label) b->label->text = id < 0 ? "None" : pictured ? "" : std::to_string(id + 1);
    }
}

void LobbyBusManager::PopulateStrobo() {
    const int saved = ESM::USED_STROBO();
    // Here too -1 adds the "None" button, which is usable without an unlock.
    for (int id = -1; id < stroboCount; ++id) {
        AccesoryButton* b = Spawn(Category::Strobo, id, id < 0 || ESM::IsStroboUnlocked(id), id == saved);
        if (b && b->label) b->label->text = id < 0 ? "None" : "Strobo-" + std::to_string(id + 1);
    }
}

// Puts a floating panel or badge over a list button, shifted by offset. Does nothing if either is
// null.
void LobbyBusManager::MoveOver(engine::GameObject* panel, AccesoryButton* button, engine::Vec2 offset) {
    if (!panel || !button) return;
    // Above the list's buttons, at the button's place: a child of the button's list.
    engine::GameObject* list = button->go().parent();
    if (panel->parent() != list) panel->SetParent(list, false);
    // Read after the move, so the count includes the panel itself and count - 1 is the last place.
    panel->SetSiblingIndex(list ? list->childCount() - 1 : 0);
    auto* to = panel->GetComponent<engine::RectTransform>();
    auto* from = button->go().GetComponent<engine::RectTransform>();
    if (to && from) {
        // The anchors are copied along with the position, since an anchored position means the
        // same place only with the same anchors.
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->anchoredPosition = from->anchoredPosition + offset;
    }
}

// --- Choosing -----------------------------------------------------------------------------------------

void LobbyBusManager::ChooseLivery(int id) {
    // The texture changes even for a locked livery, as a preview; an id outside the list leaves
    // both materials as they are.
    if (InRange(livery, id)) {
        if (liveryMat) liveryMat->mainTexture = livery[static_cast<std::size_t>(id)];
        if (kacaMat) kacaMat->mainTexture = livery[static_cast<std::size_t>(id)];
    }
    if (id == 0 || ESM::IsLiveryUnlocked(id)) {
        // Saved only on this branch, so a locked preview never replaces the stored choice.
        save::Store().Save(ESM::LIVERY, id);
        Show(liveryBuyGO, false);
    } else {
        Show(liveryBuyGO, true);
    }
}

void LobbyBusManager::ChooseVelg(int id) {
    // The rims are parts of one texture: a choice moves the offset and leaves the texture in
    // place.
    if (velgMat && InRange(velgOffset, id)) velgMat->textureOffset = velgOffset[static_cast<std::size_t>(id)];
    if (id == 0 || ESM::IsVelgUnlocked(id)) {
        save::Store().Save(ESM::VELG, id);
        Show(velgBuyGo, false);
    } else {
        Show(velgBuyGo, true);
    }
}

void LobbyBusManager::ChooseKlakson(int id) {
    // Both horn categories stop first, so that two previews do not sound together.
    audio::StopCategory("Klakson");
    audio::StopCategory("Parumba");
    // Sound names count from 1: id 0 plays "Klakson-1".
    audio::Play("Klakson-" + std::to_string(id + 1));
    if (id == 0 || ESM::IsKlaksonUnlocked(id)) {
        save::Store().Save(ESM::KLAKSON, id);
        Show(klaksonBuyGO, false);
    } else {
        // Half a cell above the button that was clicked, so the panel follows the horn it sells.
        MoveOver(klaksonBuyGO, ButtonAt(Category::Klakson, id), {0, cellSpacing.y * 0.5f});
        Show(klaksonBuyGO, true);
    }
}

// Saves nothing. A locked horn gets the buy panel, a usable one the set panel, and one already in
// a slot neither of them.
void LobbyBusManager::ChooseParumba(int id) {
    audio::StopCategory("Parumba");
    audio::StopCategory("Klakson");
    audio::Play("Parumba-" + std::to_string(id + 1));
    AccesoryButton* b = ButtonAt(Category::Parumba, id);
    if (id < 2 || ESM::IsParumbaUnlocked(id)) {
        if (id == ESM::ParumbaA() || id == ESM::ParumbaB()) {
            Show(parumbaSetGO, false);
        } else {
            MoveOver(parumbaSetGO, b, {0, cellSpacing.y * 0.5f});
            Show(parumbaSetGO, true);
        }
        Show(parumbaBuyGO, false);
    } else {
        MoveOver(parumbaBuyGO, b, {0, cellSpacing.y * 0.5f});
        Show(parumbaBuyGO, true);
        Show(parumbaSetGO, false);
    }
}

// Slot 1 is slot A and any other number means slot B. The horn is the one clicked last, from
// activeItemID.
void LobbyBusManager::SetParumba(int slot) {
    // Only a usable horn that is fitted in neither slot gets here: the set panel is offered for no other.
    engine::GameObject* badge = slot == 1 ? parumbaIndex1 : parumbaIndex2;
    MoveOver(badge, ButtonAt(Category::Parumba, activeItemID), {-30, 30});
    if (slot == 1)
        ESM::ParumbaA(activeItemID);
    else
        ESM::ParumbaB(activeItemID);
    Show(parumbaSetGO, false);
}

void LobbyBusManager::ChooseFBumper(int id) {
    if (id < 0) {
        if (frontBumper) Show(&frontBumper->go(), false);
        // Stores the negative id itself; "none" needs no unlock.
        save::Store().Save(ESM::BUMPER_FRONT, id);
        Show(fBumperBuyGO, false);
        return;
    }
    // Shown before the unlock test, so a locked bumper can be seen on the bus while its buy panel
    // is open.
    if (frontBumper && InRange(bumperFront, id)) {
        frontBumper->SetMesh(bumperFront[static_cast<std::size_t>(id)]);
        Show(&frontBumper->go(), true);
    }
    if (!ESM::IsFBumperUnlocked(id)) {
        // Returns without saving, so ResetAccesories can bring back the stored bumper.
        Show(fBumperBuyGO, true);
        return;
    }
    save::Store().Save(ESM::BUMPER_FRONT, id);
    Show(fBumperBuyGO, false);
}

// Works as ChooseFBumper does, with the rear holder, meshes, key and buy panel.
void LobbyBusManager::ChooseRBumper(int id) {
    if (id < 0) {
        if (rearBumper) Show(&rearBumper->go(), false);
        save::Store().Save(ESM::BUMPER_REAR, id);
        Show(rBumperBuyGO, false);
        return;
    }
    if (rearBumper && InRange(bumperRear, id)) {
        rearBumper->SetMesh(bumperRear[static_cast<std::size_t>(id)]);
        Show(&rearBumper->go(), true);
    }
    if (!ESM::IsRBumperUnlocked(id)) {
        Show(rBumperBuyGO, true);
        return;
    }
    save::Store().Save(ESM::BUMPER_REAR, id);
    Show(rBumperBuyGO, false);
}

void LobbyBusManager::ChooseStrobo(int id) {
    // Switched off first, which is the whole effect for "none"; any other id switches the rig on
    // again below.
    Show(stroboObject, false);
    if (id >= 0) {
        Show(stroboObject, true);
        if (stroboController) stroboController->SetVariation(id);
        if (!ESM::IsStroboUnlocked(id)) {
            Show(stroboBuyGO, true);
            // Leaves before the id is stored: the rig shows the locked variation, but the saved
            // one stays.
            return;
        }
    }
    engine::log::Info("Strobo{}", id);
    // Reached by "none" and by unlocked variations.
    ESM::USED_STROBO(id);
    Show(stroboBuyGO, false);
}

// Puts the saved livery back after a preview. It does not touch the buy panel, and a saved id
// outside the list changes nothing.
void LobbyBusManager::ResetLivery() {
    const int id = ESM::Livery();
    if (!InRange(livery, id)) return;
    if (liveryMat) liveryMat->mainTexture = livery[static_cast<std::size_t>(id)];
    if (kacaMat) kacaMat->mainTexture = livery[static_cast<std::size_t>(id)];
}

// Puts the saved rims, strobe and bumpers back on the bus and writes nothing to the save.
void LobbyBusManager::ResetAccesories() {
    const int velg = ESM::Velg();
    if (velgMat && InRange(velgOffset, velg))
        velgMat->textureOffset = velgOffset[static_cast<std::size_t>(velg)];
    Show(stroboObject, false);
    // A negative saved id means no strobe, so the rig stays off.
    if (const int strobo = ESM::USED_STROBO(); strobo >= 0) {
        Show(stroboObject, true);
        if (stroboController) stroboController->SetVariation(strobo);
    }
    Show(stroboBuyGO, false);
    // Shared by the front and rear holders: a saved "none", or an id the mesh list does not have,
    // hides the holder.
    auto bumper = [](engine::MeshRenderer* holder, const std::vector<std::shared_ptr<engine::Mesh>>& meshes,
                     int id) {
        if (!holder) return;
        if (id >= 0 && InRange(meshes, id)) {
            holder->SetMesh(meshes[static_cast<std::size_t>(id)]);
            Show(&holder->go(), true);
        } else {
            Show(&holder->go(), false);
        }
    };
    bumper(frontBumper, bumperFront, ESM::FRONT_BUMPER());
    Show(fBumperBuyGO, false);
    bumper(rearBumper, bumperRear, ESM::REAR_BUMPER());
    Show(rBumperBuyGO, false);
    // The horns' buy and set panels close too: a preview ends here.
    Show(klaksonBuyGO, false);
    Show(parumbaBuyGO, false);
    Show(parumbaSetGO, false);
}

// --- Buying -------------------------------------------------------------------------------------------

void LobbyBusManager::Buy(Category c, int price) {
    // A refused payment ends here with nothing unlocked; UseMoney has then already opened the
    // not-enough panel.
    if (!MoneyManager::UseMoney(price)) return;
    if (AccesoryButton* b = ButtonAt(c, activeItemID)) Show(b->lockGO, false);
    std::string_view prefix;
    switch (c) {
        case Category::Livery:
            prefix = ESM::UNLOCKED_LIVERY;
            break;
        case Category::Velg:
            prefix = ESM::UNLOCKED_VELG;
            break;
        case Category::Klakson:
            prefix = ESM::UNLOCKED_KLAKSON;
            break;
        case Category::Parumba:
            prefix = ESM::UNLOCKED_PARUMBA;
            break;
        case Category::FBumper:
            prefix = ESM::UNLOCKED_F_BUMPER;
            break;
        case Category::RBumper:
            prefix = ESM::UNLOCKED_R_BUMPER;
            break;
        case Category::Strobo:
            prefix = ESM::UNLOCKED_STROBO;
            break;
    }
    // Must come before Choose, which checks the unlock: without it the item would count as locked,
    // stay unsaved and open its buy panel again.
    SaveUnlock(prefix, activeItemID);
    engine::log::Info("garage: bought {}{}", prefix, activeItemID);
    // Saves the item and closes its buy panel. For a Parumba horn it opens the set panel instead
    // of saving, so the player can pick a slot next.
    Choose(c, activeItemID);
    if (AccesoryButton* b = ButtonAt(c, activeItemID)) Highlight(b->outlineElement);
    UpdateUnlockedBusLabel();
    UpdateUnlockedParumbaLabel();
}

void LobbyBusManager::BuyLivery() {
    Buy(Category::Livery, LobbyManager::liveryPrice);
}
void LobbyBusManager::BuyVelg() {
    Buy(Category::Velg, LobbyManager::velgPrice);
}
void LobbyBusManager::BuyKlakson() {
    Buy(Category::Klakson, LobbyManager::klaksonPrice);
}
// Both kinds of horn are sold at klaksonPrice.
void LobbyBusManager::BuyParumba() {
    Buy(Category::Parumba, LobbyManager::klaksonPrice);
}
void LobbyBusManager::BuyFBumper() {
    Buy(Category::FBumper, LobbyManager::bumperPrice);
}
void LobbyBusManager::BuyRBumper() {
    Buy(Category::RBumper, LobbyManager::bumperPrice);
}
void LobbyBusManager::BuyStrobo() {
    Buy(Category::Strobo, LobbyManager::stroboPrice);
}

// --- Body ---------------------------------------------------------------------------------------------

void LobbyBusManager::SetSDD(bool sdd) {
    // Stored even while SDD is still locked; OnEnable and ResetSDD take such a choice back.
    ESM::IsSDD(sdd);
    if (sdd) {
        Highlight(sddButton);
        Show(sddInfo, true);
        Show(sddTicket, true);
        Show(shdInfo, false);
        Show(shdBInfo, false);
        Show(shdTicket, false);
        // Opens the buy panel if SDD is not paid for yet, so a locked body can still be previewed.
        ChooseSDD();
        Show(buttonSHDUpgrade, false);
    } else {
        Highlight(shdButton);
        Show(sddBuyGO, false);
        Show(sddInfo, false);
        Show(sddTicket, false);
        // Decides between the two SHD info panels and whether the upgrade is still offered.
        const bool upgraded = ESM::SHD_Upgraded();
        Show(shdInfo, !upgraded);
        Show(shdBInfo, upgraded);
        Show(buttonSHDUpgrade, !upgraded);
        Show(shdTicket, true);
    }
    // Only the SHD body is switched here; it is hidden for SDD.
    Show(bodySHD, !sdd);
}

void LobbyBusManager::ChooseSDD() {
    Show(sddBuyGO, !ESM::SDD_Unlocked());
}

// The two calls after the payment run whether or not it succeeded. After a refusal the lock badge
// and the buy panel stay; after a purchase both go and SetSDD refreshes the view.
void LobbyBusManager::BuySDD() {
    if (MoneyManager::UseMoney(LobbyManager::sddPrice)) ESM::SDD_Unlocked(true);
    CheckSDDLocked();
    ChooseSDD();
}

void LobbyBusManager::CheckSDDLocked() {
    if (!ESM::SDD_Unlocked()) {
        Show(sddLockedGO, true);
        return;
    }
    Show(sddLockedGO, false);
    // Applies the stored body, which is SDD if the player was previewing it when paying.
    SetSDD(ESM::IsSDD());
}

// Ends an unpaid SDD preview by going back to SHD in the save and on the bus. Once SDD is
// unlocked, the choice stays and only the buy panel closes.
void LobbyBusManager::ResetSDD() {
    if (!ESM::SDD_Unlocked()) {
        ESM::IsSDD(false);
        Highlight(shdButton);
        Show(bodySHD, true);
    }
    Show(sddBuyGO, false);
}

void LobbyBusManager::UpgradeSHD() {
    if (!MoneyManager::UseMoney(LobbyManager::upgradeSHD)) return;
    ESM::SHD_Upgraded(true);
    // Run again so that the info panels and the upgrade button follow the new flag.
    SetSDD(ESM::IsSDD());
}

// --- Counters -----------------------------------------------------------------------------------------

void LobbyBusManager::UpdateUnlockedBusLabel() {
    // Starts at 1 for livery 0, which is free and left out of the loop. Ten liveries with two
    // bought give "3/10".
    int count = 1;
    for (int id = 1; id < CountOf(livery.size()); ++id) count += ESM::IsLiveryUnlocked(id) ? 1 : 0;
    if (unlockedBus) unlockedBus->text = fmt::format("{}/{}", count, livery.size());
}

void LobbyBusManager::UpdateUnlockedParumbaLabel() {
    int count = 0;
    // The free horns are counted inside the loop, so the sum starts at 0. Twelve horns with ids 5
    // and 7 bought give "4/12".
    for (int id = 0; id < parumbasCount; ++id) count += id < 2 || ESM::IsParumbaUnlocked(id) ? 1 : 0;
    if (unlockedParumba) unlockedParumba->text = fmt::format("{}/{}", count, parumbasCount);
}

// These operations are looked up by their text names, so renaming a string breaks whatever calls
// it by that name.
void LobbyBusManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("PopulateLivery", &LobbyBusManager::PopulateLivery);
    e.Op("PopulateVelg", &LobbyBusManager::PopulateVelg);
    e.Op("PopulateFrontBumper", &LobbyBusManager::PopulateFrontBumper);
    e.Op("PopulateRearBumper", &LobbyBusManager::PopulateRearBumper);
    e.Op("ChooseLivery", &LobbyBusManager::ChooseLivery);
    e.Op("ChooseVelg", &LobbyBusManager::ChooseVelg);
    e.Op("ChooseFBumper", &LobbyBusManager::ChooseFBumper);
    e.Op("ChooseRBumper", &LobbyBusManager::ChooseRBumper);
    e.Op("ChooseStrobo", &LobbyBusManager::ChooseStrobo);
    e.Op("BuyLivery", &LobbyBusManager::BuyLivery);
    e.Op("BuyVelg", &LobbyBusManager::BuyVelg);
    e.Op("BuyKlakson", &LobbyBusManager::BuyKlakson);
    e.Op("BuyParumba", &LobbyBusManager::BuyParumba);
    e.Op("BuyFBumper", &LobbyBusManager::BuyFBumper);
    e.Op("BuyRBumper", &LobbyBusManager::BuyRBumper);
    e.Op("BuyStrobo", &LobbyBusManager::BuyStrobo);
    e.Op("SetParumba", &LobbyBusManager::SetParumba);
    e.Op("ResetLivery", &LobbyBusManager::ResetLivery);
    e.Op("ResetAccesories", &LobbyBusManager::ResetAccesories);
    e.Op("SetSDD", &LobbyBusManager::SetSDD);
    e.Op("BuySDD", &LobbyBusManager::BuySDD);
    e.Op("CheckSDDLocked", &LobbyBusManager::CheckSDDLocked);
    e.Op("ResetSDD", &LobbyBusManager::ResetSDD);
    e.Op("ChooseSDD", &LobbyBusManager::ChooseSDD);
    e.Op("UpgradeSHD", &LobbyBusManager::UpgradeSHD);
    e.Op("UpdateUnlockedBusLabel", &LobbyBusManager::UpdateUnlockedBusLabel);
    e.Op("UpdateUnlockedParumbaLabel", &LobbyBusManager::UpdateUnlockedParumbaLabel);
    e.Field("activeItemID", &LobbyBusManager::activeItemID);
    e.Field("klaksonsCount", &LobbyBusManager::klaksonsCount);
    e.Field("parumbasCount", &LobbyBusManager::parumbasCount);
    e.Field("stroboCount", &LobbyBusManager::stroboCount);
}
