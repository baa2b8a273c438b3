// The maps the game ships: each loads, holds what a city needs, and its lanes lead to terminals.
#include <gtest/gtest.h>

#include <map>

#include "content/map/lane_graph.h"
#include "content/map/map_library.h"
#include "content/map/map_summary.h"

namespace content::map {
namespace {

// Loads the shipped maps through the map library and checks them as data, as summaries and as lane
// graphs. A table of expected features drives the per-city checks, while the other tests walk
// whatever maps loaded. Reachability is judged on a graph built from a map together with those it
// joins through border nodes, so a road without terminals can still lead to one. Each test loads
// its own copy, so no state passes between tests.
struct CityNeeds {
    std::string name;
    bool city;  // the intercity road needs no terminals of its own
    bool toll;
    bool crossing;
};

const std::vector<CityNeeds>& Needs() {
    // Column order is name, city, toll, crossing: Jakarta is a city with a toll plaza and no
    // crossing.
    static const std::vector<CityNeeds> needs = {
        {"Jakarta", true, true, false},    {"Bandung", true, false, true},   {"Semarang", true, false, false},
        {"Jogjakarta", true, false, true}, {"SMG-JGJ", false, false, false},
    };
    return needs;
}

std::map<std::string, CityMap> LoadAll() {
    std::map<std::string, CityMap> maps;
    for (auto& name : ShippedMapNames()) {
        MapLoad load = LoadShippedMap(name);
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. A map that fails is reported and left out of the result.
        EXPECT_TRUE(load.ok()) << load.ErrorText();
        if (load.ok()) maps[name] = load.map;
    }
    return maps;
}

// The maps that share border nodes with `name`, and theirs, in a stable order.
std::vector<std::string> JoinedWith(const std::map<std::string, CityMap>& maps, const std::string& name) {
    // The map itself stays at index 0, which the reachability test relies on when it picks out
    // points with map 0.
    std::vector<std::string> out{name};
    // Indexing, not iterators, because the list grows while it is walked; appended maps get their
    // own turn, so joins are followed through several maps. The find keeps two maps that name each
    // other from looping forever.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (auto& n : maps.at(out[i]).data->nodes)
            if (!n.border.empty() && maps.count(n.border) &&
                std::find(out.begin(), out.end(), n.border) == out.end())
                out.push_back(n.border);
    return out;
}

TEST(ShippedMaps, EachLoadsAndHoldsWhatItsCityNeeds) {
    const auto maps = LoadAll();
    // Stops the test if a map failed to load or two shipped names coincide, since both leave fewer
    // entries than names.
    ASSERT_EQ(maps.size(), ShippedMapNames().size());
    for (const CityNeeds& need : Needs()) {
        SCOPED_TRACE(need.name);
        const CityMap& m = maps.at(need.name);
        EXPECT_EQ(m.data->name, need.name);
        const MapSummary sum = Summarize(m);
        EXPECT_GE(sum.roadMetres, 3000.0f);
        // Exactly one, as the spawn test takes the first and would ignore others.
        EXPECT_EQ(m.data->OfKind(PlacementKind::Spawn).size(), 1u);
        EXPECT_GE(sum.stops, 6);
        EXPECT_GE(sum.fuel, 1);
        if (need.city) {
            EXPECT_GE(sum.terminals, 2);
            EXPECT_GE(sum.lights, 1);
        }
        // Compares both ways: a plaza on a map marked without a toll fails just as a missing one
        // does.
        EXPECT_EQ(sum.tollPlazas > 0, need.toll);
        EXPECT_EQ(sum.crossings > 0, need.crossing);
        for (const TerminalTrip& trip : sum.trips) {
            EXPECT_GE(trip.metres, 2000.0f) << trip.from << " -> " << trip.to;
            EXPECT_LE(trip.metres, 6000.0f) << trip.from << " -> " << trip.to;
        }
        for (auto& p : m.data->placements) {
            if (p.kind == PlacementKind::Stop || p.kind == PlacementKind::Terminal ||
                p.kind == PlacementKind::Fuel) {
                EXPECT_FALSE(p.Text("name").empty()) << p.id;
            }
        }
    }
}

TEST(ShippedMaps, PlacementsDoNotOverlap) {
    for (auto& [name, m] : LoadAll()) {
        const auto& ps = m.data->placements;
        for (std::size_t i = 0; i < ps.size(); ++i)
            for (std::size_t j = i + 1; j < ps.size(); ++j)
                EXPECT_FALSE(
                    m.network->PlacementFootprint(ps[i]).Overlaps(m.network->PlacementFootprint(ps[j])))
                    << name << ": " << ps[i].id << " and " << ps[j].id;
    }
}

TEST(ShippedMaps, SpawnPointStandsInALaneFacingAlongIt) {
    for (auto& [name, m] : LoadAll()) {
        SCOPED_TRACE(name);
        const RoadNetwork& net = *m.network;
        const Placement& spawn = *m.data->OfKind(PlacementKind::Spawn).at(0);
        const MapPose pose = net.PlacementPose(spawn);
        EXPECT_TRUE(net.OnCarriageway(pose.pos));
        // The nearest lane point facing the same way is close by and runs the same way.
        const LaneGraph graph = BuildLaneGraph({&net});
        const int nearest = graph.NearestPoint(pose.pos);
        ASSERT_GE(nearest, 0);
        const LanePoint& lp = graph.points[static_cast<std::size_t>(nearest)];
        EXPECT_LT(glm::distance(lp.pos, pose.pos), 8.0f);
        // For unit vectors, 0.99 allows about 8 degrees between the two directions.
        EXPECT_GT(glm::dot(lp.dir, pose.dir), 0.99f);
        int r = 0;
        float s = 0;
        Carriageway side;
        ASSERT_TRUE(net.Resolve(spawn, r, s, side));
        // The sideways distance from the road's path must equal the offset of lane 0 on the
        // resolved side. Absolute values drop the sign, so only the distance is compared.
        EXPECT_NEAR(std::fabs(glm::dot(pose.pos - net.path(r).At(s), LeftOf(net.path(r).Direction(s)))),
                    std::fabs(net.LaneOffset(r, side == Carriageway::Forward, 0)), 0.01f);
    }
}

TEST(ShippedMaps, EveryLanePointReachesATerminalAndEveryTerminalAnother) {
    const auto maps = LoadAll();
    for (auto& [name, unused] : maps) {
        SCOPED_TRACE(name);
        const auto group = JoinedWith(maps, name);
        // Kept in the same order as the group, so index i names the same map in both lists and in
        // the KerbPoint call.
        std::vector<const RoadNetwork*> nets;
        for (auto& g : group) nets.push_back(maps.at(g).network.get());
        const LaneGraph graph = BuildLaneGraph(nets);
        std::vector<int> terminals;
        for (std::size_t i = 0; i < group.size(); ++i)
            for (auto* t : maps.at(group[i]).data->OfKind(PlacementKind::Terminal)) {
                const int p = KerbPoint(graph, static_cast<int>(i), *nets[i], *t);
                ASSERT_GE(p, 0) << t->id;
                terminals.push_back(p);
            }
        // With a single terminal, the check between terminals below would have no target.
        ASSERT_GE(terminals.size(), 2u);
        const auto reach = graph.CanReach(terminals);
        int stranded = 0;
        // Only this map's points are counted; the neighbours in the graph get their turn when the
        // outer loop reaches them.
        for (std::size_t i = 0; i < graph.points.size(); ++i)
            if (graph.points[i].map == 0 && !reach[i]) ++stranded;
        EXPECT_EQ(stranded, 0);
        if (maps.at(name).data->OfKind(PlacementKind::Terminal).empty()) continue;
        for (int a : terminals) {
            // The terminal under test is left out of the targets, so it cannot satisfy the check
            // by itself.
            std::vector<int> others;
            for (int b : terminals)
                if (b != a) others.push_back(b);
            EXPECT_TRUE(graph.CanReach(others)[static_cast<std::size_t>(a)]);
        }
    }
}

TEST(ShippedMaps, BorderNodesMatchTheirNeighbours) {
    const auto maps = LoadAll();
    int borders = 0;
    for (auto& [name, m] : maps)
        for (auto& n : m.data->nodes) {
            if (n.border.empty()) continue;
            ++borders;
            SCOPED_TRACE(name + " " + n.id);
            ASSERT_TRUE(maps.count(n.border));
            const CityMap& other = maps.at(n.border);
            const Node* twin = nullptr;
            // A twin must name this map back and lie within 0.5 of the same position, so both maps
            // have to share one coordinate frame.
            for (auto& o : other.data->nodes)
                if (o.border == name && glm::distance(o.pos, n.pos) < 0.5f) twin = &o;
            ASSERT_NE(twin, nullptr);
            // The roads on both sides have the same lanes and widths, so they continue seamlessly.
            const Road& a =
                m.data->roads[static_cast<std::size_t>(m.network->RoadsAt(m.data->NodeIndex(n.id)).at(0))];
            const Road& b = other.data->roads[static_cast<std::size_t>(
                other.network->RoadsAt(other.data->NodeIndex(twin->id)).at(0))];
            // Lanes are summed because the two roads may be drawn in opposite directions: 2
            // forward and 1 backward matches 1 forward and 2 backward.
            EXPECT_EQ(a.lanesForward + a.lanesBackward, b.lanesForward + b.lanesBackward);
            EXPECT_EQ(a.laneWidth, b.laneWidth);
            EXPECT_EQ(a.median, b.median);
        }
    // Each joint is counted from both sides, so two joints give 4. The count also keeps the test
    // from passing when no node has a border.
    EXPECT_EQ(borders, 4);  // Semarang and Jogjakarta each meet the intercity road once
}

}  // namespace
}  // namespace content::map
