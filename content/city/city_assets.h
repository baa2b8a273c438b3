#pragma once
// The shared meshes and materials every city scene draws with. One instance for the whole program:
// repeated props and buildings use the same mesh and material, so the renderer draws them as one
// batch. Unit meshes stand on the ground at their origin and are scaled per object.

#include <memory>

#include "content/map/map_data.h"
#include "platform/engine/render_data.h"

namespace content::city {

using MaterialPtr = std::shared_ptr<engine::Material>;
using MeshPtr = std::shared_ptr<engine::Mesh>;

struct CityAssets {
    // Ground and roads.
    MaterialPtr asphalt, pavement, kerb, grass, gravel, markingWhite, markingYellow;
    // Street furniture and facilities.
    MaterialPtr concrete, metal, glass, wood, rail, shelterRoof, canopyRed, canopyWhite, barrierStripe;
    MaterialPtr signGreen, signBlue, signTerminal, signFuel;
    MaterialPtr lampPole, lampGlow, lightHousing, lightRed, lightAmber, lightGreen;
    MaterialPtr treeTrunk, treeCrown, childShirt, childSkin;
    MaterialPtr facade[5][4];  // by style, then variant
    MaterialPtr roof[5];

    // x -0.5..0.5, y 0..1, z -0.5..0.5.
    MeshPtr unitBox;
    // A low-poly tree (trunk and crown in one mesh each), a dome of radius 1, a pitched roof of
    // 1 x 1 x 1 (ridge along x).
    MeshPtr trunk, crown, dome, pitchedRoof;
};

const CityAssets& Assets();

// Four walls of a building of `bays` x `depthBays` bays (4 m each) and `floors` floors, its origin on
// the ground at the middle of the footprint, the front facing +z; the facade texture repeats once
// per bay and floor.
MeshPtr BuildingWalls(int bays, int floors, int depthBays);

inline constexpr float kBay = 4.0f;
inline constexpr float kFloor = 3.2f;

}  // namespace content::city
