// Roads: one merged mesh per surface kind for the whole city (asphalt, pavement, kerb faces,
// markings, medians, shoulders), and static colliders for the ground, pavements and medians.
#include <algorithm>
#include <cmath>

#include "content/city/city_objects.h"
#include "content/city/city_parts.h"
#include "content/city/road_geometry.h"
#include "content/models/mesh_builder.h"

namespace content::city {

namespace {

using map::RoadKind;

using engine::kRoadLayer;
constexpr float kKerbHeight = 0.15f;
constexpr float kMarkingY = 0.02f;
constexpr float kJunctionY = 0.01f;
constexpr float kLineWidth = 0.15f;

struct RoadMeshes {
    MeshBuilder asphalt{"road-asphalt"}, junctions{"road-junctions"}, pavement{"road-pavement"},
        kerb{"road-kerbs"}, white{"road-markings"}, yellow{"road-markings-yellow"}, island{"road-islands"},
        shoulder{"road-shoulders"}, barrier{"road-barriers"};
};

void Band(MeshBuilder& m, const Polyline& pl, float s0, float s1, float latLeft, float latRight, float y,
          float uvMetres) {
    if (s1 - s0 < 0.05f) return;
    m.Ribbon(OffsetLine(pl, s0, s1, latLeft), OffsetLine(pl, s0, s1, latRight), y, uvMetres);
}

// A line marking centred at `lateral`; dashed lines run `on` metres painted, `off` metres bare.
void Marking(MeshBuilder& m, const Polyline& pl, float s0, float s1, float lateral, float width, float on = 0,
             float off = 0) {
    if (on <= 0) return Band(m, pl, s0, s1, lateral + width / 2, lateral - width / 2, kMarkingY, 1);
    for (float s = s0 + off * 0.5f; s < s1; s += on + off)
        Band(m, pl, s, std::min(s + on, s1), lateral + width / 2, lateral - width / 2, kMarkingY, 1);
}

// A raised band with kerb faces on both long sides.
void Raised(MeshBuilder& top, MeshBuilder& kerb, const Polyline& pl, float s0, float s1, float latLeft,
            float latRight, float uvMetres, float height = kKerbHeight) {
    if (s1 - s0 < 0.05f) return;
    Band(top, pl, s0, s1, latLeft, latRight, height, uvMetres);
    kerb.Wall(OffsetLine(pl, s0, s1, latLeft), 0, height, 1, 1);
    kerb.Wall(OffsetLine(pl, s0, s1, latRight), 0, height, -1, 1);
}

// Static boxes under a band, one per straight piece.
void BandColliders(CityContext& ctx, engine::GameObject* parent, const char* name, int r, float s0, float s1,
                   float latLeft, float latRight, float top, float depth) {
    const Polyline& pl = ctx.net.path(r);
    for (auto [a, b] : StraightPieces(pl, s0, s1)) {
        const Vec2 dir = pl.Direction((a + b) * 0.5f);
        const Vec2 mid = pl.At((a + b) * 0.5f) + map::LeftOf(dir) * ((latLeft + latRight) * 0.5f);
        engine::GameObject* o = Child(ctx.world, parent, name, At(mid, top - depth));
        o->layer = kRoadLayer;
        o->localRotation = FacingRotation(dir);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({std::fabs(latLeft - latRight), depth, b - a});
        box->SetCenter({0, depth * 0.5f, 0});
    }
}

void OneRoad(CityContext& ctx, RoadMeshes& m, int r, engine::GameObject* colliders) {
    const map::Road& road = ctx.net.road(r);
    const Polyline& pl = ctx.net.path(r);
    const float len = pl.Length();
    const float t0 = ctx.net.TrimStart(r), t1 = len - ctx.net.TrimEnd(r);
    const float kf = ctx.net.KerbOffset(r, true), kb = ctx.net.KerbOffset(r, false);
    const float pave = ctx.net.PavementWidth(r);
    const float half = road.median * 0.5f;
    const bool urban = road.kind == RoadKind::Street || road.kind == RoadKind::Avenue;

    // The carriageway reaches under the junction areas (drawn over it), so no seam shows.
    Band(m.asphalt, pl, t0 * 0.4f, len - (len - t1) * 0.4f, kf, kb, 0, 4);
    if (urban) {
        Raised(m.pavement, m.kerb, pl, t0, t1, kf + pave, kf, 2);
        Raised(m.pavement, m.kerb, pl, t0, t1, kb, kb - pave, 2);
        BandColliders(ctx, colliders, "Pavement", r, t0, t1, kf + pave, kf, kKerbHeight, 1);
        BandColliders(ctx, colliders, "Pavement", r, t0, t1, kb, kb - pave, kKerbHeight, 1);
    } else {
        Band(m.shoulder, pl, t0, t1, kf + pave, kf, 0, 4);
        Band(m.shoulder, pl, t0, t1, kb, kb - pave, 0, 4);
        Marking(m.white, pl, t0, t1, kf - 0.3f, kLineWidth);
        Marking(m.white, pl, t0, t1, kb + 0.3f, kLineWidth);
    }

    // Medians: a planted island on avenues, a concrete barrier on toll roads.
    if (road.median > 0 && road.kind == RoadKind::Toll) {
        Marking(m.yellow, pl, t0, t1, half - 0.25f, kLineWidth);
        Marking(m.yellow, pl, t0, t1, -half + 0.25f, kLineWidth);
        Raised(m.barrier, m.barrier, pl, t0, t1, 0.3f, -0.3f, 1, 0.8f);
        BandColliders(ctx, colliders, "Barrier", r, t0, t1, 0.3f, -0.3f, 0.8f, 0.8f);
    } else if (road.median > 0) {
        Raised(m.island, m.kerb, pl, t0 + 4, t1 - 4, half, -half, 2);
        BandColliders(ctx, colliders, "Island", r, t0 + 4, t1 - 4, half, -half, kKerbHeight, 1);
    } else if (road.lanesForward > 0 && road.lanesBackward > 0) {
        // Keeping left, the centre line separates the directions: solid double on multi-lane roads.
        if (road.lanesForward >= 2 || road.lanesBackward >= 2) {
            Marking(m.white, pl, t0, t1, 0.15f, kLineWidth);
            Marking(m.white, pl, t0, t1, -0.15f, kLineWidth);
        } else {
            Marking(m.white, pl, t0, t1, 0, kLineWidth, 3, 5);
        }
    }
    // Lane dividers, dashed, between the lanes of one direction.
    for (int k = 1; k < road.lanesForward; ++k)
        Marking(m.white, pl, t0, t1, half + static_cast<float>(k) * road.laneWidth, kLineWidth, 3, 5);
    for (int k = 1; k < road.lanesBackward; ++k)
        Marking(m.white, pl, t0, t1, -half - static_cast<float>(k) * road.laneWidth, kLineWidth, 3, 5);
    // Stop lines where lanes enter a junction: forward lanes at the far end, backward at the start.
    if (ctx.net.IsJunction(ctx.net.ToNode(r)) && road.lanesForward > 0)
        Band(m.white, pl, t1 - 2.0f, t1 - 1.6f, kf, half, kMarkingY, 1);
    if (ctx.net.IsJunction(ctx.net.FromNode(r)) && road.lanesBackward > 0)
        Band(m.white, pl, t0 + 1.6f, t0 + 2.0f, -half, kb, kMarkingY, 1);
}

void AddSurface(CityContext& ctx, MeshBuilder& b, const MaterialPtr& mat, const char* name) {
    if (b.empty()) return;
    engine::GameObject* o = Child(ctx.world, ctx.roads, name);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh(b.Finish());
    r->materials = {mat};
    r->castShadows = false;
}

}  // namespace

void BuildRoads(CityContext& ctx) {
    RoadMeshes m;
    engine::GameObject* colliders = Child(ctx.world, ctx.roads, "Colliders");
    for (int r = 0; r < ctx.net.RoadCount(); ++r) OneRoad(ctx, m, r, colliders);

    // Junction areas, and turning circles where a road ends without a neighbour.
    Vec2 lo{1e30f}, hi{-1e30f};
    for (std::size_t n = 0; n < ctx.data.nodes.size(); ++n) {
        const map::Node& node = ctx.data.nodes[n];
        lo = glm::min(lo, node.pos);
        hi = glm::max(hi, node.pos);
        const auto& roads = ctx.net.RoadsAt(static_cast<int>(n));
        const float radius = ctx.net.JunctionRadius(static_cast<int>(n));
        if (radius > 0) m.junctions.DiscUp(node.pos, radius, kJunctionY, 24, 4);
        if (roads.size() == 1 && node.border.empty())
            m.junctions.DiscUp(node.pos, ctx.net.HalfWidth(roads[0]) + 6, kJunctionY, 24, 4);
    }
    for (auto& road : ctx.data.roads)
        for (auto& v : road.via) lo = glm::min(lo, v), hi = glm::max(hi, v);

    AddSurface(ctx, m.asphalt, ctx.assets.asphalt, "Asphalt");
    AddSurface(ctx, m.junctions, ctx.assets.asphalt, "Junctions");
    AddSurface(ctx, m.pavement, ctx.assets.pavement, "Pavements");
    AddSurface(ctx, m.kerb, ctx.assets.kerb, "Kerbs");
    AddSurface(ctx, m.white, ctx.assets.markingWhite, "Markings");
    AddSurface(ctx, m.yellow, ctx.assets.markingYellow, "MarkingsYellow");
    AddSurface(ctx, m.island, ctx.assets.grass, "Islands");
    AddSurface(ctx, m.shoulder, ctx.assets.gravel, "Shoulders");
    AddSurface(ctx, m.barrier, ctx.assets.concrete, "Barriers");

    // The ground under everything: grass just below the road surface, one flat static box.
    lo -= Vec2{300.0f};
    hi += Vec2{300.0f};
    MeshBuilder ground("ground");
    ground.Ribbon({{lo.x, hi.y}, {hi.x, hi.y}}, {{lo.x, lo.y}, {hi.x, lo.y}}, -0.03f, 8);
    engine::GameObject* g = Child(ctx.world, ctx.roads, "Ground");
    g->layer = kRoadLayer;
    auto* gr = g->AddComponent<engine::MeshRenderer>();
    gr->SetMesh(ground.Finish());
    gr->materials = {ctx.assets.grass};
    gr->castShadows = false;
    // One box; the physics world builds a box this large from tiles itself (a ray against one box
    // kilometres wide loses its precision).
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize({hi.x - lo.x, 2, hi.y - lo.y});
    box->SetCenter({(lo.x + hi.x) * 0.5f, -1, (lo.y + hi.y) * 0.5f});
}

}  // namespace content::city
