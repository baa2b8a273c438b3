/*
 * Finds faults in a parsed map and appends them to the caller's error list, carrying on after a
 * fault so that one run can report many. The topology pass reads plain map data and has to come
 * first, because the network passes use node indices that are negative for undefined nodes. The
 * placement pass resolves placements through the RoadNetwork and compares the footprints of those
 * that stand properly on a road or junction. The trip pass builds a lane graph from the same
 * network and searches it from the spawn point.
 */
#include "content/map/map_validator.h"

#include <fmt/format.h>

#include <cmath>

#include "content/map/lane_graph.h"

namespace content::map {

namespace {

std::string Element(const Placement& p) {
    return fmt::format("{} {}", KindName(p.kind), p.id);
}

void Add(std::vector<MapError>& errors, const MapData& map, int line, std::string element,
         std::string message) {
    errors.push_back(MapError{map.file, line, std::move(element), std::move(message)});
}

// Whether two segments cross at a point strictly inside both; `at` receives the point.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& at) {
    // Solves a + r*t = c + s*u with 2D cross products. For a=(0,0), b=(10,0), c=(5,-5), d=(5,5),
    // den is 100, t and u are both 0.5, and `at` becomes (5, 0).
    const Vec2 r = b - a, s = d - c;
    const float den = r.x * s.y - r.y * s.x;
    // Parallel segments have no single crossing point, and dividing by a den near zero would give
    // meaningless fractions.
    if (std::fabs(den) < 1e-6f) return false;
    const Vec2 ac = c - a;
    const float t = (ac.x * s.y - ac.y * s.x) / den;
    const float u = (ac.x * r.y - ac.y * r.x) / den;
    // The margin is a thousandth of each segment's length. Without it, two roads that share a node
    // would count as crossing there, since they meet at t or u of 0 or 1.
    if (t <= 0.001f || t >= 0.999f || u <= 0.001f || u >= 0.999f) return false;
    at = a + r * t;
    return true;
}

}  // namespace

void ValidateTopology(const MapData& map, std::vector<MapError>& errors) {
    // Counts road ends at each node; a node left at zero is dangling.
    std::vector<int> uses(map.nodes.size(), 0);
    for (const Road& r : map.roads) {
        const std::string el = "road " + r.id;
        const int a = map.NodeIndex(r.from), b = map.NodeIndex(r.to);
        if (a < 0) Add(errors, map, r.line, el, fmt::format("node {} is not defined", r.from));
        if (b < 0) Add(errors, map, r.line, el, fmt::format("node {} is not defined", r.to));
        // A loop back to the same node is accepted when it has bend points, since these give it a
        // length.
        if (a >= 0 && a == b && r.via.empty())
            Add(errors, map, r.line, el, "starts and ends at the same node");
        // Bend points and nodes lie in the world (the parser sees to it), but a road may still zigzag.
        if (a >= 0 && b >= 0) {
            // Walks the centre line from the first node through the bends to the last, with `at`
            // holding the previous point. This needs both ends, so a road with an undefined node
            // is not measured.
            Vec2 at = map.nodes[static_cast<std::size_t>(a)].pos;
            double length = 0;
            for (const Vec2& v : r.via) length += glm::distance(at, v), at = v;
            length += glm::distance(at, map.nodes[static_cast<std::size_t>(b)].pos);
            if (length > kMaxRoadLength)
                Add(errors, map, r.line, el,
                    fmt::format("too long: {:.0f} m, at most {:.0f} m", length, kMaxRoadLength));
        }
        // A defined end counts even when the road's other end is undefined, so a mistyped node at
        // one end does not also make the good node look dangling.
        if (a >= 0) ++uses[static_cast<std::size_t>(a)];
        if (b >= 0) ++uses[static_cast<std::size_t>(b)];
    }
    for (std::size_t n = 0; n < map.nodes.size(); ++n)
        if (uses[n] == 0)
            Add(errors, map, map.nodes[n].line, "node " + map.nodes[n].id,
                "dangling node: no road starts or ends here");
}

// Expects `net` to be built from this same `map`, as road and node indices are used for both. Most
// placement faults end the checks for that placement with `continue`, which also keeps it out of
// `placed` and so out of the overlap test.
void ValidatePlacements(const MapData& map, const RoadNetwork& net, std::string_view fileStem,
                        std::vector<MapError>& errors) {
    if (!fileStem.empty() && !map.name.empty() && map.name != fileStem)
        Add(errors, map, 0, "",
            fmt::format("the map is named '{}' but its file is '{}'", map.name, fileStem));

    // Roads: long enough to leave the junctions, and meeting other roads only at nodes.
    for (int r = 0; r < net.RoadCount(); ++r) {
        const Road& rd = net.road(r);
        // What is left once both junction areas are cut off: a 20 m road between two areas of 8 m
        // radius keeps 4 m and is reported.
        const float usable = net.path(r).Length() - net.TrimStart(r) - net.TrimEnd(r);
        if (usable < 5.0f)
            Add(errors, map, rd.line, "road " + rd.id,
                fmt::format("too short: {:.1f} m between its junction areas", usable));
        // Starting at r + 1 compares each pair of roads once, so a crossing is reported on the
        // road that comes first in the map. Two roads that cross at several places give an error
        // for each crossing pair of segments.
        for (int q = r + 1; q < net.RoadCount(); ++q) {
            const auto& a = net.path(r).points;
            const auto& b = net.path(q).points;
            for (std::size_t i = 0; i + 1 < a.size(); ++i)
                for (std::size_t j = 0; j + 1 < b.size(); ++j) {
                    Vec2 at;
                    if (SegmentsCross(a[i], a[i + 1], b[j], b[j + 1], at))
                        Add(errors, map, rd.line, "road " + rd.id,
                            fmt::format("crosses road {} at ({:.0f}, {:.0f}) without a junction node",
                                        net.road(q).id, at.x, at.y));
                }
        }
    }

    const Placement* spawn = nullptr;
    std::vector<const Placement*> placed;  // resolved, for the overlap test
    for (const Placement& p : map.placements) {
        const std::string el = Element(p);
        if (p.kind == PlacementKind::Spawn) {
            // A second spawn is left out of `placed`, so it causes no overlap errors on top of
            // this one.
            if (spawn) {
                Add(errors, map, p.line, el,
                    fmt::format("a second spawn point (the first is on line {})", spawn->line));
                continue;
            }
            // Set before the position is checked, so a badly placed spawn is not reported as
            // missing as well.
            spawn = &p;
        }
        // Lights belong to a node and not to a distance along a road, so they skip the road checks
        // below.
        if (p.kind == PlacementKind::Lights) {
            const int n = map.NodeIndex(p.node);
            if (n < 0) {
                Add(errors, map, p.line, el, fmt::format("node {} is not defined", p.node));
                continue;
            }
            if (!net.IsJunction(n)) {
                Add(errors, map, p.line, el,
                    fmt::format("node {} is not a junction ({} roads meet there, lights need 3 or more)",
                                p.node, net.RoadsAt(n).size()));
                continue;
            }
            placed.push_back(&p);
            continue;
        }
        // A placement given by position needs no road name. For the others, catching an unknown
        // road here means r is a valid index when the message below asks for that road's length.
        if (!p.pos && map.RoadIndex(p.road) < 0) {
            Add(errors, map, p.line, el, fmt::format("road {} is not defined", p.road));
            continue;
        }
        int r = 0;
        float s = 0;
        Carriageway side;
        RoadNetwork::Nearest nearest;
        // `nearest` is filled for placements given by position, and its road stays -1 when there
        // is no road to measure to.
        if (!net.Resolve(p, r, s, side, &nearest)) {
            if (p.pos)
                Add(errors, map, p.line, el,
                    nearest.road < 0
                        ? std::string("off any road: the map has no roads")
                        : fmt::format("off any road: ({:.0f}, {:.0f}) is {:.1f} m from road {}", p.pos->x,
                                      p.pos->y, nearest.distance, net.road(nearest.road).id));
            else
                Add(errors, map, p.line, el,
                    fmt::format("off the road: s={:.1f} but road {} is {:.1f} m long", p.s, p.road,
                                net.path(r).Length()));
            continue;
        }
        const Road& rd = net.road(r);
        // On a 100 m road with 8 m trimmed at each end, s may run from 8 to 92, both included.
        if (s < net.TrimStart(r) || s > net.path(r).Length() - net.TrimEnd(r)) {
            Add(errors, map, p.line, el,
                fmt::format("off the road: s={:.1f} of road {} lies inside a junction area", s, rd.id));
            continue;
        }
        // A one-way road has no lanes on one side, so nothing can stand on that carriageway.
        if (side != Carriageway::Both && net.Lanes(r, side == Carriageway::Forward) == 0) {
            Add(errors, map, p.line, el,
                fmt::format("road {} has no lanes on side {}", rd.id,
                            side == Carriageway::Forward ? "+" : "-"));
            continue;
        }
        // This fault and the next do not skip the placement: it has a valid place on the road, so
        // its overlaps are still worth reporting.
        if (p.kind == PlacementKind::TollPlaza && rd.kind != RoadKind::Toll)
            Add(errors, map, p.line, el,
                fmt::format("a toll plaza needs a toll road, road {} is a {}", rd.id, KindName(rd.kind)));
        // Lanes count from 0, so on a side with two lanes, lane 2 is already too high. A spawn
        // without a lane uses lane 0.
        if (p.kind == PlacementKind::Spawn &&
            p.Number("lane", 0) >= static_cast<float>(net.Lanes(r, side == Carriageway::Forward)))
            Add(errors, map, p.line, el,
                fmt::format("road {} has no lane {} on that side", rd.id, p.Text("lane")));
        placed.push_back(&p);
    }
    if (!spawn) Add(errors, map, 0, "", "no spawn point (add a 'spawn' line)");

    // Each pair is tested once, and the error goes to the later placement and names the earlier
    // one.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Footprint a = net.PlacementFootprint(*placed[i]);
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            if (a.Overlaps(net.PlacementFootprint(*placed[j])))
                Add(errors, map, placed[j]->line, Element(*placed[j]),
                    fmt::format("overlaps {} (line {})", Element(*placed[i]), placed[i]->line));
    }

    for (const SceneryZone& z : map.scenery) {
        const int r = map.RoadIndex(z.road);
        if (r < 0) {
            Add(errors, map, z.line, "scenery " + z.id, fmt::format("road {} is not defined", z.road));
            continue;
        }
        const float len = net.path(r).Length();
        // The end of a zone has half a metre of slack: on a road 100.2 m long a zone may run to
        // 100.7 but not to 101.
        if (z.from > len || z.to > len + 0.5f)
            Add(errors, map, z.line, "scenery " + z.id,
                fmt::format("runs beyond the end of road {} ({:.1f} m long)", z.road, len));
    }
}

// A connector back to its own map is reported without asking `mapExists`, which is consulted for
// other scenes.
void ValidateConnectors(const MapData& map, const std::function<bool(std::string_view)>& mapExists,
                        std::vector<MapError>& errors) {
    for (const Placement& p : map.placements) {
        if (p.kind != PlacementKind::Connector) continue;
        const std::string scene = p.Text("scene");
        if (scene == map.name)
            Add(errors, map, p.line, Element(p), fmt::format("scene '{}' is this map itself", scene));
        else if (!mapExists(scene))
            Add(errors, map, p.line, Element(p),
                fmt::format("scene '{}' has no map file ({}.map)", scene, scene));
    }
}

void ValidateTrips(const MapData& map, const RoadNetwork& net, std::vector<MapError>& errors) {
    // A stop that gives no `places` counts as having 8 and passes.
    for (const Placement* p : map.OfKind(PlacementKind::Stop))
        if (p->Number("places", 8) < 1)
            Add(errors, map, p->line, Element(*p),
                fmt::format("no standing places (places={}); a stop needs 1 or more", p->Text("places")));

    const auto spawns = map.OfKind(PlacementKind::Spawn);
    const auto terminals = map.OfKind(PlacementKind::Terminal);
    // Without a spawn or a terminal there is no trip to check; the stop check above has already
    // run by then.
    if (spawns.empty() || terminals.empty()) return;
    const LaneGraph graph = BuildLaneGraph({&net});
    const MapPose from = net.PlacementPose(*spawns.front());
    const int start = graph.NearestPoint(from.pos, from.dir);
    if (start < 0) return;
    // Every point a bus setting off from the spawn point can get to.
    std::vector<char> reached(graph.points.size(), 0);
    // Depth-first search with its own stack. A point is marked when it is pushed, not when it is
    // popped, so it enters the stack at most once and lanes that form a loop cannot keep the
    // search running.
    std::vector<int> open{start};
    reached[static_cast<std::size_t>(start)] = 1;
    while (!open.empty()) {
        const int i = open.back();
        open.pop_back();
        for (int n : graph.points[static_cast<std::size_t>(i)].next)
            if (!reached[static_cast<std::size_t>(n)]) {
                reached[static_cast<std::size_t>(n)] = 1;
                open.push_back(n);
            }
    }
    for (const Placement* t : terminals) {
        const MapPose at = net.PlacementPose(*t);
        // The pose of a terminal lies in the kerb lane of its side and faces the way traffic runs
        // there, so this looks for the lane point where the bus would stand. A terminal with no
        // lane point counts as unreachable.
        const int end = graph.NearestPoint(at.pos, at.dir);
        if (end < 0 || !reached[static_cast<std::size_t>(end)])
            Add(errors, map, t->line, Element(*t),
                fmt::format(
                    "no route reaches it: its lane cannot be driven to from the spawn point (line {})",
                    spawns.front()->line));
    }
}

}  // namespace content::map
