/*
 * Runs the chest panel from layout to closing. Start fills the grid and makes the first deal; Deal
 * gives each chest its badge and click action, and a click goes through OpenChest, which pays and,
 * after the first two openings, deals again. ClickCount and r carry the progress between clicks,
 * while the coin total lives in the settings store.
 */
#include "publisher/bao_xiang_1218.h"

#include <algorithm>

#include "platform/tween.h"
#include "publisher/adss.h"

int BaoXiang1218::Coins(const std::string& key) {
    return engine::Settings().GetInt(key, 0);
}

// Null for a missing group or a number outside its children, so OpenChest can take any number.
engine::GameObject* BaoXiang1218::Chest(int i) const {
    return group && i >= 0 && i < group->childCount() ? group->GetChild(i) : nullptr;
}

// Draws until the number is new. This can end only while some number is left to draw; the callers
// here exclude at most two of the nine.
int BaoXiang1218::OtherChest(std::initializer_list<int> taken) {
    for (;;) {
        const int n = world().random().Range(0, kChests);
        if (std::find(taken.begin(), taken.end(), n) == taken.end()) return n;
    }
}

void BaoXiang1218::Start() {
    RefreshCoins();
    // Deal and the layout below both rely on a group with a template in it.
    if (!group || group->childCount() == 0) {
        engine::log::Error("BaoXiang1218: no chest template in the group");
        return;
    }
    const engine::GameObject* first = group->GetChild(0);
    const auto* firstRect = first->GetComponent<engine::RectTransform>();
    // Starts at 1 because child 0 is the template. Without a build function no chests are added
    // and the deal covers those already in the group.
    for (int i = 1; i < kChests && chestPrefab.build; ++i) {
        engine::GameObject* chest = world().Instantiate(chestPrefab, group);
        chest->name = first->name + " (" + std::to_string(i) + ")";
        auto* rect = chest->GetComponent<engine::RectTransform>();
        if (rect && firstRect) {
            // Column and row come from the running number: with 3 columns, chest 5 lands in column
            // 2, row 1, two cellSpacing.x along and one cellSpacing.y subtracted from the
            // template's place.
            const float col = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
            rect->anchoredPosition =
                firstRect->anchoredPosition + engine::Vec2{col * cellSpacing.x, -row * cellSpacing.y};
        }
    }
    const int f1 = world().random().Range(0, kChests);
    const int f2 = OtherChest({f1});
    const int f3 = OtherChest({f1, f2});
    Deal(f1, f2, f3);
}

void BaoXiang1218::Deal(int f1, int f2, int f3) {
    free_ = {f1, f2, f3};
    engine::log::Info("{} {} {} ", f1, f2, f3);
    for (int i = 0; i < group->childCount(); ++i) {
        engine::GameObject* chest = group->GetChild(i);
        const bool isFree = i == f1 || i == f2 || i == f3;
        if (engine::GameObject* badge = chest->Find("video")) badge->SetActive(!isFree);
        auto* button = chest->GetComponent<engine::Button>();
        if (!button) continue;
        // Each deal replaces the click action, as a chest's kind may have changed. Were the old
        // listener kept, one click would also ask for the advertisement of the earlier deal.
        button->onClick.ClearBound();
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, i, isFree] {
            OpenChest(i);
            ADSS* gateway = ADSS::Ins(world());
            if (isFree)
                gateway->ShowCustomAd();
            else
                gateway->ShowAD_JL();
        });
    }
}

void BaoXiang1218::OpenChest(int i) {
    engine::GameObject* chest = Chest(i);
    if (!chest) return;
    auto* button = chest->GetComponent<engine::Button>();
    // A button that is no longer interactable marks an opened chest. The test comes before the
    // count and the coins, so a repeated call pays nothing.
    if (button && !button->interactable) {
        engine::log::Info("BaoXiang1218: chest {} is open already", i);
        return;
    }
    ++ClickCount;
    if (ClickCount >= 3) nextEvent.InvokeFrom(&go());
    if (button) button->interactable = false;
    if (auto* image = chest->GetComponent<engine::Image>()) image->SetEnabled(false);
    AddCoins();
    // "open" goes active before "open/anim" below, since a child can't be seen under an inactive
    // parent.
    if (engine::GameObject* open = chest->Find("open")) open->SetActive(true);
    if (engine::GameObject* badge = chest->Find("video")) badge->SetActive(false);
    if (engine::GameObject* coins = chest->Find("open/anim")) {
        coins->SetActive(true);
        engine::GameObject* counter = 金币 ? 金币->go().parent() : nullptr;
        if (counter) tween::MoveToWidget(*coins, *counter, kFlySeconds, [coins] { coins->SetActive(false); });
    }
    // Opened chests are dealt as free so that their video badges stay hidden. After chest 4 is
    // opened first, the deal is 4 and two others; if 7 follows, it is 4, 7 and one other. Later
    // openings keep that last deal.
    if (ClickCount == 1) {
        r[0] = i;
        const int a = OtherChest({i});
        Deal(i, a, OtherChest({i, a}));
    } else if (ClickCount == 2) {
        r[1] = i;
        Deal(r[0], i, OtherChest({r[0], i}));
    }
}

// The total is stored at once and only the counter waits. Cancelling the pending refresh restarts
// the delay, so two quick openings from 0 show 200 in one step, two seconds after the second.
void BaoXiang1218::AddCoins() {
    engine::Settings().SetInt(CoinString, Coins(CoinString) + kCoinsPerChest);
    CancelInvoke("RefreshCoins");
    Invoke("RefreshCoins", kRefreshDelay);
}

void BaoXiang1218::RefreshCoins() {
    if (金币) 金币->text = std::to_string(Coins(CoinString));
}

// Pays one more chest's worth without waiting for the video's outcome.
void BaoXiang1218::VideoCloseAll() {
    ADSS::Ins(world())->ShowAD_JL();
    AddCoins();
    CloseAll();
}

// The panel is inactive before nextPanelEvent and then ac run, so both find it already hidden.
void BaoXiang1218::CloseAll() {
    go().SetActive(false);
    nextPanelEvent.InvokeFrom(&go());
    if (ac) ac();
}

void BaoXiang1218::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("ClickCount", &BaoXiang1218::ClickCount);
    e.Field("CoinString", &BaoXiang1218::CoinString);
    e.Property<BaoXiang1218, int>("Coins", [](const BaoXiang1218& b) { return Coins(b.CoinString); });
    e.Op("OpenChest", &BaoXiang1218::OpenChest);
    e.Op("VideoCloseAll", &BaoXiang1218::VideoCloseAll);
    e.Op("CloseAll", &BaoXiang1218::CloseAll);
    e.Op("RefreshCoins", &BaoXiang1218::RefreshCoins);
}
