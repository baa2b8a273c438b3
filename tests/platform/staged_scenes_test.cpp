// Scenes built a piece at a time and taken down a few objects a frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/probe.h"
#include "testkit/testkit.h"

namespace {

// Fixture with one plain scene, open from the start, and two staged scenes whose objects report to
// a shared journal. The journal gives the order of Awake, Start and teardown calls, while the kept
// probe pointers give update counts.
class StagedScenes : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().RegisterScene("Essential", [](engine::World& w, engine::Scene&) { w.CreateObject("Bus"); });
        // The builder captures name by value because it runs long after this loop has ended; the
        // pointer stays good since it refers to a string literal.
        for (const char* name : {"Town", "Village"})
            world().RegisterStagedScene(
                name, [this, name](engine::World& w, engine::Scene&) { return ThreePieces(w, name); });
        world().LoadSceneNow("Essential");
    }
    // Three pieces, one object with a probe each.
    engine::BuildSteps ThreePieces(engine::World& w, std::string scene) {
        // This is a coroutine, so its body goes on after the call that made it has returned. The
        // scene name is therefore taken by value: a reference to the temporary string made from
        // the caller's literal would dangle after the first pause.
        for (const char* part : {"Gate", "Hall", "Tower"}) {
            engine::GameObject* o = w.CreateObject(scene + part);
            probes.push_back(o->AddComponent<testkit::Probe>(&journal, scene + part));
            // Pausing after Gate and Hall but not after Tower makes exactly three pieces. A pause
            // at the end would leave an empty fourth step before the scene counts as built.
            if (std::string(part) != "Tower") co_yield engine::Pause{};
        }
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

    std::vector<std::string> journal;
    std::vector<testkit::Probe*> probes;
};

TEST_F(StagedScenes, ASpreadLoadTakesAPieceAFrameAndStartsNothingBeforeTheWholeSceneIsIn) {
    int loaded = 0;
    // Adds one only for "Town", so the count stays right when other scenes finish loading.
    world().sceneLoaded.push_back([&](engine::Scene& s) { loaded += s.name() == "Town"; });
    auto town = world().LoadSceneAsync("Town", 1, engine::ScenePace::Spread);
    auto village = world().LoadSceneAsync("Village", 1, engine::ScenePace::Spread);
    ASSERT_TRUE(town && village);
    Frames(1);
    // Frame one builds Gate alone, and its Awake runs straight away although the scene is not in
    // yet.
    EXPECT_NE(world().Find("TownGate"), nullptr);
    EXPECT_EQ(world().Find("TownHall"), nullptr);
    EXPECT_EQ(Count("TownGate.Awake"), 1);
    Frames(1);
    EXPECT_NE(world().Find("TownHall"), nullptr);
    EXPECT_FALSE(town->isDone());
    EXPECT_EQ(world().GetScene("Town"), nullptr) << "not loaded while pieces are left";
    // Gate has been awake since the first frame, yet it gets neither Start nor updates while Tower
    // is still to come.
    EXPECT_EQ(Count("TownGate.Start"), 0);
    EXPECT_EQ(probes.front()->updates, 0);
    EXPECT_EQ(world().Find("VillageGate"), nullptr) << "one spread load takes its pieces at a time";
    Frames(1);
    EXPECT_TRUE(town->isDone());
    EXPECT_NE(world().GetScene("Town"), nullptr);
    EXPECT_EQ(loaded, 1);
    Frames(1);
    // Every part awake before the first starts, and they start in the order they woke.
    const auto at = [&](const std::string& e) {
        // An entry that is not in the journal gets the journal's size as its position, so it ranks
        // after all that were recorded.
        return std::find(journal.begin(), journal.end(), e) - journal.begin();
    };
    EXPECT_LT(at("TownTower.Awake"), at("TownGate.Start"));
    EXPECT_LT(at("TownGate.Start"), at("TownHall.Start"));
    EXPECT_GT(probes.front()->updates, 0);
    EXPECT_NE(world().Find("VillageGate"), nullptr) << "the next load goes on once the first is in";
    // With VillageGate built, Hall and Tower remain; at a piece a frame, three frames are enough.
    Frames(3);
    EXPECT_TRUE(village->isDone());
}

TEST_F(StagedScenes, AtOnceEveryPieceRunsInOneFrame) {
    // No pace is given here, so the pauses in the builder don't hold the load back and all three
    // pieces land in the same frame.
    auto op = world().LoadSceneAsync("Town", 1);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    for (const char* name : {"TownGate", "TownHall", "TownTower"})
        EXPECT_NE(world().Find(name), nullptr) << name;
    Frames(1);
    EXPECT_EQ(Count("TownTower.Start"), 1);
    // LoadSceneNow runs a staged builder to its end inside the call: VillageTower, the last piece,
    // is there without another frame.
    ASSERT_TRUE(world().LoadSceneNow("Village"));
    EXPECT_NE(world().Find("VillageTower"), nullptr);
}

TEST_F(StagedScenes, ASpreadUnloadTakesTheLastObjectsFirstAFewAFrame) {
    world().RegisterScene("Street", [this](engine::World& w, engine::Scene&) {
        // Creation order matters here: Road comes first and A to E follow as its children, so
        // taking the last objects first removes E before A and the parent at the very end.
        engine::GameObject* road = w.CreateObject("Road");
        for (const char* name : {"A", "B", "C", "D", "E"})
            w.CreateObject(name, road)->AddComponent<testkit::Probe>(&journal, name);
    });
    world().LoadSceneAsync("Street", 1);
    Frames(2);  // built, then started
    // Six objects at two a frame take three frames: E and D, then C and B, then A and Road.
    world().unloadObjectsPerFrame = 2;
    auto op = world().UnloadSceneAsync("Street", engine::ScenePace::Spread);
    EXPECT_EQ(world().GetScene("Street"), nullptr) << "on its way out at once";
    // Drops the Awake and Start entries, so the whole journal can be compared with the first
    // unload frame alone.
    journal.clear();
    Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"E.OnDisable", "E.OnDestroy", "D.OnDisable", "D.OnDestroy"}));
    EXPECT_NE(world().Find("C"), nullptr);
    Frames(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world().Find("B"), nullptr);
    EXPECT_NE(world().Find("A"), nullptr);
    Frames(1);  // A and the road
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world().Find("Road"), nullptr);
    for (engine::Scene* s : world().loadedScenes()) EXPECT_NE(s->name(), "Street");
}

TEST_F(StagedScenes, AReplacingLoadDropsAHalfBuiltScene) {
    auto op = world().LoadSceneAsync("Town", 1, engine::ScenePace::Spread);
    Frames(1);
    ASSERT_NE(world().Find("TownGate"), nullptr);
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    // The dropped load reports done even though the scene was never completed, so code waiting on
    // the operation is not left hanging.
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world().Find("TownGate"), nullptr);
    // Three frames would have covered the two remaining pieces, so a builder still running would
    // show up as TownHall.
    Frames(3);
    EXPECT_EQ(world().Find("TownHall"), nullptr);
    EXPECT_EQ(Count("TownGate.Start"), 0);
}

}  // namespace
