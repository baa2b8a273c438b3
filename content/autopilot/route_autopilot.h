#pragma once
// The route autopilot: plans a route on the city's lane graph from where the bus stands to a goal
// (a terminal, by name, or the nearest one) and drives it there through the car controller's own
// inputs (throttle, brake, steering): cruising on straights, slowing for the curvature ahead,
// keeping the centre of its lane, and stopping at the goal.
//
// On the way it stops before red lights, before closed level crossings (until the barriers are up
// again) and at toll barriers, where it pays through the toll dialog; with the tank below a quarter it
// drives into a fuel station on or near its route and refuels through the station's dialog first.
//
// Steering keeps the rear axle on its line (the lane centre; see turn_planner.h for junction turns) (the
// path's curvature fed forward, with feedback on the heading error and the distance off the centre); speed
// follows the path's speed profile (see drive_path.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/autopilot/barrier_stops.h"
#include "content/autopilot/drive_path.h"
#include "content/autopilot/refuel_visit.h"
#include "content/autopilot/signal_stops.h"
#include "content/map/lane_graph.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

class JunctionBox;

namespace content::autopilot {

// A place the autopilot can be sent to: where the bus should stop and which way it faces there.
struct AutopilotGoal {
    std::string id;
    std::string name;
    map::MapPose pose;
    bool terminal = false;
    std::string location;  // a terminal's location name (its map attribute)
};

// A tank bought at a fuel station on the way.
struct Refill {
    std::string station;
    float litres = 0;
    int paid = 0;
    float at = 0;  // game time when the tank was full
};

enum class AutopilotState {
    Idle,     // not driving; the controller is the driver's
    Driving,  // on the way
    Arrived,  // stopped at the goal, holding the brake
    NoRoute,  // the goal cannot be reached from here
    Stuck,    // not moving for a long while, short of the goal
    Lost,     // strayed too far from the route
};

const char* StateName(AutopilotState s);

class RouteAutopilot : public engine::Component {
    BISKOTA_COMPONENT(RouteAutopilot, engine::Component)
  public:
    // The controller it drives: the one on the same object unless set (keep it on the same object, so
    // that the two go together).
    vehicle::CarController* car = nullptr;

    // Driving style.
    float cruiseSpeed = 36;            // km/h on straights
    float minimumCornerSpeed = 9;      // km/h in the sharpest corners
    float cornerAcceleration = 1.0f;   // m/s² sideways
    float brakingDeceleration = 0.9f;  // m/s², planned
    float headingGain = 0.3f;          // 1/m: turning back towards the lane's heading
    float crossTrackGain = 0.025f;     // 1/m²: turning back towards the lane's centre
    float followGap = 6;               // m kept to a vehicle ahead on the route, standing
    float followDeceleration = 1.5f;   // m/s², braking for a vehicle ahead
    bool planTurns = true;             // drive junction turns on the bus's own line (else the lane curve)
    bool obeyLights = true;            // stop before red lights (and lights about to turn red)
    bool refuel = true;                // drive into a fuel station when the tank runs low
    float refuelBelow = 0.25f;         // share of the tank below which a station is looked for
    float refuelDetour = 1500;         // m a station may add to the rest of the route
    float payDelay = 1.0f;             // s the toll dialog is up before the autopilot pays
    float stuckTime = 20;              // s without moving short of the goal → Stuck
    float lostDistance = 8;            // m off the route → Lost

    // Read-outs.
    AutopilotState state = AutopilotState::Idle;
    bool arrived = false;           // state is Arrived
    std::string goal;               // the goal's name
    float routeLength = 0;          // m, from the start to the stop
    float distanceToGo = 0;         // m
    float progress = 0;             // 0..1
    float lateralDeviation = 0;     // m from the lane centre now (positive: left of it)
    float maxLateralDeviation = 0;  // m, the largest so far along the lanes (outside junction turns)
    float maxTurnDeviation = 0;     // m, the largest in junction turns, where the bus swings wide
    int turnsPlanned = 0;           // junction turns on the route driven on the bus's own line
    int turnsOffRoad = 0;           // of those, turns where no line keeps every tyre on the road
    float maxSpeed = 0;             // km/h, the highest so far on this drive
    bool inTurn = false;            // the bus is in a junction turn now
    float clearAhead = 0;           // m of route ahead of the front free of other vehicles (as far as looked)
    float maxTurnSpeed = 0;         // km/h, the highest in junction turns
    float driveTime = 0;            // s since the drive began (frozen on arrival)
    float stopError = 0;            // m past (+) or short of (−) the goal where the bus came to rest
    int signalsOnRoute = 0;         // red-light zones the route drives through
    bool waitingAtLight = false;    // held before a red light now
    bool waitingAtJunction = false;  // held short of a junction box that traffic has not cleared
    int lightStops = 0;              // times the bus came to rest before a light on this drive
    int barriersOnRoute = 0;         // crossing and toll barriers the route drives through
    bool waitingAtBarrier = false;   // held before a closed crossing or a toll barrier now
    int crossingStops = 0;           // times the bus came to rest before a closed crossing
    int tollsPaid = 0;               // tolls paid through the toll dialog on this drive
    int refuels = 0;                 // tanks bought at fuel stations on this drive
    int fuelPaid = 0;                // money they cost
    bool refuelling = false;         // standing at a fuel station, refuelling
    std::string refuelStation;       // the station it drives to or stands at (empty: none)
    std::vector<Refill> refills;     // the tanks bought on this drive, in order

    // The lane graph of the city the bus is in, its road networks (by the graph's map index) and goals.
    void SetCity(std::shared_ptr<const map::LaneGraph> graph,
                 std::vector<std::shared_ptr<const map::RoadNetwork>> networks,
                 std::vector<AutopilotGoal> goals);
    // The fuel stations it may refuel at (their forecourt poses, where the bus stops).
    void SetStations(std::vector<AutopilotGoal> stations);
    const std::vector<AutopilotGoal>& goals() const { return goals_; }
    const map::LaneGraph* graph() const { return graph_.get(); }

    // Plans from the bus's pose to `target` and starts driving; false (state NoRoute) when there is no
    // route.
    bool DriveTo(const map::MapPose& target, const std::string& label);
    // Operations: a goal by id or name, the terminal nearest along the lanes, stopping the drive.
    void DriveToGoal(std::string idOrName);
    void DriveToNearestTerminal();
    void Halt();

    bool finished() const { return state != AutopilotState::Driving; }
    const DrivePath& path() const { return path_; }
    // The route's lane points, as planned.
    const std::vector<int>& route() const { return route_; }

    static void Expose(engine::Exposer& e);
    void Awake() override;
    void FixedUpdate() override;
    // Disabled or destroyed mid-drive, the autopilot halts and hands the controls back.
    void OnDisable() override;

  private:
    struct Plan {
        std::vector<int> route;
        std::vector<Vec2> lane;  // the route's lane centre line
        TurnPlan turns;
    };
    // The lane points from `from` to `target`; empty when there is no route.
    std::vector<int> PlanPoints(const map::MapPose& from, const map::MapPose& target) const;
    bool MakePlan(const map::MapPose& from, const map::MapPose& target, Plan& plan) const;
    // Plans and starts one leg of the drive (to the goal, or to a fuel station on the way).
    bool StartLeg(const map::MapPose& target);
    // The shortest route's length between two poses, m (negative: none).
    float RouteMetres(const map::MapPose& from, const map::MapPose& to) const;
    // Share of the bus's tank left (1 when the bus has no tank to watch).
    float FuelShare() const;
    // With the tank low: the station that adds least to the rest of the way, as the next leg.
    bool HeadForStation();
    void FindFacilities();
    void PayToll(const BarrierView& barrier, float dt);
    void Refuel(float dt);
    map::MapPose BusPose() const;
    SpeedLimits Limits() const;
    void Steer(Vec2 pos, Vec2 forward, float speed);
    void HoldSpeed(float target, float speed, float dt);
    // Free route ahead of the bus's front, up to `range`: the nearest body (a vehicle, a barrier)
    // on the line ahead; bodies of the bus itself, static scenery and triggers do not count.
    float FreeRouteAhead(float frontS, float range) const;
    void Release();
    // The junction boxes on the route, where the bus asks for its curve as traffic does.
    void FindCrossings();
    // Holds the bus short of a junction box that is not clear for its curve (lowering `target`);
    // true while it waits. `atLight` leaves it to the light.
    bool KeepJunctionsClear(float frontS, float length, float speed, bool atLight, float& target);
    void ReleaseJunctions();

    BusGeometry Geometry() const;

    std::shared_ptr<const map::LaneGraph> graph_;
    std::vector<std::shared_ptr<const map::RoadNetwork>> networks_;
    std::vector<AutopilotGoal> goals_;
    DrivePath path_;
    std::vector<int> route_;
    struct Crossing {
        engine::Ref<JunctionBox> box;
        int curve = -1;
        float entryS = 0, exitS = 0;  // m along the path
    };
    std::vector<Crossing> crossings_;
    std::size_t nextCrossing_ = 0;
    std::vector<SignalStop> signals_;
    std::size_t nextSignal_ = 0;
    bool standingAtLight_ = false;
    std::vector<BarrierStop> barriers_;
    std::size_t nextBarrier_ = 0;
    engine::Ref<TrainGate> countedCrossing_;  // the crossing whose wait was counted last
    float countedLineS_ = 0;
    float barrierWait_ = 0;           // s held before the same barrier so far
    std::uint64_t facilities_ = 0;    // the facilities' generation the lists were found in
    float findAgainAt_ = 0;           // drive time from which they may be found again
    engine::Ref<TollGate> paidToll_;  // the barrier paid (or tried) at on this visit
    float tollDialogFor_ = 0;         // s the toll dialog has been up
    std::vector<AutopilotGoal> stations_;
    map::MapPose final_;                      // the drive's goal
    const AutopilotGoal* station_ = nullptr;  // the station this leg drives to
    RefuelVisit visit_;
    float fuelCheckAt_ = 0;  // drive time of the next look at the tank
    std::size_t hint_ = 0, rearHint_ = 0, centreHint_ = 0;
    float throttleMemory_ = 0;
    float stillFor_ = 0;
};

}  // namespace content::autopilot
