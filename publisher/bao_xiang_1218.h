#pragma once
// The reward-chest panel: nine chests, three of them free, the others asking for a video. Each
// chest opened gives 100 chest coins (the settings value CoinString, "Coin"), whatever the video
// does; its coins fly to the coin counter, which shows the new total two seconds later. After the
// first and the second opening the free chests are dealt anew around the opened ones; from the third
// opening on nextEvent is raised.
//
// A chest is a button with an image and the children "video" (the video badge), "open" (the opened
// look) and "open/anim" (the coins that fly).

#include <array>
#include <functional>
#include <string>

#include "platform/engine.h"

class BaoXiang1218 : public engine::Component {
    BISKOTA_COMPONENT(BaoXiang1218, engine::Component)
  public:
    static constexpr int kChests = 9;
    static constexpr int kCoinsPerChest = 100;
    static constexpr float kRefreshDelay = 2;
    static constexpr float kFlySeconds = 1.5f;

    engine::GameObject* group = nullptr;  // holds the chests; its first child is the template
    // Builds one more chest like the template; the panel makes the other eight with it, placed in
    // rows of `columns` `cellSpacing` apart from the template.
    engine::Prefab chestPrefab;
    int columns = 3;
    engine::Vec2 cellSpacing{0};

    int ClickCount = 0;
    engine::Text* 金币 = nullptr;  // the coin counter
    std::string CoinString = "Coin";
    engine::SceneEvent nextEvent{"BaoXiang1218.nextEvent"};            // from the third opened chest on
    engine::SceneEvent nextPanelEvent{"BaoXiang1218.nextPanelEvent"};  // when the panel closes
    std::function<void()> ac;                                          // run when the panel closes, when set
    std::array<int, 3> r{-1, -1, -1};                                  // the first and second opened chests

    // The free chests now.
    const std::array<int, 3>& freeChests() const { return free_; }
    static int Coins(const std::string& key = "Coin");

    // Opens chest i (its click, before the advertisement of its kind).
    void OpenChest(int i);
    void VideoCloseAll();
    void CloseAll();

    void Start() override;

    static void Expose(engine::Exposer& e);

  private:
    engine::GameObject* Chest(int i) const;
    void Deal(int f1, int f2, int f3);
    // A chest number not in `taken`.
    int OtherChest(std::initializer_list<int> taken);
    void AddCoins();
    void RefreshCoins();

    std::array<int, 3> free_{-1, -1, -1};
};
