// The road between two cities: the town connectors load the map the bus drives towards and unload
// the one it has left, each once, with no loading canvas, so that the bus goes from Semarang along
// SMG-JGJ into Jogjakarta in one drive.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/map/map_library.h"
#include "content/scenes.h"
#include "frontend/map_manager.h"
#include "frontend/player_bus.h"
#include "platform/vehicle.h"
#include "testkit/testkit.h"

namespace {

using content::map::Vec2;

struct Leg {
    const char* map;
    const char* road;
    float from, to;  // metres along the road, in the direction driven
};

class IntercityDrive : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
    }
    std::set<std::string> OpenScenes() {
        std::set<std::string> open;
        for (engine::Scene* s : world().loadedScenes()) open.insert(s->name());
        return open;
    }
    // Every scene that was added or removed since the last call, in order ("+SMG-JGJ", "-Semarang").
    void Watch(std::vector<std::string>& changes) {
        const std::set<std::string> now = OpenScenes();
        for (const std::string& s : now)
            if (!open_.count(s)) changes.push_back("+" + s);
        for (const std::string& s : open_)
            if (!now.count(s)) changes.push_back("-" + s);
        open_ = now;
    }
    std::set<std::string> open_;
};

TEST_F(IntercityDrive, SemarangAlongSmgJgjIntoJogjakartaLoadsAndUnloadsEachMapOnce) {
    engine::Settings().SetString("StartCity", "Semarang");
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    Frames(12);
    ASSERT_TRUE(OpenScenes().count("Semarang"));
    vehicle::CarController* bus = frontend::PlayerVehicle(world());
    ASSERT_NE(bus, nullptr);
    engine::GameObject* canvas = MapManager::_Instance->canv;

    // Down Jalan Setiabudi to the city edge, the whole intercity road, then Jalan Magelang into
    // Jogjakarta past the far edge of its connector; in the kerb lane at 30 m/s, 10 frames a second.
    const std::vector<Leg> legs = {{"Semarang", "SETIABUDI", 0, 1e9f},
                                   {"SMG-JGJ", "RAYA", 0, 1e9f},
                                   {"Jogjakarta", "MAGELANG_N", 0, 1e9f},
                                   {"Jogjakarta", "MAGELANG", 0, 600}};
    std::vector<std::string> changes;
    Watch(changes);
    changes.clear();
    int framesOffMap = 0, canvasFrames = 0;
    for (const Leg& leg : legs) {
        const content::map::MapLoad load = content::map::LoadShippedMap(leg.map);
        ASSERT_TRUE(load.ok()) << leg.map;
        const content::map::RoadNetwork& net = *load.map.network;
        const int r = load.map.data->RoadIndex(leg.road);
        ASSERT_GE(r, 0) << leg.road;
        const content::map::Polyline& pl = net.path(r);
        const float end = std::min(leg.to, pl.Length());
        for (float s = leg.from; s < end; s += 3.0f) {
            const Vec2 dir = pl.Direction(s);
            const Vec2 at = pl.At(s) + content::map::LeftOf(dir) * (net.road(r).laneWidth * 0.5f);
            bus->Teleport({at.x, 0.3f, at.y}, engine::Euler(0, glm::degrees(std::atan2(dir.x, dir.y)), 0));
            world().Step(1.0f / 10);
            Watch(changes);
            // The map under the bus is always there, and the drive never shows the loading canvas.
            framesOffMap += !OpenScenes().count(leg.map);
            canvasFrames += canvas->activeSelf();
        }
    }
    world().Advance(6, 1.0f / 10);  // the grace before the road behind is unloaded
    Watch(changes);

    EXPECT_EQ(changes, (std::vector<std::string>{"+SMG-JGJ", "+Jogjakarta", "-Semarang", "-SMG-JGJ"}));
    EXPECT_EQ(framesOffMap, 0);
    EXPECT_EQ(canvasFrames, 0);
    EXPECT_EQ(MapManager::loadedMap.get(), (std::vector<std::string>{"Jogjakarta"}));
}

}  // namespace
