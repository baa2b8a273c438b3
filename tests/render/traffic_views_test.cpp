// Traffic drawn in a city: the bus stopped on the lane out of a map entry, facing it, as the entry's
// crowd area releases its cars toward the camera.
#include <gtest/gtest.h>

#include "content/autopilot/city_drive.h"
#include "content/scenes.h"
#include "core/bus_element_assistant.h"
#include "platform/vehicle.h"
#include "tests/render/gl_fixture.h"
#include "traffic/ai_wheel_drive.h"
#include "traffic/crowd_area.h"
#include "traffic/waypoint.h"

namespace {

class TrafficViewsTest : public rendertest::GlTest {};

TEST_F(TrafficViewsTest, ACrowdComesOutOfAMapEntry) {
    content::RegisterScenes(world());
    engine::Settings().SetString("StartCity", "Jakarta");
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    for (int i = 0; i < 300 && !content::autopilot::CityIsLoaded(world(), "Jakarta"); ++i) Frames(1);
    Frames(60);
    CrowdArea* entry = nullptr;
    for (CrowdArea* c : world().FindObjectsOfType<CrowdArea>())
        if (c->spawnPoint && (!entry || c->go().name < entry->go().name)) entry = c;
    ASSERT_TRUE(entry);
    const engine::GameObject& spot = entry->spawnPoint->go();
    // On the other carriageway, 60 m in, facing the entry: the lane point there running the other way.
    const engine::Vec3 ahead = spot.position() + spot.forward() * 60.0f;
    const Waypoint* other = nullptr;
    for (const Waypoint* w : world().FindObjectsOfType<Waypoint>())
        if (glm::dot(w->go().forward(), spot.forward()) < -0.9f &&
            (!other ||
             glm::distance(w->go().position(), ahead) < glm::distance(other->go().position(), ahead)))
            other = w;
    ASSERT_TRUE(other);
    BusElementAssistant::Vehicle()->Teleport(other->go().position(), other->go().rotation());
    Frames(60 * 5);
    int near = 0;
    for (AIWheelDrive* car : world().FindObjectsOfType<AIWheelDrive>())
        near += glm::distance(car->go().position(), spot.position()) < 60 ? 1 : 0;
    EXPECT_GE(near, 2) << "the entry released its cars";
    world().renderSettings().qualityLevel = 2;
    const rendertest::Image shot = Draw();
    shot.Save("traffic_crowd_entry");
    EXPECT_GT(shot.Contrast(), 12.0);
}

}  // namespace
