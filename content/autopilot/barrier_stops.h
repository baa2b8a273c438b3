#pragma once
// The barriers across a planned route: level crossings, closed from the first warning of a train
// until their barriers are up again, and toll barriers, closed until the toll is paid. The bus stops
// short of a closed barrier. A crossing that starts its warning when the bus can no longer stop
// before it is driven through (its barrier comes down two seconds after the warning), and a bus whose
// nose is past a barrier never stops on the rails.

#include <cstddef>
#include <vector>

#include "content/autopilot/drive_path.h"
#include "platform/engine.h"

class TrainGate;
class TollGate;

namespace content::autopilot {

enum class BarrierKind { Crossing, Toll };

struct BarrierStop {
    BarrierKind kind = BarrierKind::Crossing;
    engine::Ref<TrainGate> crossing;  // for a crossing
    engine::Ref<TollGate> toll;       // for a toll barrier
    float lineS = 0;                  // m along the path where the driven line meets the barrier
    float clearS = 0;                 // m along the path where the tail is clear of it (past the rails)
};

// The barriers of every crossing and toll plaza in the world that the path runs through in their
// direction of travel, nearest first. Built with the route (and again when maps come and go).
std::vector<BarrierStop> FindBarrierStops(engine::World& world, const DrivePath& path);

struct BarrierView {
    float limit = 1e30f;                // m/s the bus may have here to stop in time (very large: none)
    bool waiting = false;               // held before a closed barrier: not stuck
    const BarrierStop* stop = nullptr;  // the barrier it waits at
};

// What the next barrier ahead asks of a bus whose nose is at `frontS`, whose tail trails `length`
// metres behind, moving at `speed` m/s and braking at `decel` m/s². `next` is the index of the first
// barrier the tail has not cleared; it is moved on as barriers are passed.
BarrierView ReadBarriers(const std::vector<BarrierStop>& stops, std::size_t& next, float frontS, float length,
                         float speed, float decel);

}  // namespace content::autopilot
