#pragma once
// The route on the minimap: the lanes from the player's bus to the next bus stop on its way and on
// to the trip's terminal (the nearest one along the lanes that is not where the trip began), drawn
// as two lines above the roads on the minimap's own layer (the main camera leaves it out).
//
// The route is planned on the lane graph of the cities loaded when the trip starts or ends, when a
// city is added, and when the bus leaves the route; every frame only the stretch already driven is
// cut off the lines (no allocation: the lines keep the capacity of the planned route).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/autopilot/route_autopilot.h"
#include "content/map/lane_graph.h"
#include "content/map/map_library.h"
#include "platform/engine.h"

namespace content {

// The layer the minimap camera sees and the main camera does not.
inline constexpr int kMinimapLayer = 16;

class MinimapRoute : public engine::Component {
    BISKOTA_COMPONENT(MinimapRoute, engine::Component)
  public:
    // --- Scene data ---------------------------------------------------------------------------------
    engine::LineRenderer* toHalte = nullptr;     // from the bus to the next stop (or the terminal)
    engine::LineRenderer* toTerminal = nullptr;  // from that stop on to the terminal
    float height = 0.4f;                         // m above the road: painted on it, under the bus
    float leaveDistance = 20;                    // m off the route that make it plan again

    // --- Read-outs ----------------------------------------------------------------------------------
    std::string terminal;    // the terminal the route leads to (empty: no route)
    std::string nextHalte;   // the next stop on the way (empty: none before the terminal)
    int plans = 0;           // routes planned so far
    float distanceToGo = 0;  // m along the route from the bus to the terminal

    // The planned route's line (lane points in the map plane, in the order of travel).
    const std::vector<map::Vec2>& route() const { return line_; }

    // Plans the route again from where the bus stands.
    void Replan();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Expose(engine::Exposer& e);

  private:
    struct HalteOnRoute {
        float s = 0;  // distance along the route
        std::string name;
        map::Vec2 pos{0.0f};
    };
    void OnTrip() { dirty_ = true; }
    // Re-reads which cities are loaded; true when the set changed.
    bool GatherCities();
    void Plan();
    void Draw();

    std::map<std::string, map::CityMap, std::less<>> loaded_;  // by map name, read once each
    std::vector<std::string> cities_;                          // loaded now, in load order
    std::shared_ptr<const map::LaneGraph> graph_;
    std::vector<autopilot::AutopilotGoal> goals_;
    std::vector<map::Vec2> line_;
    std::vector<float> along_;  // distance of every point of line_ from its first
    std::vector<HalteOnRoute> haltes_;
    std::size_t segment_ = 0;  // the bus's segment of line_ at the last frame
    bool dirty_ = true;
    int framesToCheck_ = 0;
    int mapChanges_ = -1;
};

}  // namespace content
