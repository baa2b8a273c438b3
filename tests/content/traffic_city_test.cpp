// A city with traffic, five simulated minutes: the registry's count stays within its limit, every
// traffic vehicle keeps to the carriageway (none off it for more than a second), and the bus meets
// traffic ahead and behind early on.
#include <gtest/gtest.h>

#include "content/map/map_library.h"
#include "content/scenes.h"
#include "content/traffic/traffic_soak.h"
#include "testkit/testkit.h"

namespace {

class TrafficCityTest : public testkit::WorldTest {};

TEST_F(TrafficCityTest, JakartaRunsFiveMinutesWithinTheLimitAndOnTheRoad) {
    content::RegisterScenes(world());
    const content::map::MapLoad load = content::map::LoadShippedMap("Jakarta");
    ASSERT_TRUE(load.ok()) << load.ErrorText();
    content::traffic::SoakOptions options;
    options.seconds = 300;
    options.frameDt = 1.0f / 30;  // two physics steps a frame: the same physics in half the frames
    options.quality = 1;
    content::traffic::SoakReport r;
    std::string error;
    ASSERT_TRUE(content::traffic::RunTrafficSoak(world(), load.map, options, r, error)) << error;
    const std::string report = content::traffic::FormatSoakReport("Jakarta", r);
    EXPECT_EQ(r.maxAI, 15) << report;
    EXPECT_GE(r.minSpawnedAI, 0) << report;
    EXPECT_LE(r.maxSpawnedAI, r.maxAI) << report;
    EXPECT_EQ(r.offRoad, 0) << report;  // none off the carriageway for more than a second
    EXPECT_GT(r.handedOut, 10) << report;
    EXPECT_GT(r.busKm, 1.0f) << report;
    EXPECT_GE(r.firstTrafficAhead, 0) << report;
    EXPECT_LT(r.firstTrafficAhead, 10) << report;
    EXPECT_GE(r.firstTrafficBehind, 0) << report;
    EXPECT_LT(r.firstTrafficBehind, 10) << report;
    EXPECT_GT(r.meanSpeed, 10) << report;
    std::printf("%s\n", report.c_str());
}

}  // namespace
