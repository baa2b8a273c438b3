// Building the city scenes from the shipped map files.
#include "content/city/city_builder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "content/city/city_objects.h"
#include "content/map/lane_graph.h"
#include "content/map/map_library.h"
#include "content/scenes.h"
#include "frontend/map.h"
#include "frontend/spawn_point.h"
#include "platform/vehicle.h"
#include "road/parumba_group.h"
#include "road/pom_behaviour.h"
#include "road/spbu_manager.h"
#include "road/town_detector.h"
#include "road/traffic_lamp.h"
#include "road/train_gate.h"
#include "road/train_timetable.h"
#include "testkit/testkit.h"
#include "traffic/waypoint.h"

namespace content::city {
namespace {

// Builds the shipped cities as scenes and compares the object tree each one yields with the same
// map file, loaded a second time as plain data. Build loads a scene by name and hands back its
// first root; the tests then walk that tree by child name and component, and turn world positions
// into map positions with Flat before asking the road network about them. Tests that go through
// all the cities load the Splash scene at the end of each round, so that one city is left before
// the next is built. Whether two builds agree is judged on text digests, which can still be
// compared once the objects they describe are gone.
class CityBuilderTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The scene builders are registered after the base SetUp, since they go into the world
        // that the base fixture provides. Without them Build would find no city under its name.
        content::RegisterScenes(world());
    }
    // The result is null when the scene is missing or has no root object. The load is checked with
    // EXPECT because gtest's ASSERT macros can only be used in functions returning void; a caller
    // needing the root must therefore test the pointer itself.
    engine::GameObject* Build(const std::string& name) {
        EXPECT_TRUE(world().LoadSceneNow(name));
        engine::Scene* s = world().GetScene(name);
        return s && !s->roots().empty() ? s->roots().front() : nullptr;
    }
    // A map position's y is the world's z; height is dropped. So a world point (3, 0.2, 7) becomes
    // the map point (3, 7).
    static map::Vec2 Flat(engine::Vec3 p) { return {p.x, p.z}; }
};

// Every object's name and pose, in build order.
std::string Digest(const engine::GameObject& o) {
    // Numbers are written with a fixed count of decimals, so differences below about a millimetre
    // in position do not show. Of the rotation only the quaternion's y component is written, and
    // of the scale only x.
    std::string out = fmt::format("{} {:.3f} {:.3f} {:.3f} {:.4f} {:.3f}\n", o.name, o.position().x,
                                  o.position().y, o.position().z, o.rotation().y, o.lossyScale().x);
    // Each object comes before its children, and the children follow in their stored order, so
    // building the same objects in another order changes the digest.
    for (auto* c : o.children()) out += Digest(*c);
    return out;
}

TEST_F(CityBuilderTest, EveryCityHasItsRoadsWaypointsPlacementsAndScenery) {
    for (const std::string& name : map::ShippedMapNames()) {
        SCOPED_TRACE(name);
        // This copy is the reference for what the scene should hold. It has to load without
        // errors, because its network and data are dereferenced below.
        const map::MapLoad load = map::LoadShippedMap(name);
        ASSERT_TRUE(load.ok());
        engine::GameObject* root = Build(name);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->GetComponent<Map>(), nullptr);
        EXPECT_EQ(root->GetComponent<Map>()->mapName, name);
        const CityCounts counts = CountCity(*root);
        // One waypoint is expected per point of the lane graph, and the graph is made from this
        // map's network alone, as no neighbouring city is loaded here.
        EXPECT_EQ(static_cast<std::size_t>(counts.waypoints),
                  map::BuildLaneGraph({load.map.network.get()}).points.size());
        EXPECT_GT(counts.staticColliders, 100);
        EXPECT_GT(root->Find("Scenery/Buildings")->childCount(), 20);
        EXPECT_GT(root->Find("Scenery/Trees")->childCount(), 20);
        EXPECT_GT(root->Find("Scenery/StreetLamps")->childCount(), 20);
        // Repeated parts share their mesh and material: far fewer batches than drawn parts.
        EXPECT_LT(counts.drawBatches * 20, counts.renderers);

        // One prefab per placement, carrying the map's data, with the objects its facility uses.
        const auto placed = root->Find("Placements")->GetComponentsInChildren<MapPlacement>();
        // The placements are compared by count first; the loop below then checks each by its kind.
        ASSERT_EQ(placed.size(), load.map.data->placements.size());
        std::map<std::string, std::vector<const char*>> needs = {
            {"stop", {"Halte", "Approach", "DoorPoint", "WaitPoint 0", "Shelter"}},
            {"terminal", {"Terminal", "DoorPoint", "MeetingPoint", "Instruction"}},
            {"fuel", {"FuelArea", "PumpPoint"}},
            {"toll-plaza", {"Canopy"}},
            {"crossing",
             {"Track", "LeftSide", "RightSide", "LeftPos", "RightPos", "Train", "Barrier+", "Barrier-",
              "CrossingZone"}},
            {"checkpoint", {"CheckArea"}},
            {"horn", {"Children"}},
            {"connector", {"TownArea"}},
        };
        for (MapPlacement* p : placed) {
            // A kind that the table does not list, such as "brake" or "lights", gets an empty list
            // from operator[] and so passes here without a check. Those two have their own blocks
            // further down.
            for (const char* child : needs[p->kind])
                EXPECT_NE(p->go().Find(child), nullptr) << p->id << " " << child;
            if (p->kind == "stop" || p->kind == "terminal" || p->kind == "fuel") {
                EXPECT_FALSE(p->label.empty()) << p->id;
            }
            if (p->kind == "horn") {
                // The children call for the horn while the player's bus is in their area.
                auto* group = p->go().Find("Children")->GetComponent<ParumbaGroup>();
                ASSERT_NE(group, nullptr) << p->id;
                EXPECT_NE(group->go().GetComponent<engine::SphereCollider>(), nullptr);
                // The events are raised by hand, with no bus driven into the sphere. This checks
                // that the group listens to its own enter and exit events; the collider is only
                // checked for being there.
                group->OnPlayerEnter.Invoke();
                EXPECT_TRUE(group->isActive) << p->id;
                group->OnPlayerExit.Invoke();
                EXPECT_FALSE(group->isActive) << p->id;
            }
            if (p->kind == "crossing") {
                // A train on its line, a barrier arm and a body for each carriageway, the bell.
                auto* gate = p->go().GetComponent<TrainGate>();
                ASSERT_NE(gate, nullptr) << p->id;
                EXPECT_EQ(gate->posAnim.size(), 2u);
                EXPECT_EQ(gate->gate.size(), 2u);
                EXPECT_NE(gate->warningSignal, nullptr);
                ASSERT_NE(gate->train, nullptr);
                // The train stays inactive until a passage starts. The crossing test below relies
                // on the same flag to see that the train has gone.
                EXPECT_FALSE(gate->train->activeSelf());
                // The number beside the key is the fallback for a map line that leaves the value
                // out, so the builder has to use the same ones: 25 for the speed and, below, 6
                // cars.
                EXPECT_EQ(gate->speed, p->Number("speed", 25));
                EXPECT_EQ(gate->train->childCount(), static_cast<std::size_t>(p->Number("cars", 6)));
                EXPECT_NE(p->go().GetComponent<TrainTimetable>(), nullptr);
            }
            if (p->kind == "fuel") {
                // The forecourt's speed check, served by the city's fuel-station manager at the
                // station's price.
                auto* pom = p->go().Find("FuelArea")->GetComponent<PomBehaviour>();
                ASSERT_NE(pom, nullptr) << p->id;
                ASSERT_NE(pom->manager, nullptr);
                // The manager has to live in the city's own scene, so that a station is not served
                // by an object of another loaded scene.
                EXPECT_EQ(pom->manager->go().scene(), root->scene());
                EXPECT_EQ(pom->pricePerLitre, static_cast<int>(p->Number("price", 250)));
                EXPECT_NE(pom->manager->amountSlider, nullptr);
            }
            if (p->kind == "connector") {
                auto* town = p->go().Find("TownArea")->GetComponent<TownDetector>();
                ASSERT_NE(town, nullptr) << p->id;
                EXPECT_EQ(town->connectionScene, p->Text("scene"));
                EXPECT_NE(town->col(), nullptr);
            }
            if (p->kind == "brake") {
                ASSERT_NE(p->go().GetComponent<vehicle::BrakeZone>(), nullptr);
                EXPECT_EQ(p->go().GetComponent<vehicle::BrakeZone>()->targetSpeed, p->Number("speed", 20));
            }
            if (p->kind == "lights") {
                EXPECT_NE(p->go().Find(p->id + "-Phase0"), nullptr) << p->id;
                EXPECT_NE(p->go().Find(p->id + "-Phase1"), nullptr) << p->id;
                // Each phase's lamp switches its red-light zones (tagged "TrafficLamp", one per
                // approach, each with its ticket spot) and lights one head of three lamps per approach;
                // the two phases start in different colours.
                int zones = 0;
                // Every direct child of a lights placement is taken to be a phase. A helper object
                // placed beside the phases would fail the lamp assertion.
                for (auto* phase : p->go().children()) {
                    auto* lamp = phase->GetComponent<TrafficLamp>();
                    ASSERT_NE(lamp, nullptr) << p->id;
                    ASSERT_NE(lamp->collider, nullptr);
                    EXPECT_TRUE(lamp->isCountDown);
                    // One red lamp is expected per zone, and as many green and yellow ones. A
                    // phase with two approaches thus has two zones and two lamps of each colour.
                    EXPECT_EQ(lamp->redLights.size(), lamp->collider->children().size()) << p->id;
                    EXPECT_EQ(lamp->greenLights.size(), lamp->redLights.size());
                    EXPECT_EQ(lamp->yellowLights.size(), lamp->redLights.size());
                    for (auto* zone : lamp->collider->children()) {
                        EXPECT_EQ(zone->tag, "TrafficLamp");
                        EXPECT_NE(zone->Find("TilangSpot"), nullptr);
                        ++zones;
                    }
                }
                // The zones are summed over the phases of one junction: two approaches in one
                // phase and one in the other make 3, the least that is accepted.
                EXPECT_GE(zones, 3) << p->id;
            }
        }
        world().LoadSceneNow("Splash");
    }
}

TEST_F(CityBuilderTest, RoadSurfacesFaceUp) {
    engine::GameObject* root = Build("Jakarta");
    ASSERT_NE(root, nullptr);
    // Front faces are clockwise seen from outside: cross(b - a, c - a) points out of the surface.
    for (const char* surface :
         {"Asphalt", "Junctions", "Pavements", "Markings", "Islands", "Shoulders", "Ground"}) {
        SCOPED_TRACE(surface);
        engine::GameObject* o = root->Find(std::string("Roads/") + surface);
        ASSERT_NE(o, nullptr);
        const engine::Mesh& m = *o->GetComponent<engine::MeshRenderer>()->mesh;
        ASSERT_FALSE(m.indices.empty());
        int down = 0;
        // Three indices make a triangle. The bound i + 2 keeps the last read inside the list even
        // if its length is not a multiple of three.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const engine::Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                               c = m.positions[m.indices[i + 2]];
            // For example a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0) runs clockwise seen from
            // above, and the cross product is (0, 1, 0), which points up.
            const engine::Vec3 n = glm::cross(b - a, c - a);
            // Triangles whose normal has next to no vertical part, such as upright sides or ones
            // without area, face neither up nor down and are left out.
            if (std::fabs(n.y) > 1e-6f && n.y < 0) ++down;
        }
        EXPECT_EQ(down, 0);
    }
}

TEST_F(CityBuilderTest, TheSpawnPointStandsInTheKerbLaneFacingItsWay) {
    for (const std::string& name : map::ShippedMapNames()) {
        SCOPED_TRACE(name);
        const map::MapLoad load = map::LoadShippedMap(name);
        engine::GameObject* root = Build(name);
        ASSERT_NE(root, nullptr);
        const auto spawns = root->GetComponentsInChildren<SpawnPoint>();
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_EQ(spawns[0]->location, name);
        const map::RoadNetwork& net = *load.map.network;
        const map::Vec2 at = Flat(spawns[0]->go().position());
        // The forward direction is flattened and then normalized again, so the dot products below
        // are true lengths in metres and cosines.
        const map::Vec2 facing = glm::normalize(Flat(spawns[0]->go().rotation() * engine::kForward));
        const map::RoadNetwork::Nearest near = net.NearestRoad(at);
        ASSERT_GE(near.road, 0);
        EXPECT_TRUE(net.OnCarriageway(at));
        // Traffic keeps left: the lane lies left of the centre line, seen in its direction of travel.
        const map::Vec2 centre = net.path(near.road).At(near.s);
        // With the centre line at x = 0 and the bus heading north at x = -1.625, left is (-1, 0)
        // and the product is 1.625. On the wrong side it would be negative.
        EXPECT_GT(glm::dot(at - centre, map::LeftOf(facing)), 1.0f);
        // The absolute value is needed because a lane may run against the direction in which its
        // road was drawn. A cosine of 0.99 allows about 8 degrees of deviation.
        EXPECT_GT(std::fabs(glm::dot(facing, net.path(near.road).Direction(near.s))), 0.99f);
        world().LoadSceneNow("Splash");
    }
}

TEST_F(CityBuilderTest, WaypointsLieOnTheLanesAndLeadOn) {
    for (const std::string& name : map::ShippedMapNames()) {
        SCOPED_TRACE(name);
        const map::MapLoad load = map::LoadShippedMap(name);
        engine::GameObject* root = Build(name);
        ASSERT_NE(root, nullptr);
        int deadEnds = 0;
        // The limit for links in this loop leaves a little room: two points of 12 m along the lane
        // with a sideways step of 3.25 m make about 24.2 m, under the 26 m allowed.
        for (Waypoint* w : root->Find("Waypoints")->GetComponentsInChildren<Waypoint>()) {
            const map::Vec2 p = Flat(w->go().position());
            EXPECT_TRUE(load.map.network->OnCarriageway(p, 0.5f)) << w->go().name;
            EXPECT_NE(w->go().GetComponent<engine::SphereCollider>(), nullptr);
            EXPECT_TRUE(w->go().GetComponent<engine::SphereCollider>()->isTrigger());
            if (w->nextTargets.empty()) ++deadEnds;
            // Along a lane the points are at most 12 m apart; a lane change reaches two points on.
            for (Waypoint* n : w->nextTargets) EXPECT_LT(glm::distance(p, Flat(n->go().position())), 26.0f);
        }
        // Only lanes into a border node end (they continue in the neighbouring map).
        int borderLanes = 0;
        // The flag given to Lanes selects the lanes that run into the border node: true where the
        // road ends at that node, false where it starts there. Lanes leaving the node are not
        // counted, as they lead on into this map.
        for (auto& n : load.map.data->nodes)
            if (!n.border.empty())
                for (int r : load.map.network->RoadsAt(load.map.data->NodeIndex(n.id)))
                    borderLanes += load.map.network->Lanes(
                        r, load.map.network->ToNode(r) == load.map.data->NodeIndex(n.id));
        // Equality catches both faults: a lane broken off inside the city makes too many dead
        // ends, and a border lane linked to something in its own map makes too few. It holds only
        // while no neighbouring map is loaded, as the next test shows.
        EXPECT_EQ(deadEnds, borderLanes);
        world().LoadSceneNow("Splash");
    }
}

TEST_F(CityBuilderTest, BorderLanesJoinWhileBothMapsAreLoadedAndPartAfter) {
    Build("Semarang");
    // The waypoints are looked up afresh on each call and only under the named scene's root, so
    // dead ends of the second map do not enter the count.
    auto ends = [&](const char* scene) {
        int n = 0;
        for (Waypoint* w :
             world().GetScene(scene)->roots().front()->Find("Waypoints")->GetComponentsInChildren<Waypoint>())
            n += w->nextTargets.empty();
        return n;
    };
    const int alone = ends("Semarang");
    EXPECT_GT(alone, 0);
    world().LoadSceneAsync("SMG-JGJ");
    Frames(5);
    // Zero means that every border lane of Semarang finds its continuation in this one neighbour.
    // A further border in that map, leading elsewhere, would leave dead ends here.
    EXPECT_EQ(ends("Semarang"), 0);
    world().UnloadSceneAsync("SMG-JGJ");
    Frames(3);
    // Unloading has to take the joined links out again. A link left behind would keep the count
    // below its first value and point to a waypoint that is gone.
    EXPECT_EQ(ends("Semarang"), alone);
}

TEST_F(CityBuilderTest, SceneryStaysOffTheRoadsAndThePlacements) {
    for (const std::string& name : map::ShippedMapNames()) {
        SCOPED_TRACE(name);
        const map::MapLoad load = map::LoadShippedMap(name);
        const map::RoadNetwork& net = *load.map.network;
        engine::GameObject* root = Build(name);
        ASSERT_NE(root, nullptr);
        std::vector<map::Footprint> placements;
        // The footprints come from the map data and the network, not from the built objects, so
        // they do not depend on what the prefabs look like.
        for (auto& p : load.map.data->placements) placements.push_back(net.PlacementFootprint(p));
        for (engine::GameObject* b : root->Find("Scenery/Buildings")->children()) {
            auto* box = b->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            const map::Vec2 axis = glm::normalize(Flat(b->rotation() * engine::kRight));
            // The footprint's length runs along the building's right axis and takes the box's x
            // size; its width runs along the left of that axis and takes the z size. Both are
            // halved because the footprint stores half extents.
            const map::Footprint f{Flat(b->position()), axis, box->size().x * 0.5f, box->size().z * 0.5f};
            // The signs u and v give the four corners. With centre (100, 50), axis (1, 0) and half
            // sizes 6 and 4 they are (94, 46), (94, 54), (106, 46) and (106, 54).
            for (float u : {-1.0f, 1.0f})
                for (float v : {-1.0f, 1.0f}) {
                    const map::Vec2 corner =
                        f.centre + axis * (u * f.halfLength) + map::LeftOf(axis) * (v * f.halfWidth);
                    EXPECT_FALSE(net.OnCarriageway(corner, 0.5f))
                        << b->name << " at " << f.centre.x << "," << f.centre.y;
                }
            for (auto& p : placements)
                EXPECT_FALSE(p.Overlaps(f)) << b->name << " at " << f.centre.x << "," << f.centre.y;
        }
        world().LoadSceneNow("Splash");
    }
}

// Every object's name, own active flag and whether it is active in the scene, in build order.
std::string ActiveDigest(const engine::GameObject& o) {
    // Both flags are written because they can differ: an active object under an inactive parent
    // prints "true false". A build that forgets to switch a parent on thus shows in its
    // descendants as well.
    std::string out = fmt::format("{} {} {}\n", o.name, o.activeSelf(), o.activeInHierarchy());
    for (auto* c : o.children()) out += ActiveDigest(*c);
    return out;
}

TEST_F(CityBuilderTest, ACityAddedOnTheWayTakesManyFramesAlwaysTheSameAndIsTheCityBuiltAtOnce) {
    engine::GameObject* built = Build("SMG-JGJ");
    // The digests are taken now because the next scene load ends this city's life, and the pointer
    // must not be used after that.
    const std::string poses = Digest(*built), flags = ActiveDigest(*built);
    world().RegisterScene("Empty", [](engine::World&, engine::Scene&) {});
    world().LoadSceneNow("Empty");
    auto spread = [&] {
        auto op = world().LoadSceneAsync("SMG-JGJ", 1, engine::ScenePace::Spread);
        int frames = 0;
        // The cap of 2000 frames turns a load that never finishes into a failed check instead of
        // an endless loop.
        for (; !op->isDone() && frames < 2000; ++frames) Frames(1);
        return frames;
    };
    const int frames = spread();
    // More than ten frames shows that the work was really divided; a build done in one go would
    // finish at once.
    EXPECT_GT(frames, 10);
    engine::Scene* s = world().GetScene("SMG-JGJ");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Digest(*s->roots().front()), poses);
    EXPECT_EQ(ActiveDigest(*s->roots().front()), flags);
    auto gone = world().UnloadSceneAsync("SMG-JGJ", engine::ScenePace::Spread);
    int unloadFrames = 0;
    for (; !gone->isDone() && unloadFrames < 2000; ++unloadFrames) Frames(1);
    EXPECT_GT(unloadFrames, 10);
    // The scene must be gone before spread runs again, since the second load uses the same name.
    EXPECT_EQ(world().GetScene("SMG-JGJ"), nullptr);
    // An equal frame count can be expected only if the pauses sit at fixed points of the work. A
    // time budget per frame would make it vary with the machine's load.
    EXPECT_EQ(spread(), frames) << "where a build pauses does not depend on time";
}

TEST_F(CityBuilderTest, TheSameFileAndSeedBuildTheSameCity) {
    const std::string first = Digest(*Build("Bandung"));
    world().LoadSceneNow("Splash");
    EXPECT_EQ(Digest(*Build("Bandung")), first);
    // Another seed lays out other scenery on the same roads.
    std::string text;
    {
        std::ifstream in(map::MapPath("Bandung"));
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The leading newline makes the search match only at the start of a line, not the word "seed"
    // inside some other entry.
    const auto seedAt = text.find("\nseed ");
    ASSERT_NE(seedAt, std::string::npos);
    // The search for the line's end starts one past seedAt, because seedAt is itself a newline.
    // The following newline is kept: "\nseed 7\nnode" becomes "\nseed 99\nnode".
    text.replace(seedAt, text.find('\n', seedAt + 1) - seedAt, "\nseed 99");
    const map::MapLoad other = map::LoadMapText(text, "Bandung.map", "Bandung");
    ASSERT_TRUE(other.ok()) << other.ErrorText();
    // The builder captures the parsed map by reference. That works because Build runs it while the
    // map is still alive in this test.
    world().RegisterScene("Reseeded", [&](engine::World& w, engine::Scene&) { BuildCity(w, other.map); });
    engine::GameObject* reseeded = Build("Reseeded");
    EXPECT_EQ(Digest(*reseeded->Find("Roads")),
              Digest(*world().GetScene("Reseeded")->roots().front()->Find("Roads")));
    EXPECT_NE(Digest(*reseeded), first);
}

TEST_F(CityBuilderTest, AMapWithErrorsBuildsNothingAndLogsEveryError) {
    testkit::TempDir dir;
    std::filesystem::copy(map::MapPath("Jakarta"), dir.path() / "Jakarta.map");
    {
        std::ofstream out(dir.path() / "Jakarta.map", std::ios::app);
        // Two unrelated errors, an unknown road and a second spawn point, show that reading goes
        // on after the first one.
        out << "stop H_BAD road=NOWHERE s=10 side=+ name=\"Halte Hilang\"\nspawn S2 road=THAMRIN s=300 "
               "side=+\n";
    }
    const auto shipped = map::MapDirectory();
    map::SetMapDirectory(dir.path());
    world().LoadSceneNow("Jakarta");
    // The map directory is shared by all that load maps, so it is put back before the first
    // assertion; an early return from a failed one cannot leave it on the temporary folder.
    map::SetMapDirectory(shipped);
    ASSERT_NE(world().GetScene("Jakarta"), nullptr);
    // The scene itself exists but stays empty: the load of a faulty map leaves no half-built city
    // behind.
    EXPECT_TRUE(world().GetScene("Jakarta")->roots().empty());
    std::string log;
    // Only the last 20 log lines are searched, so the messages have to be among the latest ones
    // written.
    for (auto& line : engine::log::Tail(20)) log += line + "\n";
    EXPECT_NE(log.find("Jakarta.map:77: stop H_BAD: road NOWHERE is not defined"), std::string::npos) << log;
    EXPECT_NE(log.find("Jakarta.map:78: spawn S2: a second spawn point (the first is on line 28)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("the city 'Jakarta' is not built"), std::string::npos) << log;
}

// A passage at every level crossing of the maps: once the warning has run, each carriageway is
// closed by its barrier body in front of the rails; the train crosses the road and is gone, and the
// road is open again.
TEST_F(CityBuilderTest, EveryCrossingClosesItsRoadForAPassingTrainAndOpensAfterIt) {
    int crossings = 0;
    for (const std::string& name : map::ShippedMapNames()) {
        SCOPED_TRACE(name);
        engine::GameObject* root = Build(name);
        ASSERT_NE(root, nullptr);
        // One crossing at a time: no timetable sends its train meanwhile.
        for (TrainTimetable* t : root->GetComponentsInChildren<TrainTimetable>()) t->SetEnabled(false);
        for (TrainGate* gate : root->GetComponentsInChildren<TrainGate>()) {
            ++crossings;
            const MapPlacement* p = gate->go().GetComponent<MapPlacement>();
            SCOPED_TRACE(p->id);
            // Along each carriageway, 20 m before its barrier, at bumper height.
            auto blocked = [&](engine::GameObject* barrier) {
                const engine::Vec3 travel = barrier->rotation() * engine::kForward;
                const engine::Vec3 across = barrier->rotation() * engine::kRight;
                // The ray starts 20 m before the barrier, 2 m to its right and 0.6 m up. Being 25
                // m long, it ends 5 m beyond the barrier.
                const engine::Vec3 from =
                    barrier->position() + across * 2.0f - travel * 20.0f + engine::Vec3{0, 0.6f, 0};
                engine::RaycastHit hit;
                // Only a hit on the body named "Gate" counts as closed. Hitting nothing, or
                // something else, gives false.
                return engine::Physics::Raycast(world(), from, travel, hit, 25.0f) &&
                       hit.gameObject->name == "Gate";
            };
            engine::GameObject* barriers[2] = {gate->go().Find("Barrier+"), gate->go().Find("Barrier-")};
            world().Step(0.1f);
            for (auto* b : barriers) EXPECT_FALSE(blocked(b)) << b->name << " open before the train";
            gate->SetTrain();
            // The warning and the closing of the barriers have to be over within these 2.5 s, run
            // in steps of 0.1 s.
            world().Advance(2.5f, 0.1f);
            for (auto* b : barriers) EXPECT_TRUE(blocked(b)) << b->name << " closed for the train";
            bool crossed = false;
            const engine::Vec3 centre = gate->go().position();
            // The loop ends when the train is switched off, or after 120 s if it never is; the
            // check after the loop then fails.
            for (float t = 0; t < 120 && gate->train->activeSelf(); t += 0.1f) {
                world().Step(0.1f);
                // At the default 25 m/s the train moves 2.5 m a step, so about four samples fall
                // into the 10 m around the centre. A train faster than 100 m/s could slip through
                // between two samples. Once set, the flag stays set.
                crossed |= gate->isProcess && glm::length(gate->train->position() - centre) < 5;
            }
            // This also fails if SetTrain never switched the train on, since the loop above would
            // then not run at all.
            EXPECT_TRUE(crossed);
            EXPECT_FALSE(gate->train->activeSelf()) << "gone at the end of the line";
            world().Advance(1.5f, 0.1f);
            for (auto* b : barriers) EXPECT_FALSE(blocked(b)) << b->name << " open after the train";
        }
        world().LoadSceneNow("Splash");
    }
    // The fixed total guards against passing without having tested a crossing. It must be changed
    // when a map gains or loses one.
    EXPECT_EQ(crossings, 4);
}

// The wheels find the ground where the bus starts and at every junction: its top is met at road level
// (one box the size of the whole city was met 20 cm off, and the bus sank through).
TEST_F(CityBuilderTest, TheGroundIsMetAtRoadLevelAllOverTheCity) {
    std::vector<engine::RaycastHit> hits;
    for (const std::string& name : map::ShippedMapNames()) {
        SCOPED_TRACE(name);
        const map::MapLoad load = map::LoadShippedMap(name);
        engine::GameObject* root = Build(name);
        ASSERT_NE(root, nullptr);
        world().Step(0.1f);
        std::vector<engine::Vec3> spots = {
            root->GetComponentsInChildren<SpawnPoint>().at(0)->go().position()};
        // A node's map y goes into the world's z, the reverse of Flat, at road height 0.
        for (const map::Node& node : load.map.data->nodes) spots.push_back({node.pos.x, 0, node.pos.y});
        for (const engine::Vec3& at : spots) {
            SCOPED_TRACE(fmt::format("at ({:.1f}, {:.1f})", at.x, at.z));
            // The ray goes from 5 m above the spot straight down for 20 m. All hits are collected
            // because other colliders may lie over the ground and would hide it from a single-hit
            // ray.
            engine::Physics::RaycastAll(world(), at + engine::Vec3{0, 5, 0}, {0, -1, 0}, hits, 20.0f);
            const auto ground = std::find_if(hits.begin(), hits.end(), [](const engine::RaycastHit& h) {
                return h.gameObject->name == "Ground";
            });
            // This has to stop the test, since the iterator is dereferenced next and must not be
            // the end of the list.
            ASSERT_NE(ground, hits.end());
            EXPECT_NEAR(ground->point.y, 0.0f, 0.05f);  // the rays' own precision on a 250 m tile
        }
        world().LoadSceneNow("Splash");
    }
}

}  // namespace
}  // namespace content::city
