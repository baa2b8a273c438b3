/*
 * Tests the tip panel: when the first tip appears, how the next one is drawn and what a language
 * change does to the tip on show. The fixture builds a hidden panel with a label and hands both to
 * the manager along with an English and a Bahasa list. Tests then either let frames run or call
 * RandomTips directly, and compare currentId with the label's text.
 */
#include <string>
#include <vector>

#include "presentation/localization_manager.h"
#include "presentation/tips_manager.h"
#include "testkit/testkit.h"

namespace {

class TipsTest : public testkit::WorldTest {
  protected:
    TipsManager* MakeTips(std::vector<std::string> eng, std::vector<std::string> indo) {
        auto* obj = world().CreateObject("Tips");
        panel = world().CreateObject("TipPanel", obj);
        panel->SetActive(false);
        label = world().CreateObject("TipLabel", panel)->AddComponent<engine::Text>();
        auto* tips = obj->AddComponent<TipsManager>();
        tips->tipsEng = std::move(eng);
        tips->tipsIndo = std::move(indo);
        tips->tipsGO = panel;
        tips->tipsLabel = label;
        return tips;
    }
    engine::GameObject* panel = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(TipsTest, FirstTipAppearsHalfASecondAfterTheFirstFrame) {
    MakeTips({"a", "b", "c"}, {"x", "y", "z"});
    Frames(20);  // about a third of a second
    EXPECT_FALSE(panel->activeSelf());
    Frames(20);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text.rfind("提示: ", 0), 0u);
}

TEST_F(TipsTest, NeverTheSameTipTwiceInARow) {
    TipsManager* tips = MakeTips({"a", "b", "c"}, {"x", "y", "z"});
    std::vector<int> seen(3, 0);
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        tips->RandomTips();
        ASSERT_NE(tips->currentId, last);
        last = tips->currentId;
        ++seen[static_cast<std::size_t>(last)];
        EXPECT_EQ(label->text, "提示: " + tips->tipsEng[static_cast<std::size_t>(last)]);
    }
    // Over 300 draws from three tips, a count of zero points to a tip that cannot be drawn, not to
    // bad luck.
    for (int n : seen) EXPECT_GT(n, 0);
}

TEST_F(TipsTest, ASingleTipIsShownEveryTime) {
    TipsManager* tips = MakeTips({"only"}, {"satu"});
    // With one tip there is no other to move to, so the no-repeat rule has to give way here.
    for (int i = 0; i < 5; ++i) {
        tips->RandomTips();
        EXPECT_EQ(tips->currentId, 0);
        EXPECT_EQ(label->text, "提示: only");
    }
}

TEST_F(TipsTest, LanguageChangeReshowsTheSameTip) {
    TipsManager* tips = MakeTips({"a", "b", "c"}, {"x", "y", "z"});
    tips->RandomTips();
    const int id = tips->currentId;
    LocalizationManager::SetBahasa(true);
    EXPECT_EQ(tips->currentId, id);
    // The index stays and only the list changes: with id 1 the label goes from "b" to "y".
    EXPECT_EQ(label->text, "提示: " + tips->tipsIndo[static_cast<std::size_t>(id)]);
    tips->RandomTips();
    EXPECT_EQ(label->text, "提示: " + tips->tipsIndo[static_cast<std::size_t>(tips->currentId)]);
}

}  // namespace
