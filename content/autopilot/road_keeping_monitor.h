#pragma once
// Watches a vehicle's wheels against the road network at every physics step: whether each tyre
// stands on a carriageway or in a junction area, and by how much it strays beyond the edge. Used by
// the autopilot's test drives to show that the bus stays on the road.

#include <memory>
#include <vector>

#include "content/map/road_network.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace content::autopilot {

class RoadKeepingMonitor : public engine::Component {
    BISKOTA_COMPONENT(RoadKeepingMonitor, engine::Component)
  public:
    // Read-outs.
    int stepsWatched = 0;
    int stepsOffRoad = 0;    // steps with at least one tyre off the road
    float worstOverrun = 0;  // m: the farthest a tyre went beyond the edge (to 0.1 m)
    // m: the least room left between a tyre on the road and the edge, to 0.05 m (0.5: that much or
    // more all the way).
    float tightestClearance = 0.5f;

    // The networks of the maps the vehicle drives through (a tyre on any of them is on the road).
    void Watch(std::vector<std::shared_ptr<const map::RoadNetwork>> networks);

    static void Expose(engine::Exposer& e);
    void FixedUpdate() override;

  private:
    bool OnCarriageway(map::Vec2 p, float margin) const;

    std::vector<std::shared_ptr<const map::RoadNetwork>> networks_;
    std::vector<vehicle::WheelCollider*> wheels_;
};

}  // namespace content::autopilot
