// Scenery along the roads: rows of buildings in the zone's styles, trees, street lamps and
// street-name signs at the junctions. Every choice comes from the city's own generator, seeded from
// the map file, so the same file always gives the same streets. Buildings come in a few sizes per
// style so that repeated ones share a mesh and draw as one batch.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "content/city/city_objects.h"
#include "content/city/city_parts.h"
#include "content/models/buildings.h"
#include "content/models/props.h"
#include "world/quality_manager.h"
#include "world/street_lamp.h"
#include "world/visibility_switches.h"

namespace content::city {

namespace {

using engine::Vec3;
using map::Footprint;
using map::Style;
using map::Vec2;

using engine::kBuildingLayer;
const engine::Color kStreetSignGreen{0.05f, 0.45f, 0.2f, 1};

struct Size {
    int bays, floors, depth;
};

const Size& PickSize(Style s, int i) {
    static const Size sizes[5][3] = {
        {{2, 3, 3}, {3, 3, 3}, {2, 4, 4}},  // shophouse rows
        {{4, 6, 4}, {5, 10, 5}, {3, 14, 4}}, {{2, 1, 2}, {3, 1, 3}, {3, 2, 3}},
        {{6, 1, 5}, {5, 2, 5}, {4, 1, 4}},   {{4, 2, 4}, {5, 2, 5}, {4, 2, 4}},
    };
    return sizes[static_cast<int>(s)][i];
}

// Placed building footprints, bucketed on a 50 m grid for the overlap test.
class Occupancy {
  public:
    bool Free(const Footprint& f) const {
        for (long key : Keys(f)) {
            auto it = cells_.find(key);
            if (it == cells_.end()) continue;
            for (int i : it->second)
                if (placed_[static_cast<std::size_t>(i)].Overlaps(f)) return false;
        }
        return true;
    }
    void Add(const Footprint& f) {
        const int index = static_cast<int>(placed_.size());
        placed_.push_back(f);
        for (long key : Keys(f)) cells_[key].push_back(index);
    }

  private:
    static std::vector<long> Keys(const Footprint& f) {
        const float r = f.halfLength + f.halfWidth;
        std::vector<long> keys;
        const int x0 = static_cast<int>(std::floor((f.centre.x - r) / 50)),
                  x1 = static_cast<int>(std::floor((f.centre.x + r) / 50));
        const int y0 = static_cast<int>(std::floor((f.centre.y - r) / 50)),
                  y1 = static_cast<int>(std::floor((f.centre.y + r) / 50));
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) keys.push_back(static_cast<long>(x) * 100000L + y);
        return keys;
    }
    std::vector<Footprint> placed_;
    std::unordered_map<long, std::vector<int>> cells_;
};

class SceneryBuilder {
  public:
    explicit SceneryBuilder(CityContext& ctx) : ctx_(ctx), a_(ctx.assets) {
        buildings_ = Child(ctx.world, ctx.scenery, "Buildings");
        trees_ = Child(ctx.world, ctx.scenery, "Trees");
        lamps_ = Child(ctx.world, ctx.scenery, "StreetLamps");
        signs_ = Child(ctx.world, ctx.scenery, "Signs");
        denseTrees_ = Child(ctx.world, trees_, "Dense");
        // The HUD's tree button shows and hides every tree; the quality level thins them out (every
        // other tree is shown at the highest level only) and shows the junction signs from medium up.
        ctx.scenery->AddComponent<TreeContainer>()->container = trees_;
        auto* quality = ctx.scenery->AddComponent<QualityManager>();
        quality->mediumObjectContainer = {signs_};
        quality->highObjectContainer = {denseTrees_};
    }

    engine::BuildSteps Zone(const map::SceneryZone& z) {
        const int r = ctx_.data.RoadIndex(z.road);
        const map::Polyline& pl = ctx_.net.path(r);
        const float s0 = std::max(z.from, ctx_.net.TrimStart(r) + 8);
        const float s1 = std::min(z.to < 0 ? pl.Length() : z.to, pl.Length() - ctx_.net.TrimEnd(r) - 8);
        if (s1 <= s0) co_return;
        for (float side : {1.0f, -1.0f}) {
            if (z.side == map::Carriageway::Forward && side < 0) continue;
            if (z.side == map::Carriageway::Backward && side > 0) continue;
            for (engine::BuildSteps row = Buildings(z, r, s0, s1, side); row.Next();)
                co_yield engine::Pause{};
            for (engine::BuildSteps row = Trees(z, r, s0, s1, side); row.Next();) co_yield engine::Pause{};
            for (engine::BuildSteps row = Lamps(z, r, s0, s1, side); row.Next();) co_yield engine::Pause{};
        }
    }

    void JunctionSigns() {
        for (std::size_t n = 0; n < ctx_.data.nodes.size(); ++n) {
            if (!ctx_.net.IsJunction(static_cast<int>(n))) continue;
            for (int r : ctx_.net.RoadsAt(static_cast<int>(n))) {
                const map::Road& road = ctx_.net.road(r);
                const map::Polyline& pl = ctx_.net.path(r);
                const bool atStart = ctx_.net.FromNode(r) == static_cast<int>(n);
                const float s = atStart ? ctx_.net.TrimStart(r) + 3 : pl.Length() - ctx_.net.TrimEnd(r) - 3;
                // On the kerb side of the lanes leaving the junction.
                const bool fwd = atStart;
                const Vec2 travel = fwd ? pl.Direction(s) : -pl.Direction(s);
                const Vec2 at =
                    pl.At(s) + map::LeftOf(travel) * (std::fabs(ctx_.net.KerbOffset(r, fwd)) + 1.2f);
                if (Blocked(at, 1)) continue;
                engine::GameObject* sign =
                    Child(ctx_.world, signs_, "Sign " + (road.name.empty() ? road.id : road.name));
                sign->SetPosition(At(at, Ground(r)));
                sign->SetRotation(FacingRotation(map::LeftOf(travel)));
                SolidBox(ctx_.world, sign, "Pole", a_.lampPole, {0, 0, 0}, {0.08f, 2.8f, 0.08f})->layer =
                    kBuildingLayer;
                Part(ctx_.world, sign, "Plate", a_.unitBox, a_.signGreen, {0, 2.8f, 0}, {1.4f, 0.35f, 0.04f});
            }
        }
    }

  private:
    float Ground(int r) const {
        const map::RoadKind k = ctx_.net.road(r).kind;
        return k == map::RoadKind::Street || k == map::RoadKind::Avenue ? 0.15f : 0.0f;
    }

    // Whether a point is on or beside any road (carriageway and pavement, with `margin`), or in a
    // place kept clear.
    bool Blocked(Vec2 p, float margin, int exceptRoad = -1) const {
        for (const Footprint& f : ctx_.keepClear)
            if (f.Overlaps(Footprint{p, {0, 1}, 0.3f, 0.3f})) return true;
        for (int q = 0; q < ctx_.net.RoadCount(); ++q) {
            if (q == exceptRoad) continue;
            float s, lat, d;
            ctx_.net.path(q).Project(p, s, lat, d);
            if (d < ctx_.net.HalfWidth(q) + ctx_.net.PavementWidth(q) + margin) return true;
        }
        for (std::size_t n = 0; n < ctx_.data.nodes.size(); ++n)
            if (glm::distance(p, ctx_.data.nodes[n].pos) <
                ctx_.net.JunctionRadius(static_cast<int>(n)) + margin)
                return true;
        return false;
    }

    bool FootprintClear(const Footprint& f) const {
        for (const Footprint& k : ctx_.keepClear)
            if (k.Overlaps(f)) return false;
        const Vec2 side = map::LeftOf(f.axis);
        for (float u : {-1.0f, 0.0f, 1.0f})
            for (float v : {-1.0f, 0.0f, 1.0f})
                if (Blocked(f.centre + f.axis * (u * f.halfLength) + side * (v * f.halfWidth), 0.5f))
                    return false;
        return occupied_.Free(f);
    }

    engine::BuildSteps Buildings(const map::SceneryZone& z, int r, float s0, float s1, float side) {
        if (z.density <= 0) co_return;
        const map::Polyline& pl = ctx_.net.path(r);
        const float setback = std::fabs(ctx_.net.KerbOffset(r, side > 0)) + ctx_.net.PavementWidth(r) + 1.5f;
        engine::Random& rng = ctx_.random;
        float s = s0;
        while (s < s1) {
            if (PieceDone(ctx_)) co_yield engine::Pause{};
            const Style style =
                z.styles[static_cast<std::size_t>(rng.Range(0, static_cast<int>(z.styles.size())))];
            const Size& size = PickSize(style, rng.Range(0, 3));
            const int variant = rng.Range(0, 2);
            const float width = static_cast<float>(size.bays) * kBay,
                        depth = static_cast<float>(size.depth) * kBay;
            if (rng.value() > z.density) {
                s += rng.Range(6.0f, 14.0f);
                continue;
            }
            const float mid = s + width * 0.5f;
            if (mid + width * 0.5f > s1) break;
            const Vec2 dir = pl.Direction(mid);
            const Vec2 out = map::LeftOf(dir) * side;
            const Footprint f{pl.At(mid) + out * (setback + depth * 0.5f), dir, width * 0.5f, depth * 0.5f};
            if (!FootprintClear(f)) {
                s += kBay;
                continue;
            }
            occupied_.Add(f);
            Building(style, size, variant, f.centre, -out);
            const bool row = style == Style::Shophouse;  // shophouses stand wall to wall
            s += width + (row ? 0.0f : rng.Range(2.0f, 6.0f));
        }
    }

    void Building(Style style, const Size& size, int variant, Vec2 centre, Vec2 front) {
        engine::World& w = ctx_.world;
        const float width = static_cast<float>(size.bays) * kBay,
                    depth = static_cast<float>(size.depth) * kBay;
        const float height = models::BuildingHeight(size.floors);
        engine::GameObject* b = Child(w, buildings_, map::StyleName(style));
        b->SetPosition(At(centre));
        b->SetRotation(FacingRotation(front));
        b->layer = kBuildingLayer;
        auto* box = b->AddComponent<engine::BoxCollider>();
        box->SetSize({width, height, depth});
        box->SetCenter({0, height * 0.5f, 0});
        // The model's origin is the middle of its front wall; the front faces the road (+z).
        engine::GameObject* model = Child(w, b, "Model", {0, 0, depth * 0.5f});
        models::BuildBuilding(
            w, {static_cast<models::BuildingStyle>(style), size.bays, size.floors, size.depth, variant},
            model);
    }

    engine::BuildSteps Trees(const map::SceneryZone& z, int r, float s0, float s1, float side) {
        if (z.trees <= 0) co_return;
        const map::Polyline& pl = ctx_.net.path(r);
        const bool urban = Ground(r) > 0;
        const float kerb = std::fabs(ctx_.net.KerbOffset(r, side > 0)), pave = ctx_.net.PavementWidth(r);
        const float lateral = urban ? kerb + pave * 0.7f : kerb + pave + 3;
        const float spacing = 10.0f / z.trees;
        engine::Random& rng = ctx_.random;
        // Shade trees in town, palms along the toll and intercity roads.
        const models::TreeKind kind = urban ? models::TreeKind::Round : models::TreeKind::Palm;
        for (float s = s0 + spacing * 0.5f; s < s1; s += spacing) {
            if (PieceDone(ctx_)) co_yield engine::Pause{};
            const float at = s + rng.Range(-0.25f, 0.25f) * spacing;
            const Vec2 p = pl.At(at) + map::LeftOf(pl.Direction(at)) * (side * lateral);
            const float scale = rng.Range(0.8f, 1.3f);
            const float yaw = rng.Range(0.0f, 360.0f);
            if (Blocked(p, 0.3f, r)) continue;
            engine::GameObject* t =
                Child(ctx_.world, (treeCount_++ % 2) ? denseTrees_ : trees_, "Tree", At(p, Ground(r)), yaw);
            t->localScale = Vec3{scale};
            models::BuildTree(ctx_.world, kind, static_cast<std::uint32_t>(rng.Range(0, 1 << 30)), t);
            // Kerbside scenery shares the buildings' layer, which traffic's sensors leave out: a driver
            // does not brake for a tree beside the lane.
            t->layer = kBuildingLayer;
            auto* trunk = t->AddComponent<engine::BoxCollider>();
            trunk->SetSize({0.35f, 2.2f, 0.35f});
            trunk->SetCenter({0, 1.1f, 0});
        }
    }

    engine::BuildSteps Lamps(const map::SceneryZone& z, int r, float s0, float s1, float side) {
        if (z.lampSpacing <= 0) co_return;
        const map::Polyline& pl = ctx_.net.path(r);
        // On a pavement just behind the kerb; beside a shoulder (toll and intercity roads) beyond it,
        // clear of a bus whose front swings out over the shoulder in a bend.
        const map::RoadKind kind = ctx_.net.road(r).kind;
        const bool shoulder = kind == map::RoadKind::Toll || kind == map::RoadKind::Intercity;
        const float kerb =
            std::fabs(ctx_.net.KerbOffset(r, side > 0)) + (shoulder ? ctx_.net.PavementWidth(r) : 0.0f);
        for (float s = s0 + z.lampSpacing * 0.25f; s < s1; s += z.lampSpacing) {
            if (PieceDone(ctx_)) co_yield engine::Pause{};
            const Vec2 dir = pl.Direction(s);
            const Vec2 out = map::LeftOf(dir) * side;
            // A metre out from the kerb line: a bus cutting in round a bend clears it with its corner.
            const Vec2 p = pl.At(s) + out * (kerb + 1.0f);
            if (Blocked(p, 0.2f, r)) continue;
            engine::GameObject* lamp = Child(ctx_.world, lamps_, "StreetLamp");
            lamp->SetPosition(At(p, Ground(r)));
            lamp->SetRotation(FacingRotation(-out));  // the arm reaches out over the road (+z)
            // Its "Lamp" part is switched on at night and in the rain.
            const models::StreetLampParts parts = models::BuildStreetLamp(ctx_.world, lamp);
            lamp->AddComponent<StreetLamp>()->lamp = parts.lamp;
            lamp->layer = kBuildingLayer;
            auto* pole = lamp->AddComponent<engine::BoxCollider>();
            pole->SetSize({0.2f, 8, 0.2f});
            pole->SetCenter({0, 4, 0});
        }
    }

    CityContext& ctx_;
    const CityAssets& a_;
    engine::GameObject *buildings_, *trees_, *lamps_, *signs_, *denseTrees_;
    int treeCount_ = 0;
    Occupancy occupied_;
};

}  // namespace

engine::BuildSteps BuildScenery(CityContext& ctx) {
    SceneryBuilder b(ctx);
    for (const map::SceneryZone& z : ctx.data.scenery)
        for (engine::BuildSteps zone = b.Zone(z); zone.Next();) co_yield engine::Pause{};
    co_yield PieceEnd(ctx);
    b.JunctionSigns();
}

}  // namespace content::city
