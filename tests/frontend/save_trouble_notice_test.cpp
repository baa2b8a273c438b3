// The player sees on screen when progress cannot be saved, once for each new trouble.
#include "frontend/save_trouble_notice.h"

#include <gtest/gtest.h>

#include "platform/store_status.h"
#include "testkit/testkit.h"

namespace {

class SaveTroubleNoticeTest : public testkit::WorldTest {};

TEST_F(SaveTroubleNoticeTest, ABannerNamesTheReasonForAWhileAndGoesWhenSavingWorksAgain) {
    SaveTroubleNotice* notice = SaveTroubleNotice::Install(world());
    Frames(2);
    EXPECT_FALSE(notice->banner->activeSelf());

    store::BeginWriteTrouble("save", "database or disk is full", "save store /x/save.db: ...");
    Frames(1);
    ASSERT_TRUE(notice->banner->activeSelf());
    EXPECT_NE(notice->label->text.find("Progress cannot be saved (database or disk is full)"),
              std::string::npos)
        << notice->label->text;
    // It survives a change of scene, and leaves after a while though the trouble lasts.
    world().RegisterScene("Other", [](engine::World& w, engine::Scene&) { w.CreateObject("Thing"); });
    ASSERT_TRUE(world().LoadSceneNow("Other"));
    ASSERT_NE(world().Find("SaveTroubleNotice"), nullptr);
    Frames(60 * static_cast<int>(SaveTroubleNotice::kShownFor) + 10);
    EXPECT_FALSE(notice->banner->activeSelf());

    // A new trouble shows again; saving that works again takes it away at once.
    store::EndWriteTrouble("save");
    store::BeginWriteTrouble("settings", "attempt to write a readonly database", "settings store ...");
    Frames(1);
    ASSERT_TRUE(notice->banner->activeSelf());
    EXPECT_NE(notice->label->text.find("readonly"), std::string::npos);
    store::EndWriteTrouble("settings");
    Frames(1);
    EXPECT_FALSE(notice->banner->activeSelf());
}

}  // namespace
