/*
 * Keeps a shared list of the enabled maps' border lanes and edits waypoint successor lists pair by
 * pair as a map comes or goes, so load order does not matter.
 */
#include "content/city/border_lanes.h"

#include <algorithm>

namespace content::city {

namespace {

constexpr float kSamePoint = 1.0f;  // metres between a lane end and the neighbour's lane start

// The search before adding keeps a successor from being listed twice if the pair is already
// linked.
void Link(const std::vector<Waypoint*>& ends, const std::vector<Waypoint*>& starts) {
    for (Waypoint* e : ends)
        for (Waypoint* s : starts)
            if (glm::distance(e->go().position(), s->go().position()) < kSamePoint &&
                std::find(e->nextTargets.begin(), e->nextTargets.end(), s) == e->nextTargets.end())
                e->nextTargets.push_back(s);
}

// Matches by pointer, not distance, so links go even if waypoints have moved since.
void Unlink(const std::vector<Waypoint*>& ends, const std::vector<Waypoint*>& starts) {
    for (Waypoint* e : ends)
        std::erase_if(e->nextTargets, [&](Waypoint* w) {
            return std::find(starts.begin(), starts.end(), w) != starts.end();
        });
}

}  // namespace

void BorderLanes::Join(BorderLanes& other) {
    Link(ends, other.starts);
    Link(other.ends, starts);
}

void BorderLanes::Part(BorderLanes& other) {
    Unlink(ends, other.starts);
    Unlink(other.ends, starts);
}

engine::StaticValue<std::vector<BorderLanes*>> BorderLanes::enabled_{std::vector<BorderLanes*>{}};

// Joins before registering itself, so a map's ends are not linked to its own starts.
void BorderLanes::OnEnable() {
    for (BorderLanes* other : enabled_.get()) Join(*other);
    enabled_.get().push_back(this);
}

void BorderLanes::OnDisable() {
    std::erase(enabled_.get(), this);
    for (BorderLanes* other : enabled_.get()) Part(*other);
}

}  // namespace content::city
