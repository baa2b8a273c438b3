/*
 * Checks how a world loads and unloads named scenes: at once, in the background over several
 * frames, and as a replacement for what is open. The fixture registers two one-object scenes, so
 * finding "Bus" or "Monas" tells which scene is in. Each test makes a request, steps the world
 * with Frames and looks again, because queued requests take effect as frames run.
 */
#include <gtest/gtest.h>

#include "platform/probe.h"
#include "testkit/testkit.h"

class Scenes : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().RegisterScene("Essential", [](engine::World& w, engine::Scene&) { w.CreateObject("Bus"); });
        world().RegisterScene("Jakarta", [](engine::World& w, engine::Scene&) { w.CreateObject("Monas"); });
    }
};

TEST_F(Scenes, BuildListHasIndicesAndUnknownScenesAreRefused) {
    EXPECT_EQ(world().SceneIndex("Jakarta"), 1);
    EXPECT_EQ(world().SceneNameAt(0), "Essential");
    EXPECT_FALSE(world().LoadScene("Atlantis"));
    EXPECT_EQ(world().LoadSceneAsync("Atlantis"), nullptr);
}

TEST_F(Scenes, BackgroundLoadCompletesOverSeveralFramesBesideTheOpenScene) {
    world().LoadSceneNow("Essential");
    // The 3 spreads the load over three frames: after two it has progress but no "Monas", and the
    // third finishes it.
    auto op = world().LoadSceneAsync("Jakarta", 3);
    ASSERT_TRUE(op);
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    Frames(2);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world().Find("Monas"), nullptr);
    EXPECT_GT(op->progress(), 0.0f);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(world().Find("Monas"), nullptr);
    EXPECT_NE(world().Find("Bus"), nullptr);
    EXPECT_EQ(world().activeScene()->name(), "Essential");

    auto un = world().UnloadSceneAsync("Jakarta");
    Frames(1);
    EXPECT_TRUE(un->isDone());
    EXPECT_EQ(world().Find("Monas"), nullptr);
    EXPECT_EQ(world().GetScene("Jakarta"), nullptr);
}

TEST_F(Scenes, SurvivorsOutliveALoadThatReplacesEverythingElse) {
    std::vector<std::string> j;
    world().LoadSceneNow("Essential");
    auto* keeper = world().CreateObject("ADSS");
    keeper->AddComponent<testkit::Probe>(&j, "keeper");
    world().DontDestroyOnLoad(keeper);
    auto* bus = world().Find("Bus");
    // Both probes write to the same journal, so counting OnDestroy entries shows which object the
    // replacing load took down, and that it did so once.
    bus->AddComponent<testkit::Probe>(&j, "bus");
    world().LoadScene("Jakarta");
    EXPECT_NE(world().Find("Bus"), nullptr) << "a replacing load happens at the end of the frame";
    Frames(1);
    EXPECT_EQ(world().Find("Bus"), nullptr);
    EXPECT_EQ(world().Find("ADSS"), keeper);
    EXPECT_NE(world().Find("Monas"), nullptr);
    EXPECT_EQ(std::count(j.begin(), j.end(), "bus.OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "keeper.OnDestroy"), 0);
}
