#pragma once
// The road's facilities as the maps place them: the bus terminal, the toll plaza, the fuel
// station and the level crossing. Each origin is on the ground; the road runs along z through
// the toll plaza and the crossing, and passes the front (+z side) of the terminal and the station.

#include <vector>

#include "content/models/props.h"

namespace models {

struct TerminalParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* meetingPoint = nullptr;  // where alighting passengers walk to
    std::vector<engine::GameObject*> bays;       // where a bus stops, along the platform
};
// A station building with a long platform roof over `bays` bus bays, a name board on top.
TerminalParts BuildTerminal(engine::World& world, const std::string& name, int bays = 3,
                            engine::GameObject* parent = nullptr);

struct TollPlazaParts {
    engine::GameObject* root = nullptr;
    std::vector<BarrierParts> barriers;       // one per lane, the arm across the lane
    std::vector<engine::GameObject*> booths;  // one per lane, on the lane's left
};
// A canopy over `lanes` lanes of 3.5 m (lane 0 on the left, centred on x = 0 as a whole), a booth
// and a barrier in each; traffic runs towards +z.
TollPlazaParts BuildTollPlaza(engine::World& world, int lanes, engine::GameObject* parent = nullptr);
inline constexpr float kLaneWidth = 3.5f;

struct FuelStationParts {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> pumps;
};
// A canopy over two rows of `pumpsPerRow` pumps, with the station's sign by the road.
FuelStationParts BuildFuelStation(engine::World& world, int pumpsPerRow = 2,
                                  engine::GameObject* parent = nullptr);

struct CrossingParts {
    engine::GameObject* root = nullptr;
    // Per barrier post: its arm's animator (state "Gate" forwards lowers, float "multiplier",
    // bool "boolBlink" alternates the post's red lamps) and the body that blocks the road.
    std::vector<BarrierParts> posts;
    engine::GameObject* rails = nullptr;
    engine::GameObject* leftSide = nullptr;  // the ends of the line, `railLength` apart
    engine::GameObject* rightSide = nullptr;
};
// A post with a pair of red lamps on each face beside a crossing barrier, at `at` in the barrier's
// frame; the lamps alternate while the barrier's animator has the bool "boolBlink" set.
engine::GameObject* AddWarningLamps(engine::World& world, const BarrierParts& barrier, engine::Vec3 at);
// Rails along x through the origin across a road of `roadWidth` running along z, with a barrier
// post on each side of the road.
CrossingParts BuildLevelCrossing(engine::World& world, float roadWidth, float railLength = 200,
                                 engine::GameObject* parent = nullptr);

}  // namespace models
