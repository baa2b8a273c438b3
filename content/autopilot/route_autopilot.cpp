#include "content/autopilot/route_autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/autopilot/route_planner.h"
#include "core/bus_element_assistant.h"
#include "hud/ui_manager.h"
#include "road/road_facilities.h"
#include "road/toll_gate.h"
#include "traffic/junction_box.h"
#include "traffic/traffic_layers.h"

namespace content::autopilot {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 180.0f / kPi;
constexpr float kArrivalSpeed = 0.5f / 3.6f;  // m/s: at rest
constexpr float kSpeedPreview = 0.8f;         // s: the target speed is read this far ahead
constexpr float kLightHoldMargin = 8.0f;      // m/s over the bus's speed within which a light holds it
constexpr float kJoinDistance = 30.0f;        // m: the farthest a lane point may be to start a route from
constexpr float kFindAgainEvery = 0.5f;   // s: facilities that come and go are looked for at most this often
constexpr float kFuelCheckEvery = 10.0f;  // s between looks at the tank
constexpr float kNoStationWait = 60.0f;   // s before looking again when no station was near enough
constexpr float kNever = 1e30f;
constexpr float kLongestBarrierWait = 120.0f;  // s: a train passes in well under a minute
constexpr float kZoneShort = 1.5f;             // m the nose stays short of a light's zone it may not enter

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// The lane point after `i` on the same lane, or `i` at the lane's end.
int NextOnLane(const map::LaneGraph& g, int i) {
    const map::LanePoint& p = g.points[static_cast<std::size_t>(i)];
    for (int n : p.next) {
        const map::LanePoint& q = g.points[static_cast<std::size_t>(n)];
        if (q.road == p.road && q.map == p.map && q.forward == p.forward && q.lane == p.lane) return n;
    }
    return i;
}

}  // namespace

const char* StateName(AutopilotState s) {
    switch (s) {
        case AutopilotState::Idle:
            return "idle";
        case AutopilotState::Driving:
            return "driving";
        case AutopilotState::Arrived:
            return "arrived";
        case AutopilotState::NoRoute:
            return "no route";
        case AutopilotState::Stuck:
            return "stuck";
        case AutopilotState::Lost:
            return "lost";
    }
    return "?";
}

void RouteAutopilot::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("DriveToGoal", &RouteAutopilot::DriveToGoal);
    e.Op("DriveToNearestTerminal", &RouteAutopilot::DriveToNearestTerminal);
    e.Op("Halt", &RouteAutopilot::Halt);
    e.Field("cruiseSpeed", &RouteAutopilot::cruiseSpeed);
    e.Field("minimumCornerSpeed", &RouteAutopilot::minimumCornerSpeed);
    e.Field("cornerAcceleration", &RouteAutopilot::cornerAcceleration);
    e.Field("brakingDeceleration", &RouteAutopilot::brakingDeceleration);
    e.Field("headingGain", &RouteAutopilot::headingGain);
    e.Field("crossTrackGain", &RouteAutopilot::crossTrackGain);
    e.Field("planTurns", &RouteAutopilot::planTurns);
    e.Field("obeyLights", &RouteAutopilot::obeyLights);
    e.Field("signalsOnRoute", &RouteAutopilot::signalsOnRoute, false);
    e.Field("waitingAtLight", &RouteAutopilot::waitingAtLight, false);
    e.Field("lightStops", &RouteAutopilot::lightStops, false);
    e.Field("refuel", &RouteAutopilot::refuel);
    e.Field("refuelBelow", &RouteAutopilot::refuelBelow);
    e.Field("refuelDetour", &RouteAutopilot::refuelDetour);
    e.Field("payDelay", &RouteAutopilot::payDelay);
    e.Field("barriersOnRoute", &RouteAutopilot::barriersOnRoute, false);
    e.Field("waitingAtBarrier", &RouteAutopilot::waitingAtBarrier, false);
    e.Field("crossingStops", &RouteAutopilot::crossingStops, false);
    e.Field("tollsPaid", &RouteAutopilot::tollsPaid, false);
    e.Field("refuels", &RouteAutopilot::refuels, false);
    e.Field("fuelPaid", &RouteAutopilot::fuelPaid, false);
    e.Field("refuelling", &RouteAutopilot::refuelling, false);
    e.Field("refuelStation", &RouteAutopilot::refuelStation, false);
    e.Field("state", &RouteAutopilot::state, false);
    e.Field("arrived", &RouteAutopilot::arrived, false);
    e.Field("goal", &RouteAutopilot::goal, false);
    e.Field("routeLength", &RouteAutopilot::routeLength, false);
    e.Field("distanceToGo", &RouteAutopilot::distanceToGo, false);
    e.Field("progress", &RouteAutopilot::progress, false);
    e.Field("lateralDeviation", &RouteAutopilot::lateralDeviation, false);
    e.Field("maxLateralDeviation", &RouteAutopilot::maxLateralDeviation, false);
    e.Field("maxTurnDeviation", &RouteAutopilot::maxTurnDeviation, false);
    e.Field("turnsPlanned", &RouteAutopilot::turnsPlanned, false);
    e.Field("turnsOffRoad", &RouteAutopilot::turnsOffRoad, false);
    e.Field("maxSpeed", &RouteAutopilot::maxSpeed, false);
    e.Field("inTurn", &RouteAutopilot::inTurn, false);
    e.Field("clearAhead", &RouteAutopilot::clearAhead, false);
    e.Field("followGap", &RouteAutopilot::followGap);
    e.Field("maxTurnSpeed", &RouteAutopilot::maxTurnSpeed, false);
    e.Field("driveTime", &RouteAutopilot::driveTime, false);
    e.Field("stopError", &RouteAutopilot::stopError, false);
}

void RouteAutopilot::Awake() {
    if (!car) car = go().GetComponent<vehicle::CarController>();
}

void RouteAutopilot::SetCity(std::shared_ptr<const map::LaneGraph> graph,
                             std::vector<std::shared_ptr<const map::RoadNetwork>> networks,
                             std::vector<AutopilotGoal> goals) {
    Halt();
    graph_ = std::move(graph);
    networks_ = std::move(networks);
    goals_ = std::move(goals);
}

void RouteAutopilot::SetStations(std::vector<AutopilotGoal> stations) {
    station_ = nullptr;
    stations_ = std::move(stations);
}

BusGeometry RouteAutopilot::Geometry() const {
    BusGeometry b;
    if (!car) return b;
    const vehicle::VehicleTuning& t = car->tuning;
    b.wheelbase = t.frontAxle - t.rearAxle;
    b.halfTrack = t.trackWidth * 0.5f;
    // Plan turns with 85 % of the steering the controller allows at the slowest corner speed, to
    // leave the feedback some room.
    const float f = std::clamp(minimumCornerSpeed / std::max(t.steerReductionSpeed, 1.0f), 0.0f, 1.0f);
    const float limit = t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * f;
    b.minimumRadius = b.wheelbase / std::tan(0.85f * limit / kDegrees);
    return b;
}

map::MapPose RouteAutopilot::BusPose() const {
    const engine::Vec3 p = go().position(), f = go().forward();
    const Vec2 dir{f.x, f.z};
    const float len = glm::length(dir);
    return map::MapPose{Vec2{p.x, p.z}, len > 1e-4f ? dir / len : Vec2{0, 1}};
}

SpeedLimits RouteAutopilot::Limits() const {
    SpeedLimits l;
    l.cruise = std::max(cruiseSpeed, 1.0f) / 3.6f;
    l.minimumCorner = std::clamp(minimumCornerSpeed, 1.0f, std::max(cruiseSpeed, 1.0f)) / 3.6f;
    l.lateralAccel = std::max(cornerAcceleration, 0.1f);
    l.decel = std::max(brakingDeceleration, 0.1f);
    return l;
}

std::vector<int> RouteAutopilot::PlanPoints(const map::MapPose& from, const map::MapPose& target) const {
    if (!graph_ || graph_->points.empty()) return {};
    const map::LaneGraph& g = *graph_;
    const int start = g.NearestPoint(from.pos, from.dir);
    int end = g.NearestPoint(target.pos, target.dir);
    if (start < 0 || end < 0) return {};
    // A bus that is not on a road of this city (or facing none of its lanes) has no route from here.
    const map::LanePoint& first = g.points[static_cast<std::size_t>(start)];
    const float across = std::fabs(Cross(first.dir, from.pos - first.pos));
    if (across > lostDistance || glm::distance(first.pos, from.pos) > kJoinDistance) return {};
    // End on the lane point at or beyond the goal, so that the stop lies on the route.
    const map::LanePoint& e = g.points[static_cast<std::size_t>(end)];
    if (glm::dot(target.pos - e.pos, e.dir) > 0.01f) end = NextOnLane(g, end);
    // No turning round at dead ends: the junction curve is far too tight for a bus.
    return PlanRoute(g, start, end, RouteRules{150});
}

float RouteAutopilot::RouteMetres(const map::MapPose& from, const map::MapPose& to) const {
    const std::vector<int> route = PlanPoints(from, to);
    return route.empty() ? -1.0f : RouteLength(*graph_, route);
}

bool RouteAutopilot::MakePlan(const map::MapPose& from, const map::MapPose& target, Plan& plan) const {
    plan.route = PlanPoints(from, target);
    if (plan.route.empty()) return false;
    const map::LaneGraph& g = *graph_;
    const int start = plan.route.front();

    plan.lane.clear();
    // A bus standing short of the first point joins its lane where it stands.
    const map::LanePoint& s = g.points[static_cast<std::size_t>(start)];
    const float behind = glm::dot(s.pos - from.pos, s.dir);
    if (behind > 0.5f) plan.lane.push_back(s.pos - s.dir * behind);
    const std::size_t routeStart = plan.lane.size();
    for (int i : plan.route) plan.lane.push_back(g.points[static_cast<std::size_t>(i)].pos);
    if (plan.lane.size() < 2) plan.lane.push_back(plan.lane.back() + s.dir * 0.1f);

    std::vector<const map::RoadNetwork*> networks;
    for (auto& n : networks_) networks.push_back(n.get());
    if (planTurns) {
        plan.turns = PlanTurns(g, plan.route, plan.lane, routeStart, networks, Geometry());
    } else {
        plan.turns = TurnPlan{};
        plan.turns.line = plan.lane;
    }
    return true;
}

bool RouteAutopilot::DriveTo(const map::MapPose& target, const std::string& label) {
    goal = label;
    maxLateralDeviation = maxTurnDeviation = lateralDeviation = maxSpeed = maxTurnSpeed = driveTime =
        stopError = 0;
    inTurn = false;
    turnsPlanned = turnsOffRoad = 0;
    lightStops = crossingStops = tollsPaid = refuels = fuelPaid = 0;
    waitingAtLight = standingAtLight_ = waitingAtBarrier = false;
    refuelling = false;
    refuelStation.clear();
    refills.clear();
    station_ = nullptr;
    fuelCheckAt_ = 0;
    final_ = target;
    return StartLeg(target);
}

bool RouteAutopilot::StartLeg(const map::MapPose& target) {
    Plan plan;
    progress = 0;
    arrived = false;
    if (!MakePlan(BusPose(), target, plan)) {
        state = AutopilotState::NoRoute;
        routeLength = distanceToGo = 0;
        route_.clear();
        path_.Build({}, {}, {}, target.pos, Limits());
        signals_.clear();
        barriers_.clear();
        Release();
        return false;
    }
    route_ = std::move(plan.route);
    path_.Build(plan.turns.line, plan.lane, plan.turns.manoeuvres, target.pos, Limits());
    turnsPlanned = plan.turns.turnsPlanned;
    turnsOffRoad = plan.turns.turnsOffRoad;
    FindCrossings();
    FindFacilities();
    hint_ = rearHint_ = centreHint_ = 0;
    throttleMemory_ = 0;
    stillFor_ = 0;
    paidToll_ = nullptr;
    tollDialogFor_ = 0;
    countedCrossing_ = nullptr;
    barrierWait_ = 0;
    routeLength = distanceToGo = path_.StopDistance();
    state = AutopilotState::Driving;
    if (car) {
        car->aiControlled = true;
        if (car->engineState() == vehicle::EngineState::Off) car->StartEngine();
        car->SetDirection(1);
    }
    return true;
}

void RouteAutopilot::FindFacilities() {
    facilities_ = road::FacilitiesGeneration();
    findAgainAt_ = driveTime + kFindAgainEvery;
    signals_ = FindSignalStops(world(), path_);
    signalsOnRoute = static_cast<int>(signals_.size());
    nextSignal_ = 0;
    barriers_ = FindBarrierStops(world(), path_);
    barriersOnRoute = static_cast<int>(barriers_.size());
    nextBarrier_ = 0;
}

float RouteAutopilot::FuelShare() const {
    if (!car || !BusElementAssistant::_Instance || BusElementAssistant::Vehicle() != car) return 1.0f;
    const float capacity = BusElementAssistant::MaxFuel();
    return capacity > 0 ? BusElementAssistant::Fuel() / capacity : 1.0f;
}

bool RouteAutopilot::HeadForStation() {
    const map::MapPose bus = BusPose();
    const float direct = RouteMetres(bus, final_);
    if (direct < 0) return false;
    const AutopilotGoal* best = nullptr;
    float bestExtra = refuelDetour;
    for (const AutopilotGoal& s : stations_) {
        const float there = RouteMetres(bus, s.pose);
        if (there < 0) continue;
        const float on = RouteMetres(s.pose, final_);
        if (on < 0) continue;
        const float extra = there + on - direct;
        if (extra <= bestExtra) bestExtra = extra, best = &s;
    }
    if (!best) {
        engine::log::Info("autopilot: tank at {:.0f} %, no fuel station within {:.0f} m of the way to {}",
                          FuelShare() * 100, refuelDetour, goal);
        return false;
    }
    if (!StartLeg(best->pose)) return false;
    station_ = best;
    refuelStation = best->name;
    engine::log::Info(
        "autopilot: tank at {:.0f} %, refuelling at {} ({:.0f} m out of the way) on the way to {}",
        FuelShare() * 100, best->name, std::max(bestExtra, 0.0f), goal);
    return true;
}

void RouteAutopilot::Refuel(float dt) {
    car->gasInput = 0;
    car->brakeInput = 1;
    car->steerInput = 0;
    if (!visit_.Run(*car, dt)) return;
    refuelling = false;
    if (visit_.bought()) {
        ++refuels;
        fuelPaid += visit_.paid();
        refills.push_back({refuelStation, visit_.litres(), visit_.paid(), world().time()});
        engine::log::Info("autopilot: refuelled at {}: {:.2f} litres for {}", refuelStation, visit_.litres(),
                          visit_.paid());
    } else {
        engine::log::Info("autopilot: no fuel at {}: {}", refuelStation, visit_.note());
    }
    station_ = nullptr;
    refuelStation.clear();
    fuelCheckAt_ = kNever;  // once a drive
    if (!StartLeg(final_)) engine::log::Warn("autopilot: no route on from the fuel station to {}", goal);
}

void RouteAutopilot::PayToll(const BarrierView& barrier, float dt) {
    TollGate* toll =
        barrier.stop && barrier.stop->kind == BarrierKind::Toll ? barrier.stop->toll.get() : nullptr;
    UIManager* ui = UIManager::Instance;
    const bool dialog = ui && ui->tollPaymentGo && ui->tollPaymentGo->activeSelf();
    if (!toll || !toll->isProcess || !dialog) {
        tollDialogFor_ = 0;
        return;
    }
    tollDialogFor_ += dt;
    if (paidToll_.get() == toll || tollDialogFor_ < payDelay) return;
    // The dialog's own pay button, once per barrier.
    paidToll_ = toll;
    ui->BayarToll();
    if (ui->tollPaymentGo->activeSelf()) {
        engine::log::Info("autopilot: the toll cannot be paid");
        return;
    }
    ++tollsPaid;
}

void RouteAutopilot::DriveToGoal(std::string idOrName) {
    for (const AutopilotGoal& g : goals_)
        if (g.id == idOrName || g.name == idOrName) {
            DriveTo(g.pose, g.name.empty() ? g.id : g.name);
            return;
        }
    goal = idOrName;
    state = AutopilotState::NoRoute;
    arrived = false;
    Release();
}

void RouteAutopilot::DriveToNearestTerminal() {
    const AutopilotGoal* best = nullptr;
    float bestLength = 1e30f;
    Plan plan;
    for (const AutopilotGoal& g : goals_) {
        if (!g.terminal || !MakePlan(BusPose(), g.pose, plan)) continue;
        const float length = RouteLength(*graph_, plan.route);
        if (length < bestLength) bestLength = length, best = &g;
    }
    if (!best) {
        goal.clear();
        state = AutopilotState::NoRoute;
        arrived = false;
        Release();
        return;
    }
    DriveTo(best->pose, best->name.empty() ? best->id : best->name);
}

void RouteAutopilot::Halt() {
    if (state != AutopilotState::NoRoute) state = AutopilotState::Idle;
    arrived = false;
    Release();
}

void RouteAutopilot::OnDisable() {
    Halt();
}

void RouteAutopilot::FindCrossings() {
    ReleaseJunctions();
    crossings_.clear();
    nextCrossing_ = 0;
    if (!graph_ || route_.empty()) return;
    const std::vector<JunctionBox*> boxes = world().FindObjectsOfType<JunctionBox>();
    if (boxes.empty()) return;
    const map::LaneGraph& g = *graph_;
    auto point = [&](std::size_t k) -> const map::LanePoint& {
        return g.points[static_cast<std::size_t>(route_[k])];
    };
    std::size_t hint = 0;
    for (std::size_t k = 1; k < route_.size(); ++k) {
        if (point(k).road >= 0 || point(k - 1).road < 0) continue;
        const engine::Vec3 first{point(k).pos.x, 0.0f, point(k).pos.y};
        Crossing c;
        for (JunctionBox* box : boxes)
            if ((c.curve = box->CurveStartingNear(first)) >= 0) {
                c.box = box;
                break;
            }
        if (!c.box) continue;
        std::size_t out = k;
        while (out + 1 < route_.size() && point(out).road < 0) ++out;
        const DrivePath::Projection in = path_.Project(point(k - 1).pos, hint);
        const DrivePath::Projection leave = path_.Project(point(out).pos, in.segment);
        hint = leave.segment;
        c.entryS = in.s;
        c.exitS = leave.s;
        crossings_.push_back(c);
    }
}

void RouteAutopilot::ReleaseJunctions() {
    for (Crossing& c : crossings_)
        if (JunctionBox* box = c.box.get()) box->Release(go());
}

bool RouteAutopilot::KeepJunctionsClear(float frontS, float length, float speed, bool atLight,
                                        float& target) {
    constexpr float kAskMargin = 12.0f;  // m beyond the braking distance where the bus asks
    constexpr float kStopShort = 1.5f;   // m its nose stays short of the box
    constexpr float kTooLate = 1.0f;     // m inside: the curve is taken
    while (nextCrossing_ < crossings_.size() && frontS - length > crossings_[nextCrossing_].exitS + 1.0f) {
        if (JunctionBox* box = crossings_[nextCrossing_].box.get()) box->Release(go());
        ++nextCrossing_;
    }
    const float decel = std::max(followDeceleration, 0.1f);
    const float reach = speed * speed / (2 * decel) + kAskMargin;
    for (std::size_t k = nextCrossing_; k < crossings_.size(); ++k) {
        const Crossing& c = crossings_[k];
        JunctionBox* box = c.box.get();
        const float gap = c.entryS - frontS;
        if (gap > reach) break;
        if (!box || box->Holds(go())) continue;
        if (gap < -kTooLate) {
            box->Occupy(go(), c.curve, true);
            continue;
        }
        if (atLight) return false;
        if (box->Request(go(), c.curve, length, true)) continue;
        target = std::min(target, std::sqrt(2 * decel * std::max(gap - kStopShort, 0.0f)));
        return true;
    }
    return false;
}

void RouteAutopilot::Release() {
    ReleaseJunctions();
    if (!car) return;
    car->gasInput = 0;
    car->steerInput = 0;
    car->aiControlled = false;
}

void RouteAutopilot::Steer(Vec2 pos, Vec2 forward, float speed) {
    // Rear-axle feedback: the rear axle, which cannot slide sideways, follows its line.
    const vehicle::VehicleTuning& t = car->tuning;
    const Vec2 rear = pos + forward * t.rearAxle;
    const DrivePath::Projection p = path_.Project(rear, rearHint_);
    rearHint_ = p.segment;
    const Vec2 pathDir = path_.DirectionAt(p.s);
    const float k = path_.CurvatureAt(p.s);
    const float wheelbase = t.frontAxle - t.rearAxle;
    // Angles and turning positive to the left (counter-clockwise seen from above).
    const float headingError = std::atan2(Cross(pathDir, forward), glm::dot(pathDir, forward));
    const float v = std::max(speed, 1.0f);
    const float sinc = std::fabs(headingError) > 1e-3f ? std::sin(headingError) / headingError : 1.0f;
    const float follow = v * k * std::cos(headingError) / std::max(1.0f - k * p.lateral, 0.2f);
    const float yawRate = follow - headingGain * v * headingError - crossTrackGain * v * sinc * p.lateral;
    const float leftAngle = std::atan(wheelbase * yawRate / v) * kDegrees;
    // The controller turns steerInput into an angle with a limit that shrinks with speed.
    const float f = std::clamp(car->speed / std::max(t.steerReductionSpeed, 1.0f), 0.0f, 1.0f);
    const float limit = t.maxSteerAngle + (t.highSpeedSteerAngle - t.maxSteerAngle) * f;
    car->steerInput = std::clamp(-leftAngle / std::max(limit, 1.0f), -1.0f, 1.0f);
}

void RouteAutopilot::HoldSpeed(float target, float speed, float dt) {
    const float error = target - speed;  // m/s
    if (target <= 0.0f || error < -0.3f) {
        car->gasInput = 0;
        throttleMemory_ = std::max(0.0f, throttleMemory_ - dt);
        car->brakeInput = target <= 0.0f ? 1.0f : std::clamp(0.3f * (-error), 0.05f, 1.0f);
        return;
    }
    car->brakeInput = 0;
    const float gas = std::clamp(0.5f * error + throttleMemory_, 0.0f, 1.0f);
    if (gas > 0.0f && gas < 1.0f)
        throttleMemory_ = std::clamp(throttleMemory_ + 0.15f * error * dt, 0.0f, 0.6f);
    car->gasInput = gas;
}

float RouteAutopilot::FreeRouteAhead(float frontS, float range) const {
    // Rays at bonnet height along the driven line, a few metres at a time, so that they follow the
    // route round its curves.
    constexpr float kStep = 8.0f, kHeight = 1.2f;
    constexpr float kSweepRadius = 1.2f;  // m: about half the bus's width
    constexpr std::uint32_t kTrafficMask = 1u << ::traffic::kTrafficLayer;
    const engine::Vec3 up{0.0f, kHeight, 0.0f};
    const engine::Vec3 p = go().position(), f = go().forward();
    const float half = car->tuning.bodySize.z * 0.5f;
    engine::Vec3 from = p + f * half + up;
    float travelled = 0;
    for (float s = frontS + kStep; travelled < range; s += kStep) {
        const Vec2 q = path_.At(std::min(s, path_.Length()));
        const engine::Vec3 to{q.x, p.y + kHeight, q.y};
        const engine::Vec3 d = to - from;
        const float len = glm::length(d);
        if (len < 0.5f) break;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(world(), from, d / len, hit, len, engine::kDefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore, &go()) &&
            hit.rigidbody)
            return travelled + hit.distance;
        // A line alone misses a motorbike or a car that keeps to one side of the lane: the bus's
        // width is swept along it for traffic.
        if (engine::Physics::SphereCast(world(), from, kSweepRadius, d / len, hit, len, kTrafficMask,
                                        engine::QueryTriggerInteraction::Ignore, &go()))
            return travelled + hit.distance;
        travelled += len;
        from = to;
        if (s >= path_.Length()) break;
    }
    return range;
}

void RouteAutopilot::FixedUpdate() {
    if (!car || (state != AutopilotState::Driving && state != AutopilotState::Arrived)) return;
    car->aiControlled = true;
    if (state == AutopilotState::Arrived) {
        car->gasInput = 0;
        car->brakeInput = 1;
        car->steerInput = 0;
        return;
    }
    const float dt = world().fixedDeltaTime();
    driveTime += dt;
    if (refuelling) {
        Refuel(dt);
        return;
    }
    // Maps added beside the city (or removed) bring their own lights, crossings and toll plazas.
    if (road::FacilitiesGeneration() != facilities_ && driveTime >= findAgainAt_) FindFacilities();
    // With the tank low, a fuel station on the way becomes the next leg.
    if (refuel && !station_ && driveTime >= fuelCheckAt_) {
        fuelCheckAt_ = driveTime + kFuelCheckEvery;
        if (FuelShare() < refuelBelow && !HeadForStation()) fuelCheckAt_ = driveTime + kNoStationWait;
        if (state != AutopilotState::Driving) return;
    }
    const map::MapPose bus = BusPose();
    const float speed = car->signedSpeed / 3.6f;
    maxSpeed = std::max(maxSpeed, car->speed);

    const DrivePath::Projection here = path_.Project(bus.pos, hint_);
    hint_ = here.segment;
    const DrivePath::Projection lane = path_.ProjectOnCentre(bus.pos, centreHint_);
    centreHint_ = lane.segment;
    lateralDeviation = lane.lateral;
    inTurn = path_.InManoeuvre(lane.s);
    float& worst = inTurn ? maxTurnDeviation : maxLateralDeviation;
    worst = std::max(worst, std::fabs(lane.lateral));
    if (inTurn) maxTurnSpeed = std::max(maxTurnSpeed, car->speed);
    distanceToGo = path_.StopDistance() - here.s;
    progress = routeLength > 0 ? std::clamp(here.s / routeLength, 0.0f, 1.0f) : 1.0f;

    if (std::fabs(here.lateral) > lostDistance) {
        state = AutopilotState::Lost;
        car->gasInput = 0;
        car->brakeInput = 1;
        return;
    }
    Steer(bus.pos, bus.dir, speed);
    float target =
        distanceToGo < 0.3f
            ? 0.0f
            : std::min(path_.SpeedAt(here.s), path_.SpeedAt(here.s + std::max(speed, 0.0f) * kSpeedPreview));
    // Room to stop behind whatever is ahead on the route, and a little more.
    const float decel = std::max(followDeceleration, 0.1f);
    const float range = followGap + 15.0f + speed * speed / (2 * decel);
    clearAhead = FreeRouteAhead(here.s + car->tuning.bodySize.z * 0.5f, range);
    const bool blocked = clearAhead < range;
    if (blocked) target = std::min(target, std::sqrt(2 * decel * std::max(clearAhead - followGap, 0.0f)));
    const float length = car->tuning.bodySize.z;
    const float frontS = here.s + length * 0.5f;
    // Held at a light near enough to bring the bus down soon (a light far ahead that will be red by
    // the time the bus gets there counts as waiting, but must not keep it from asking for the
    // junctions before it).
    bool heldAtLight = false;
    if (obeyLights) {
        const SignalView light = ReadSignals(signals_, nextSignal_, frontS, length, speed, decel);
        target = std::min(target, light.limit);
        // Into a light's zone only with room beyond it for the whole bus: held up by a vehicle ahead, it
        // waits short of the zone rather than in it when the light changes.
        if (light.stop && blocked && frontS < light.stop->nearS &&
            clearAhead < light.stop->farS - frontS + length + followGap)
            target = std::min(target,
                              std::sqrt(2 * decel * std::max(light.stop->nearS - kZoneShort - frontS, 0.0f)));
        waitingAtLight = light.waiting;
        heldAtLight = light.waiting && light.limit <= std::max(speed, 0.0f) + kLightHoldMargin;
        // A stop counts once the bus stands still before the light.
        const bool standing = waitingAtLight && std::fabs(speed) < kArrivalSpeed;
        if (standing && !standingAtLight_) ++lightStops;
        standingAtLight_ = standing;
    }
    // Closed crossings and toll barriers: the bus waits before them; a toll is paid in its dialog.
    const BarrierView barrier = ReadBarriers(barriers_, nextBarrier_, frontS, length, speed, decel);
    target = std::min(target, barrier.limit);
    waitingAtBarrier = barrier.waiting;
    const bool standingAtBarrier = waitingAtBarrier && std::fabs(speed) < kArrivalSpeed;
    // A wait at a crossing counts once, however often the bus creeps up to its place meanwhile.
    if (standingAtBarrier && barrier.stop->kind == BarrierKind::Crossing &&
        (countedCrossing_ != barrier.stop->crossing || countedLineS_ != barrier.stop->lineS)) {
        ++crossingStops;
        countedCrossing_ = barrier.stop->crossing;
        countedLineS_ = barrier.stop->lineS;
    }
    PayToll(barrier, dt);
    // A toll that could not be paid keeps the bus there: that is being stuck. So is a crossing that
    // stays closed far longer than a train takes to pass.
    barrierWait_ = waitingAtBarrier ? barrierWait_ + dt : 0.0f;
    const bool unpaid = waitingAtBarrier && paidToll_ && barrier.stop->toll == paidToll_;
    const bool held = waitingAtLight || (waitingAtBarrier && !unpaid && barrierWait_ < kLongestBarrierWait);
    waitingAtJunction = KeepJunctionsClear(frontS, length, std::max(speed, 0.0f), heldAtLight, target);
    HoldSpeed(target, speed, dt);

    if (std::fabs(speed) < kArrivalSpeed) {
        if (distanceToGo < 1.0f) {
            if (station_) {
                // At the fuel station on the way: refuel, then on to the goal.
                refuelling = true;
                visit_.Begin();
                Refuel(dt);
                return;
            }
            state = AutopilotState::Arrived;
            arrived = true;
            stopError = -distanceToGo;
            progress = 1;
            car->steerInput = 0;
            return;
        }
        // Waiting behind another vehicle is not being stuck.
        if (!blocked && !held && !waitingAtJunction) stillFor_ += dt;
        if (stillFor_ > stuckTime && car->engineState() == vehicle::EngineState::Running) {
            state = AutopilotState::Stuck;
            car->gasInput = 0;
            car->brakeInput = 1;
        }
    } else {
        stillFor_ = 0;
    }
}

}  // namespace content::autopilot
