// Builds every placement of the map with the prefab of its kind.
#include <cmath>

#include "content/city/city_objects.h"
#include "content/city/city_parts.h"
#include "content/city/placement_prefabs.h"
#include "content/hud/spbu_dialog.h"

namespace content::city {

// Turns a placement's road reference into a position and axes seen by traffic on its side. If the
// road can't be resolved, it returns early with the direction, kerb and width fields at their
// defaults.
RoadSpot SpotOf(const CityContext& ctx, const map::Placement& p) {
    RoadSpot spot;
    map::Carriageway side;
    if (!ctx.net.Resolve(p, spot.road, spot.s, side)) return spot;
    spot.both = side == map::Carriageway::Both;
    // A placement for both carriageways takes the forward one's axes.
    spot.forward = side != map::Carriageway::Backward;
    const map::Polyline& pl = ctx.net.path(spot.road);
    const map::Vec2 d = pl.Direction(spot.s);
    spot.centre = pl.At(spot.s);
    spot.dir = spot.forward ? d : -d;
    spot.out = map::LeftOf(spot.dir);
    // The offset is signed against the path, while out already points to this side. A backward
    // offset of -7 thus becomes 7 m along the reversed out.
    spot.kerb = std::fabs(ctx.net.KerbOffset(spot.road, spot.forward));
    spot.pavement = ctx.net.PavementWidth(spot.road);
    spot.laneWidth = ctx.net.road(spot.road).laneWidth;
    return spot;
}

// The caller picks pos and dir; the road, distance and side recorded in the MapPlacement are
// resolved again from the placement itself.
engine::GameObject* PlacementRoot(CityContext& ctx, const map::Placement& p, map::Vec2 pos, map::Vec2 dir) {
    engine::GameObject* root =
        Child(ctx.world, ctx.placements, std::string(map::KindName(p.kind)) + " " + p.id, At(pos));
    root->localRotation = FacingRotation(dir);
    auto* info = root->AddComponent<MapPlacement>();
    info->kind = map::KindName(p.kind);
    info->id = p.id;
    info->label = p.Text("name");
    info->road = p.road;
    info->line = p.line;
    info->attrs.insert(p.attrs.begin(), p.attrs.end());
    // Lights keep the road as the map gives it, and their s and side stay unset here.
    if (p.kind != map::PlacementKind::Lights) {
        const RoadSpot spot = SpotOf(ctx, p);
        info->road = spot.road >= 0 ? ctx.net.road(spot.road).id : p.road;
        info->s = spot.s;
        info->side = spot.both ? 0 : spot.forward ? 1 : -1;
    }
    return root;
}

// A coroutine that holds ctx by reference across its pauses, so ctx must outlive it. The manager
// comes before the loop because BuildFuel hands ctx.spbu to each station's area.
engine::BuildSteps BuildPlacements(CityContext& ctx) {
    using K = map::PlacementKind;
    // One fuel-station manager serves every station of the city.
    if (!ctx.data.OfKind(K::Fuel).empty()) ctx.spbu = hud::BuildSpbuManager(ctx.world, ctx.root);
    // The list must stay unchanged while the build is paused, or this loop's position in it may
    // become invalid.
    for (const map::Placement& p : ctx.data.placements) {
        // The pause falls between placements, so a prefab is never left half built.
        if (PieceDone(ctx)) co_yield engine::Pause{};
        ctx.pieceWork += kPlacementWork;
        // Scenery keeps clear of every placement, with a little room round it.
        map::Footprint f = ctx.net.PlacementFootprint(p);
        // These are half sizes: a 10 by 4 m footprint is kept clear over 16 by 10 m.
        f.halfLength += 3;
        f.halfWidth += 3;
        ctx.keepClear.push_back(f);
        // There is no default, so a kind without a case here would reserve its ground but build
        // nothing.
        switch (p.kind) {
            case K::Spawn:
                BuildSpawn(ctx, p);
                break;
            case K::Stop:
                BuildStop(ctx, p);
                break;
            case K::Terminal:
                BuildTerminal(ctx, p);
                break;
            case K::Fuel:
                BuildFuel(ctx, p);
                break;
            case K::TollPlaza:
                BuildTollPlaza(ctx, p);
                break;
            case K::Lights:
                BuildLights(ctx, p);
                break;
            case K::Crossing:
                BuildCrossing(ctx, p);
                break;
            case K::Checkpoint:
                BuildCheckpoint(ctx, p);
                break;
            case K::Horn:
                BuildHorn(ctx, p);
                break;
            case K::Connector:
                BuildConnector(ctx, p);
                break;
            case K::Brake:
                BuildBrake(ctx, p);
                break;
        }
    }
}

}  // namespace content::city
