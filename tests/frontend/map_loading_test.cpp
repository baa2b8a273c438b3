// The map loader, the spawn point and the scene changes of the front end, on the real scenes.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/scenes.h"
#include "content/scenes_front/cache_warm_up.h"
#include "core/easy_save_manager.h"
#include "frontend/loading_manager.h"
#include "frontend/map_manager.h"
#include "frontend/player_bus.h"
#include "frontend/scene_navigation.h"
#include "frontend/spawn_point.h"
#include "frontend/test_game.h"
#include "platform/android.h"
#include "platform/desktop/publisher.h"
#include "platform/save.h"
#include "presentation/localization_manager.h"
#include "testkit/testkit.h"

namespace {

// Most tests store a start city or a last position, open the driving scene and let the map loader
// add the city beside it. Loading spans several frames, so a request is followed by enough frames
// before its result is checked. Results are read from the number of open scenes of a name, the
// bus's position and heading, and the log. The settings, the saved position and the loader's list
// of maps are shared state that outlives a single call, so their order relative to loading
// matters.
class MapLoadingTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
    }
    // Opens the driving scene and runs frames until its start map has loaded.
    void Drive(int frames = 12) {
        // A failed assertion returns only from this helper; the calling test goes on.
        ASSERT_TRUE(world().LoadSceneNow("Essential"));
        Frames(frames);
    }
    // Counts instead of answering yes or no, so that a map added twice shows up as 2.
    int Open(const std::string& name) {
        int n = 0;
        for (engine::Scene* s : world().loadedScenes()) n += s->name() == name;
        return n;
    }
    // Matches by the owning scene, since several maps can be open at once, each with spawn points
    // of its own. Gives null when the city is not open.
    SpawnPoint* SpawnOf(const std::string& city) {
        for (SpawnPoint* p : world().FindObjectsOfType<SpawnPoint>(true))
            if (p->go().scene() && p->go().scene()->name() == city) return p;
        return nullptr;
    }
    // Needs the driving scene, because the player's vehicle is dereferenced unchecked.
    engine::Vec3 BusPosition() { return frontend::PlayerVehicle(world())->go().position(); }
    // Searches only the last 400 lines, so check soon after the event, and clear the tail when an
    // earlier line could match too.
    bool LogHas(const std::string& text) {
        for (auto& line : engine::log::Tail(400))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Height is left out: the saved positions use y = 0, and only the place on the ground is
    // compared.
    static float Flat(engine::Vec3 a, engine::Vec3 b) {
        return glm::distance(engine::Vec2{a.x, a.z}, engine::Vec2{b.x, b.z});
    }
};

TEST_F(MapLoadingTest, WithNoStartCityJakartaIsAddedAndTheBusStandsAtItsSpawnPoint) {
    // Drive is not used here because the canvas has to be seen halfway. The 2 and 10 frames
    // together make the same 12.
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    Frames(2);
    // While the map loads, the loading canvas is up.
    ASSERT_NE(MapManager::_Instance, nullptr);
    EXPECT_TRUE(MapManager::_Instance->canv->activeSelf());
    Frames(10);
    EXPECT_EQ(Open("Jakarta"), 1);
    EXPECT_FALSE(MapManager::_Instance->canv->activeSelf());
    EXPECT_EQ(MapManager::StartMap(), "Jakarta");
    SpawnPoint* spawn = SpawnOf("Jakarta");
    ASSERT_NE(spawn, nullptr);
    EXPECT_LT(Flat(BusPosition(), spawn->go().position()), 0.5f);
    const engine::Vec3 heading = frontend::PlayerVehicle(world())->go().rotation() * engine::kForward;
    // Both headings have length one, so the dot product is the cosine of the angle between them;
    // above 0.99 means less than about 8 degrees apart.
    EXPECT_GT(glm::dot(heading, spawn->go().rotation() * engine::kForward), 0.99f);
    // With no trip to continue, the start location becomes the name of the start city.
    EXPECT_EQ(EasySaveManager::Start_Location(), "Jakarta");
    EXPECT_TRUE(LogHas("False最后位置"));
    EXPECT_TRUE(LogHas("不存在"));
    EXPECT_TRUE(LogHas("场景名Jakarta"));
    EXPECT_TRUE(LogHas("OKK"));
}

TEST_F(MapLoadingTest, ASavedLastPositionPlacesTheBusThere) {
    engine::Settings().SetString("StartCity", "Bandung");
    const engine::Vec3 saved{120, 0, -340};
    // A quarter turn about the vertical axis takes forward to right, which is what the heading is
    // compared with below.
    const engine::Quat turned = engine::Euler(0, 90, 0);
    EasySaveManager::LastPosition(saved);
    EasySaveManager::LastRotation(turned);
    // The saved map must equal the start city, otherwise the position is ignored and the bus goes
    // to the spawn point.
    EasySaveManager::LastMap("Bandung");
    // Deliberately not the city's name, so that overwriting it with "Bandung" would be noticed.
    EasySaveManager::Start_Location("Terminal Leuwipanjang");
    Drive();
    EXPECT_EQ(Open("Bandung"), 1);
    EXPECT_EQ(Open("Jakarta"), 0);
    EXPECT_LT(Flat(BusPosition(), saved), 0.5f);
    const engine::Vec3 heading = frontend::PlayerVehicle(world())->go().rotation() * engine::kForward;
    EXPECT_GT(glm::dot(heading, engine::kRight), 0.99f);
    EXPECT_EQ(EasySaveManager::Start_Location(), "Terminal Leuwipanjang");  // a continued trip keeps it
    EXPECT_TRUE(LogHas("True最后位置"));
    EXPECT_TRUE(LogHas("存在"));
}

// A position saved in one city is not used in another: that city starts at its spawn point.
TEST_F(MapLoadingTest, APositionSavedInAnotherCityIsNotUsed) {
    engine::Settings().SetString("StartCity", "Semarang");
    EasySaveManager::LastPosition(engine::Vec3{120, 0, -340});
    // Only this name rules the position out; the position itself is the one that counts in the
    // test above.
    EasySaveManager::LastMap("Jakarta");
    Drive();
    SpawnPoint* spawn = SpawnOf("Semarang");
    ASSERT_NE(spawn, nullptr);
    EXPECT_LT(Flat(BusPosition(), spawn->go().position()), 0.5f);
    EXPECT_EQ(EasySaveManager::Start_Location(), "Semarang");
    EXPECT_TRUE(LogHas("the saved position is in Jakarta, not Semarang"));
    EXPECT_TRUE(LogHas("不存在"));
}

// The list of loaded maps guards against doubles in two states, while a map is still loading and
// once it is open. Removing a map has to clear its entry, or it could never come back.
TEST_F(MapLoadingTest, AListedMapIsNotAddedTwiceAndComesBackAfterRemoval) {
    engine::Settings().SetString("StartCity", "Semarang");
    Drive();
    const engine::Vec3 before = BusPosition();
    MapManager::AddScene("SMG-JGJ", false);
    MapManager::AddScene("SMG-JGJ", false);  // still loading: refused
    Frames(10);
    EXPECT_EQ(Open("SMG-JGJ"), 1);
    // The comparison includes the order: the start city first, then maps as they were requested.
    EXPECT_EQ(MapManager::loadedMap.get(), (std::vector<std::string>{"Semarang", "SMG-JGJ"}));
    EXPECT_EQ(MapManager::_Instance->lastMap, "Semarang");
    EXPECT_EQ(MapManager::_Instance->targetMap, "SMG-JGJ");
    // A map added on the way leaves the bus where it is.
    EXPECT_LT(glm::distance(BusPosition(), before), 0.5f);
    // Asked again after loading has finished, the map is refused as well.
    MapManager::AddScene("SMG-JGJ", false);
    Frames(10);
    EXPECT_EQ(Open("SMG-JGJ"), 1);

    // After this the map is gone from both the open scenes and the list, and the next request is
    // accepted.
    MapManager::RemoveScene("SMG-JGJ");
    Frames(5);
    EXPECT_EQ(Open("SMG-JGJ"), 0);
    EXPECT_EQ(MapManager::loadedMap.get(), (std::vector<std::string>{"Semarang"}));
    MapManager::AddScene("SMG-JGJ", false);
    Frames(10);
    EXPECT_EQ(Open("SMG-JGJ"), 1);
}

TEST_F(MapLoadingTest, DisablingTheLoaderForgetsEveryListedMap) {
    Drive();
    MapManager* loader = MapManager::_Instance;
    ASSERT_EQ(MapManager::loadedMap.get(), (std::vector<std::string>{"Jakarta"}));
    // The list is static and does not go away with the component, so disabling has to empty it.
    loader->SetEnabled(false);
    EXPECT_TRUE(MapManager::loadedMap.get().empty());
    // Switched off before enabling again, so that the loader does not request its start map and
    // the list stays empty for the check.
    loader->loadMap = false;
    loader->SetEnabled(true);
    EXPECT_TRUE(MapManager::loadedMap.get().empty());
    MapManager::AddScene("Jakarta", true);  // no longer listed, so it is requested again
    // No frame has run since the request: a map is listed when requested, not when loaded. That is
    // what lets a second request in the same frame be refused.
    EXPECT_EQ(MapManager::loadedMap.get(), (std::vector<std::string>{"Jakarta"}));
}

TEST_F(MapLoadingTest, TwoRequestsInOneFrameBothLoadBehindTheDrive) {
    engine::Settings().SetString("StartCity", "Semarang");
    Drive();
    // No frame runs between the two requests, so the second arrives while the first is pending and
    // must neither replace it nor be lost.
    MapManager::AddScene("SMG-JGJ", false);
    MapManager::AddScene("Jogjakarta", false);
    // Two frames into a load is the moment at which the first start map does show the canvas.
    Frames(2);
    // Maps added on the way load with no loading canvas over the drive.
    EXPECT_FALSE(MapManager::_Instance->canv->activeSelf());
    Frames(10);
    EXPECT_EQ(Open("SMG-JGJ"), 1);
    EXPECT_EQ(Open("Jogjakarta"), 1);
    EXPECT_FALSE(MapManager::_Instance->canv->activeSelf());
}

TEST_F(MapLoadingTest, ASavedStartCityThatIsNoCityIsLoggedAndReplacedByJakarta) {
    // Any text, a scene that is no city (drawn over the driving scene), control bytes.
    for (const std::string& saved :
         std::vector<std::string>{"Nowhere", "Home", "Essential", "\x1b[2J" + std::string(100, 'x')}) {
        // Each pass expects the same message, so the lines of the pass before must go or they
        // would satisfy the check.
        engine::log::ClearTail();
        engine::Settings().SetString("StartCity", saved);
        Drive();
        EXPECT_EQ(Open("Jakarta"), 1) << saved;
        // "Home" is a registered scene and would load if asked for, so being loadable is not
        // enough to count as a city.
        EXPECT_EQ(Open("Home"), 0) << saved;
        EXPECT_EQ(MapManager::StartMap(), "Jakarta");
        // The setting itself is replaced, so the bad name does not come back on the next drive.
        EXPECT_EQ(engine::Settings().GetString("StartCity"), "Jakarta");
        EXPECT_TRUE(LogHas("is not a city; starting in Jakarta")) << saved;
        EXPECT_LT(Flat(BusPosition(), SpawnOf("Jakarta")->go().position()), 0.5f) << saved;
        // The saved text may be quoted in the log, but its escape byte must not get there, where a
        // terminal could act on it.
        for (auto& line : engine::log::Tail(400)) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    }
}

TEST_F(MapLoadingTest, MoveBusPositionPutsTheBusBackAtTheSavedPosition) {
    Drive();
    const engine::Vec3 saved{-40, 0, 210};
    // Saved after the map has loaded, so only the explicit call below can move the bus there.
    EasySaveManager::LastPosition(saved);
    EasySaveManager::LastRotation(engine::Euler(0, 180, 0));
    MapManager::_Instance->MoveBusPosition();
    // No frame runs after the move, so the bus has no time to drift and the limit is far tighter
    // than the 0.5 used after loading.
    EXPECT_LT(Flat(BusPosition(), saved), 0.01f);
    const engine::Vec3 heading = frontend::PlayerVehicle(world())->go().rotation() * engine::kForward;
    EXPECT_GT(glm::dot(heading, -engine::kForward), 0.99f);
}

TEST_F(MapLoadingTest, LoadingScreensMoveOnAfterTwoSeconds) {
    struct Case {
        const char* from;
        const char* to;
    };
    for (const Case c : {Case{"Splash", "Home"}, Case{"Loading", "Essential"}}) {
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(world().LoadSceneNow(c.from));
        // At the 30 frames a second the cards are drawn at, the card has painted ahead all it
        // paints before its time is up.
        Frames(57, 1.0f / 30.0f);
        // 57 frames at 1/30 s make 1.9 seconds, just short of the two-second limit, so the card is
        // still up.
        EXPECT_EQ(Open(c.from), 1);
        const auto* warm = world().FindObjectOfType<content::CacheWarmUp>();
        ASSERT_NE(warm, nullptr);
        // All the preparing steps have to be finished while the card is still showing.
        EXPECT_EQ(warm->done, static_cast<int>(warm->steps.size()));
        // This takes the time from 1.9 to 2.1 seconds, past the limit, and the next scene replaces
        // the card.
        world().Advance(0.2f);
        EXPECT_EQ(Open(c.from), 0);
        EXPECT_EQ(Open(c.to), 1);
    }
}

TEST_F(MapLoadingTest, ACityUnloadsTheLoadingSceneOnlyWhileItsControllerIsUp) {
    ASSERT_TRUE(world().LoadSceneNow("Loading"));
    // Loaded beside the loading scene, not in its place, so that scene closes only because the
    // city closes it.
    world().LoadSceneAsync("SMG-JGJ");
    Frames(6);
    EXPECT_EQ(Open("SMG-JGJ"), 1);
    EXPECT_EQ(Open("Loading"), 0);

    ASSERT_TRUE(world().LoadSceneNow("Loading"));
    // The scene stays open but its controller is inactive, and the city then leaves it alone.
    LoadingManager::Instance.get()->go().SetActive(false);
    world().LoadSceneAsync("SMG-JGJ");
    Frames(6);
    EXPECT_EQ(Open("Loading"), 1);
}

TEST_F(MapLoadingTest, SceneButtonsShowTheInterstitialThenChangeScene) {
    auto owned = std::make_unique<desktop::ScriptedPublisher>();
    // The raw pointer is taken before the move, since the bridge owns the publisher afterwards. It
    // is good only as long as the bridge keeps that publisher.
    desktop::ScriptedPublisher* layer = owned.get();
    android::Bridge::Of(world()).SetActivity(std::move(owned));
    ASSERT_TRUE(world().LoadSceneNow("Home"));
    // The lobby's city buttons (behind its drive button) store the start city and go on through the
    // loading screen.
    ASSERT_TRUE(world().Find("DriveButton")->GetComponent<engine::Button>()->Click());
    engine::GameObject* bandung = world().Find("CityScreen")->Find("City Bandung");
    ASSERT_NE(bandung, nullptr);
    ASSERT_TRUE(bandung->GetComponent<engine::Button>()->Click());
    ASSERT_FALSE(layer->calls().empty());
    // Checked before any frame runs: the advert is requested within the click itself, and the
    // scene change is seen one frame later.
    EXPECT_EQ(layer->calls().back().method, "ShowAD_YS");
    Frames(1);
    EXPECT_EQ(Open("Loading"), 1);
    EXPECT_EQ(engine::Settings().GetString("StartCity"), "Bandung");
}

TEST_F(MapLoadingTest, TheLobbyAndLoadingCardSpeakThePlayersLanguage) {
    struct Case {
        const char* scene;
        const char* title;  // a path from the scene's root object
        const char* english;
        const char* indonesian;
    };
    for (const Case c : {Case{"Home", "HomeCanvas/CityScreen/Heading", "Choose a city", "Pilih kota"},
                         Case{"Loading", "LoadingCanvas/Title", "Loading...", "Memuat..."}}) {
        SCOPED_TRACE(c.scene);
        // The language is set before loading, so the first text shows what the scene starts with.
        // It changes while the scene is open, so the second shows that existing text is updated.
        LocalizationManager::Localization(0);
        ASSERT_TRUE(world().LoadSceneNow(c.scene));
        const std::string_view path = c.title;
        // The path is split at its first slash: "HomeCanvas/CityScreen/Heading" gives the root
        // "HomeCanvas" and, below it, "CityScreen/Heading".
        const engine::GameObject* root = world().Find(path.substr(0, path.find('/')));
        ASSERT_NE(root, nullptr);
        engine::GameObject* title = root->Find(path.substr(path.find('/') + 1));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<engine::Text>()->text, c.english);
        LocalizationManager::SetLocalization(1);
        title->parent()->SetActive(true);  // the lobby's screens show when opened
        EXPECT_EQ(title->GetComponent<engine::Text>()->text, c.indonesian);
    }
}

TEST_F(MapLoadingTest, TheTestBootstrapAddsJakarta) {
    // A scene with nothing but this component shows that it needs no other object to bring the
    // city in.
    world().RegisterScene("Bootstrap", [](engine::World& w, engine::Scene&) {
        w.CreateObject("TestGame")->AddComponent<TestGame>();
    });
    ASSERT_TRUE(world().LoadSceneNow("Bootstrap"));
    Frames(6);
    EXPECT_EQ(Open("Jakarta"), 1);
    // The city is added beside the bootstrap scene and does not replace it.
    EXPECT_EQ(Open("Bootstrap"), 1);
}

}  // namespace
