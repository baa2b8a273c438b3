#pragma once
// Lanes that run on into a neighbouring map. A map's lane ends at a shared border node have no
// successors of their own; while both maps are loaded, each end leads on to the neighbour's lane
// start at the same point, and the link is taken out again before either map goes.

#include <vector>

#include "platform/engine.h"
#include "traffic/waypoint.h"

namespace content::city {

class BorderLanes : public engine::Component {
    BISKOTA_COMPONENT(BorderLanes, engine::Component)
  public:
    std::vector<Waypoint*> ends;    // last waypoints of lanes that reach a border node
    std::vector<Waypoint*> starts;  // first waypoints of lanes that leave one

    void OnEnable() override;
    void OnDisable() override;

  private:
    static engine::StaticValue<std::vector<BorderLanes*>> enabled_;  // of every loaded map
    // Links this map's ends to the other's starts, and the other's ends to this map's starts.
    void Join(BorderLanes& other);
    void Part(BorderLanes& other);
};

}  // namespace content::city
