// The road triggers: the distance switch and the town connector's load, unload and grace period.
#include <memory>

#include "frontend/map_manager.h"
#include "road/check_distance.h"
#include "road/town_detector.h"
#include "testkit/testkit.h"

namespace {

class CheckDistanceTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        camera = world().CreateObject("MainCamera");
        camera->tag = "MainCamera";
        engine::GameObject* o = world().CreateObject("Switch");
        o->localPosition = {0, 0, 0};
        sw = o->AddComponent<CheckDistance>();
        sw->obj = world().CreateObject("Detail");
        sw->OnNear.AddBound([this] { ++nears; });
        sw->OnFar.AddBound([this] { ++fars; });
        Frames(1);  // the first frame takes the camera
    }
    engine::GameObject* camera = nullptr;
    CheckDistance* sw = nullptr;
    int nears = 0, fars = 0;
};

// The threshold of 100 belongs to the far side: 99.9 is near, 100.0 is far. The cases alternate,
// so the object has to be switched back on as well as off.
TEST_F(CheckDistanceTest, NearBelowTheThresholdFarFromItOn) {
    struct Case {
        float distance;
        bool near;
    };
    for (const Case c : {Case{99.9f, true}, Case{100.0f, false}, Case{0, true}, Case{250, false}}) {
        SCOPED_TRACE(c.distance);
        nears = fars = 0;
        camera->localPosition = {0, 0, c.distance};
        for (int i = 0; i < 3; ++i) sw->Check();
        // The events report each test, not each change, so three checks at an unchanged distance
        // fire three times.
        EXPECT_EQ(nears, c.near ? 3 : 0) << "at every test";
        EXPECT_EQ(fars, c.near ? 0 : 3);
        EXPECT_EQ(sw->obj->activeSelf(), c.near);
    }
}

TEST_F(CheckDistanceTest, TestsOnceASecondOnlyWhileInView) {
    camera->localPosition = {0, 0, 40};
    sw->OnBecameVisible();
    EXPECT_EQ(nears, 1) << "at once";
    world().Advance(3.5f);
    // One test at once, then one each at 1, 2 and 3 s, makes four by 3.5 s.
    EXPECT_EQ(nears, 4);
    sw->OnBecameInvisible();
    // Moved out of range only after the view is lost, so a timer still running would show up as
    // far events during the next 3 s.
    camera->localPosition = {0, 0, 400};
    world().Advance(3);
    EXPECT_EQ(nears, 4);
    EXPECT_EQ(fars, 0);
    EXPECT_TRUE(sw->obj->activeSelf()) << "out of view it keeps its last state";
    sw->OnBecameVisible();
    EXPECT_EQ(fars, 1);
    EXPECT_FALSE(sw->obj->activeSelf());
}

class TownDetectorTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        world().RegisterScene("Town", [](engine::World& w, engine::Scene&) { w.CreateObject("Town"); });
        world().RegisterScene("SMG-JGJ", [this](engine::World& w, engine::Scene&) {
            // Runs each time the scene is built, so a repeated request that is ignored leaves the
            // count unchanged.
            ++builds;
            w.CreateObject("Road");
        });
        ASSERT_TRUE(world().LoadSceneNow("Town"));
        engine::GameObject* loader = world().CreateObject("MapManager");
        // Inactive while loadMap is cleared, so the manager wakes with the setting already in
        // place.
        loader->SetActive(false);
        loader->AddComponent<MapManager>()->loadMap = false;
        loader->SetActive(true);
        engine::GameObject* edge = world().CreateObject("TownEdge");
        auto* box = edge->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        town = edge->AddComponent<TownDetector>();
    }
    bool Open(const char* name) { return world().GetScene(name) != nullptr; }
    TownDetector* town = nullptr;
    int builds = 0;
};

TEST_F(TownDetectorTest, EnteringLoadsTheRoadOnceAndLeavingUnloadsItFiveSecondsLater) {
    EXPECT_NE(town->col(), nullptr);
    town->LoadMap();
    town->LoadMap();  // listed already
    world().Advance(0.5f);
    EXPECT_TRUE(Open("SMG-JGJ"));
    EXPECT_EQ(builds, 1);
    town->RemovingMap();
    EXPECT_TRUE(town->removing());
    // 4.9 s and then 0.3 s more bracket the five-second grace: the road is still open at 4.9 s and
    // gone by 5.2 s.
    world().Advance(4.9f);
    EXPECT_TRUE(Open("SMG-JGJ"));
    world().Advance(0.3f);
    EXPECT_FALSE(Open("SMG-JGJ"));
    EXPECT_FALSE(town->removing());
    EXPECT_TRUE(MapManager::loadedMap.get().empty());
    EXPECT_TRUE(Open("Town"));
}

TEST_F(TownDetectorTest, ComingBackWithinTheGraceKeepsTheRoadAndAfterItLoadsItAgain) {
    struct Case {
        float away;
        int builds;  // after coming back
        bool unloadedMeanwhile;
    };
    // Four seconds away stays inside the five-second grace, so the road is built once; six seconds
    // passes it, so the road is unloaded and built a second time.
    for (const Case c : {Case{4, 1, false}, Case{6, 2, true}}) {
        SCOPED_TRACE(c.away);
        builds = 0;
        town->LoadMap();
        world().Advance(0.5f);
        ASSERT_TRUE(Open("SMG-JGJ"));
        town->RemovingMap();
        bool unloaded = false;
        // Moves in small steps because the road may close and must be caught closed before LoadMap
        // opens it again.
        for (float t = 0; t < c.away; t += 0.1f) {
            world().Advance(0.1f);
            unloaded |= !Open("SMG-JGJ");
        }
        town->LoadMap();
        world().Advance(6);  // long past any pending unload
        EXPECT_EQ(unloaded, c.unloadedMeanwhile);
        EXPECT_TRUE(Open("SMG-JGJ"));
        EXPECT_EQ(builds, c.builds);
        EXPECT_FALSE(town->removing());
        // Back to the start for the next case.
        town->RemovingMap();
        // Waits out the grace so that the road is unloaded and off the list; a LoadMap for a scene
        // still listed would not build it, and the next case would miscount.
        world().Advance(5.5f);
        ASSERT_FALSE(Open("SMG-JGJ"));
    }
}

TEST_F(TownDetectorTest, AMapThatCannotBeLoadedLeavesTheTownAsItIsWithOneLogLine) {
    // No scene is registered under this name, so the load has to fail.
    town->connectionScene = "Nowhere";
    // Empties the log first, so the count below covers this test's lines only.
    engine::log::ClearTail();
    town->LoadMap();
    world().Advance(1);
    town->LoadMap();  // again while listed: nothing more
    world().Advance(1);
    int lines = 0;
    for (const std::string& line : engine::log::Tail(50))
        lines += line.find("the map 'Nowhere' cannot be loaded") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Open("Town"));
    // Looks for the town's object as well as its scene, since an open scene could still have lost
    // its content.
    EXPECT_NE(world().Find("Town"), nullptr);
    // Leaving forgets it without harm.
    town->RemovingMap();
    world().Advance(5.5f);
    EXPECT_TRUE(Open("Town"));
    EXPECT_TRUE(MapManager::loadedMap.get().empty());
}

}  // namespace
