// The lanes' waypoint graph: one Waypoint (with its trigger volume) per lane point, successors as
// the lane graph joins them (along the lane and junction curves; traffic keeps its lane between
// junctions), grouped per lane.
#include <fmt/format.h>

#include <algorithm>

#include "content/city/border_lanes.h"
#include "content/city/city_objects.h"
#include "content/city/city_parts.h"
#include "content/map/lane_graph.h"
#include "traffic/junction_box.h"

namespace content::city {

void BuildWaypoints(CityContext& ctx) {
    ctx.lanes = map::BuildLaneGraph({&ctx.net});
    const map::LaneGraph& graph = ctx.lanes;
    std::vector<Waypoint*>& made = ctx.laneWaypoints;
    made.assign(graph.points.size(), nullptr);

    auto make = [&](int index, engine::GameObject* parent) {
        const map::LanePoint& p = graph.points[static_cast<std::size_t>(index)];
        engine::GameObject* o = Child(ctx.world, parent, fmt::format("Waypoint {}", index), At(p.pos));
        o->localRotation = FacingRotation(p.dir);
        o->layer = engine::kIgnoreRaycastLayer;
        auto* wp = o->AddComponent<Waypoint>();
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->SetTrigger(true);
        sphere->SetRadius(wp->gizmoRadius);
        made[static_cast<std::size_t>(index)] = wp;
        return wp;
    };

    for (const map::LaneRun& run : graph.lanes) {
        const std::string name =
            fmt::format("Lane {}{}{}", ctx.net.road(run.road).id, run.forward ? '+' : '-', run.lane);
        engine::GameObject* group = Child(ctx.world, ctx.waypoints, name);
        auto* container = group->AddComponent<WaypointContainer>();
        for (int i : run.points) container->waypoints.push_back(make(i, group));
    }
    // Junction curves, grouped per junction.
    std::vector<engine::GameObject*> junctions(ctx.data.nodes.size(), nullptr);
    for (std::size_t i = 0; i < graph.points.size(); ++i) {
        const map::LanePoint& p = graph.points[i];
        if (p.road >= 0) continue;
        const std::size_t node = p.node >= 0 ? static_cast<std::size_t>(p.node) : 0;
        if (!junctions[node]) {
            junctions[node] = Child(ctx.world, ctx.waypoints, "Junction " + ctx.data.nodes[node].id);
            junctions[node]->AddComponent<WaypointContainer>();
        }
        junctions[node]->GetComponent<WaypointContainer>()->waypoints.push_back(
            make(static_cast<int>(i), junctions[node]));
    }
    // Traffic keeps its lane between junctions: its drivers cannot see a vehicle alongside, so the
    // graph's lane changes are left out (they choose their lane at the junctions).
    for (std::size_t i = 0; i < graph.points.size(); ++i) {
        const map::LanePoint& p = graph.points[i];
        for (int n : p.next) {
            const map::LanePoint& q = graph.points[static_cast<std::size_t>(n)];
            const bool laneChange =
                p.road >= 0 && q.road == p.road && q.forward == p.forward && q.lane != p.lane;
            // At a dead end the lanes turn round in a tight curve; traffic drives off the map there
            // instead (the lane ends, and its vehicles go back to the pool).
            const bool deadEndTurn = p.road >= 0 && q.road < 0 && q.node >= 0 &&
                                     ctx.net.RoadsAt(q.node).size() == 1 &&
                                     ctx.data.nodes[static_cast<std::size_t>(q.node)].border.empty();
            if (deadEndTurn) continue;
            if (!laneChange || p.next.size() == 1)
                made[i]->nextTargets.push_back(made[static_cast<std::size_t>(n)]);
        }
    }

    // Each junction's box, with the curves across it.
    for (std::size_t node = 0; node < junctions.size(); ++node) {
        if (!junctions[node]) continue;
        auto* box = junctions[node]->AddComponent<JunctionBox>();
        for (std::size_t e = 0; e < graph.points.size(); ++e) {
            const map::LanePoint& p = graph.points[e];
            if (p.road < 0) continue;
            for (int n : p.next) {
                const map::LanePoint& q = graph.points[static_cast<std::size_t>(n)];
                if (q.road >= 0 || q.node != static_cast<int>(node)) continue;
                Waypoint* first = made[static_cast<std::size_t>(n)];
                const auto& links = made[e]->nextTargets;
                if (std::find(links.begin(), links.end(), first) == links.end()) continue;
                JunctionBox::Curve curve;
                curve.entry = made[e];
                curve.first = first;
                curve.line.push_back(At(p.pos));
                int i = n;
                for (int guard = 0; guard < 64 && graph.points[static_cast<std::size_t>(i)].road < 0;
                     ++guard) {
                    curve.line.push_back(At(graph.points[static_cast<std::size_t>(i)].pos));
                    if (graph.points[static_cast<std::size_t>(i)].next.empty()) break;
                    i = graph.points[static_cast<std::size_t>(i)].next.front();
                }
                if (graph.points[static_cast<std::size_t>(i)].road < 0) continue;
                curve.exit = made[static_cast<std::size_t>(i)];
                curve.line.push_back(At(graph.points[static_cast<std::size_t>(i)].pos));
                box->AddCurve(std::move(curve));
            }
        }
        if (box->curves().empty()) continue;
        engine::Vec3 sum{0.0f};
        int count = 0;
        for (const auto& c : box->curves())
            for (std::size_t k = 1; k + 1 < c.line.size(); ++k) sum += c.line[k], ++count;
        box->centre = sum / static_cast<float>(std::max(count, 1));
        for (const auto& c : box->curves())
            for (std::size_t k = 1; k + 1 < c.line.size(); ++k) {
                const engine::Vec3 d = c.line[k] - box->centre;
                box->radius = std::max(box->radius, glm::length(glm::vec2{d.x, d.z}) + 0.5f);
            }
        box->Seal();
    }

    // Lanes through border nodes continue in the neighbouring map while it is loaded. The links sit on
    // an object of their own after the city's parts: a city woken a piece at a time joins its
    // neighbour once all its lanes are up, and one taken down the last part first parts from it
    // before any waypoint goes.
    auto* border = ctx.world.CreateObject("BorderLanes", ctx.root)->AddComponent<BorderLanes>();
    for (const map::LaneRun& run : graph.lanes) {
        const int startNode = run.forward ? ctx.net.FromNode(run.road) : ctx.net.ToNode(run.road);
        const int endNode = run.forward ? ctx.net.ToNode(run.road) : ctx.net.FromNode(run.road);
        if (!ctx.data.nodes[static_cast<std::size_t>(endNode)].border.empty())
            border->ends.push_back(made[static_cast<std::size_t>(run.points.back())]);
        if (!ctx.data.nodes[static_cast<std::size_t>(startNode)].border.empty())
            border->starts.push_back(made[static_cast<std::size_t>(run.points.front())]);
    }
}

}  // namespace content::city
