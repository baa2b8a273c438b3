#pragma once
// Setting up an autopilot drive in a city: the goals of a map (its terminals), the lane graph, and —
// for a world that has no city scene of its own, such as a console test drive — flat ground under the
// whole map and a city bus at the map's spawn point.

#include <memory>
#include <vector>

#include "content/autopilot/road_keeping_monitor.h"
#include "content/autopilot/route_autopilot.h"
#include "content/map/map_library.h"

namespace content::autopilot {

// The map's terminals and bus stops, by id and name, each with the pose where the bus stops (the
// kerb lane); terminals first.
std::vector<AutopilotGoal> CityGoals(const map::CityMap& city);

// The map's fuel stations, each with the pose where the bus stops on its forecourt (the kerb lane).
std::vector<AutopilotGoal> FuelStations(const map::CityMap& city);

// Where a new drive in the map begins (its spawn point, in its lane).
map::MapPose SpawnPose(const map::CityMap& city);

// A level ground box under the map's whole extent (plus a margin), on the "Road" layer.
engine::GameObject* BuildFlatGround(engine::World& world, const map::CityMap& city);

// The city bus, standing at rest at `pose`: tag and layer "Player", with a RouteAutopilot.
vehicle::CarController* SpawnBus(engine::World& world, const map::MapPose& pose);

// The world rotation of something facing `dir` in the map plane.
engine::Quat FacingRotation(map::Vec2 dir);

struct CityDrive {
    vehicle::CarController* car = nullptr;
    RouteAutopilot* pilot = nullptr;
    RoadKeepingMonitor* monitor = nullptr;
    bool newBus = false;     // the world had no player's bus: one was put at the spawn point
    bool builtCity = false;  // ... on the loaded city's roads (else on flat ground)
};

// Whether the city scene built from the map `name` is loaded.
bool CityIsLoaded(const engine::World& world, const std::string& name);

// The maps a drive from `start` to the terminal or stop `goal` (by id or name) passes: `start`, then
// each map joined to the one before at a border node, to the first that holds the goal. Just `start`
// when the goal is its own, or no map within reach holds it.
std::vector<map::CityMap> MapsTowards(const map::CityMap& start, const std::string& goal);

// Readies an autopilot drive in `city`: the player's bus (the object tagged "Player" with a car
// controller, or — in a world without one — a new bus at the spawn point, on the city's roads when
// its scene is loaded, else on flat ground), its autopilot given the city's lane graph and goals, and
// a road-keeping monitor watching its tyres.
CityDrive PrepareCityDrive(engine::World& world, const map::CityMap& city);
// The same across maps side by side (`maps` joined at their border nodes; the bus starts in the
// first): the lane graph of them all, with the goals and fuel stations of each.
CityDrive PrepareCityDrive(engine::World& world, const std::vector<map::CityMap>& maps);

// Readies whole trips in `city` (PrepareCityDrive, then a TripDriver on the bus).
class TripDriver* PrepareTrip(engine::World& world, const map::CityMap& city);
class TripDriver* PrepareTrip(engine::World& world, const std::vector<map::CityMap>& maps);

}  // namespace content::autopilot
