#pragma once
// The traffic lights on a planned route: the red-light zones the route drives through, in the order
// of travel, and the speed each one allows the bus as it comes up to it. The bus stops before a zone
// that is red, and before one that will turn red before the bus's tail has cleared it when there is
// still room to stop; on green it drives on. Its nose thus never enters a red zone, and it never
// stands across a zone as the light changes.

#include <vector>

#include "content/autopilot/drive_path.h"
#include "platform/engine.h"

class TrafficLamp;

namespace content::autopilot {

struct SignalStop {
    engine::Ref<TrafficLamp> lamp;  // the lamp that switches the zone
    engine::Ref<engine::GameObject> zone;
    float nearS = 0, farS = 0;  // where the driven line enters and leaves the zone (m along the path)
};

// The zones tagged "TrafficLamp" under every traffic lamp in the world that the path runs through
// in their direction of travel, nearest first. Built with the route; reading them allocates nothing.
std::vector<SignalStop> FindSignalStops(engine::World& world, const DrivePath& path);

struct SignalView {
    float limit = 1e30f;   // m/s the bus may have here so as to stop in time (very large: no limit)
    bool waiting = false;  // held at a red (or a coming red): not stuck
    const SignalStop* stop = nullptr;  // the next zone ahead of the nose, whatever its colour
};

// What the next signal ahead asks of a bus whose nose is at `frontS` on the path, whose tail trails
// `length` metres behind, moving at `speed` m/s and braking at `decel` m/s². `next` is the index of
// the first stop the tail has not cleared yet; it is moved on as stops are passed.
SignalView ReadSignals(const std::vector<SignalStop>& stops, std::size_t& next, float frontS, float length,
                       float speed, float decel);

}  // namespace content::autopilot
