#include "content/autopilot/route_autopilot.h"

#include <algorithm>
#include <cmath>

#include "content/autopilot/route_planner.h"

namespace content::autopilot {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 180.0f / kPi;
constexpr float kArrivalSpeed = 0.5f / 3.6f;  // m/s: at rest
constexpr float kSpeedPreview = 0.8f;         // s: the target speed is read this far ahead

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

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
        case AutopilotState::Idle: return "idle";
        case AutopilotState::Driving: return "driving";
        case AutopilotState::Arrived: return "arrived";
        case AutopilotState::NoRoute: return "no route";
        case AutopilotState::Stuck: return "stuck";
        case AutopilotState::Lost: return "lost";
    }
    return "?";
}

void RouteAutopilot::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("DriveToGoal", &RouteAutopilot::DriveToGoal);
    e.Op("DriveToNearestGoal", &RouteAutopilot::DriveToNearestGoal);
    e.Op("Halt", &RouteAutopilot::Halt);
    e.Field("cruiseSpeed", &RouteAutopilot::cruiseSpeed);
    e.Field("minimumCornerSpeed", &RouteAutopilot::minimumCornerSpeed);
    e.Field("cornerAcceleration", &RouteAutopilot::cornerAcceleration);
    e.Field("brakingDeceleration", &RouteAutopilot::brakingDeceleration);
    e.Field("headingGain", &RouteAutopilot::headingGain);
    e.Field("crossTrackGain", &RouteAutopilot::crossTrackGain);
    e.Field("state", &RouteAutopilot::state, false);
    e.Field("goal", &RouteAutopilot::goal, false);
    e.Field("routeLength", &RouteAutopilot::routeLength, false);
    e.Field("distanceToGo", &RouteAutopilot::distanceToGo, false);
    e.Field("progress", &RouteAutopilot::progress, false);
    e.Field("lateralDeviation", &RouteAutopilot::lateralDeviation, false);
    e.Field("maxLateralDeviation", &RouteAutopilot::maxLateralDeviation, false);
    e.Field("maxSpeed", &RouteAutopilot::maxSpeed, false);
    e.Field("driveTime", &RouteAutopilot::driveTime, false);
    e.Field("stopError", &RouteAutopilot::stopError, false);
}

void RouteAutopilot::Awake() {
    if (!car) car = go().GetComponent<vehicle::CarController>();
}

void RouteAutopilot::SetCity(std::shared_ptr<const map::LaneGraph> graph, std::vector<AutopilotGoal> goals) {
    Halt();
    graph_ = std::move(graph);
    goals_ = std::move(goals);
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

bool RouteAutopilot::MakePlan(const map::MapPose& from, const map::MapPose& target, Plan& plan) const {
    if (!graph_ || graph_->points.empty()) return false;
    const map::LaneGraph& g = *graph_;
    const int start = g.NearestPoint(from.pos, from.dir);
    int end = g.NearestPoint(target.pos, target.dir);
    if (start < 0 || end < 0) return false;
    // End on the lane point at or beyond the goal, so that the stop lies on the route.
    const map::LanePoint& e = g.points[static_cast<std::size_t>(end)];
    if (glm::dot(target.pos - e.pos, e.dir) > 0.01f) end = NextOnLane(g, end);
    plan.route = PlanRoute(g, start, end);
    if (plan.route.empty()) return false;

    plan.centre.clear();
    // A bus standing short of the first point joins its lane where it stands.
    const map::LanePoint& s = g.points[static_cast<std::size_t>(start)];
    const float behind = glm::dot(s.pos - from.pos, s.dir);
    if (behind > 0.5f) plan.centre.push_back(s.pos - s.dir * behind);
    for (int i : plan.route) plan.centre.push_back(g.points[static_cast<std::size_t>(i)].pos);
    if (plan.centre.size() < 2) plan.centre.push_back(plan.centre.back() + s.dir * 0.1f);

    // The stop: the goal's projection onto the last stretch of the route.
    float along = 0, bestD = 1e30f;
    float cum = 0;
    for (std::size_t i = 0; i + 1 < plan.centre.size(); ++i) {
        const Vec2 a = plan.centre[i], ab = plan.centre[i + 1] - a;
        const float len = glm::length(ab);
        if (len > 0 && i + 4 >= plan.centre.size()) {
            const float t = std::clamp(glm::dot(target.pos - a, ab) / (len * len), 0.0f, 1.0f);
            const float d = glm::distance(target.pos, a + ab * t);
            if (d < bestD) bestD = d, along = cum + t * len;
        }
        cum += len;
    }
    plan.stopAt = along;
    return true;
}

bool RouteAutopilot::DriveTo(const map::MapPose& target, const std::string& label) {
    Plan plan;
    goal = label;
    maxLateralDeviation = lateralDeviation = maxSpeed = driveTime = stopError = 0;
    progress = 0;
    if (!MakePlan(BusPose(), target, plan)) {
        state = AutopilotState::NoRoute;
        routeLength = distanceToGo = 0;
        route_.clear();
        path_.Build({}, 0, Limits());
        Release();
        return false;
    }
    route_ = std::move(plan.route);
    path_.Build(plan.centre, plan.stopAt, Limits());
    hint_ = rearHint_ = centreHint_ = 0;
    throttleMemory_ = 0;
    stillFor_ = 0;
    routeLength = distanceToGo = path_.StopDistance();
    state = AutopilotState::Driving;
    if (car) {
        car->aiControlled = true;
        if (car->engineState() == vehicle::EngineState::Off) car->StartEngine();
        car->SetDirection(1);
    }
    return true;
}

void RouteAutopilot::DriveToGoal(std::string idOrName) {
    for (const AutopilotGoal& g : goals_)
        if (g.id == idOrName || g.name == idOrName) {
            DriveTo(g.pose, g.name.empty() ? g.id : g.name);
            return;
        }
    goal = idOrName;
    state = AutopilotState::NoRoute;
    Release();
}

void RouteAutopilot::DriveToNearestGoal() {
    const AutopilotGoal* best = nullptr;
    float bestLength = 1e30f;
    Plan plan;
    for (const AutopilotGoal& g : goals_) {
        if (!MakePlan(BusPose(), g.pose, plan)) continue;
        const float length = RouteLength(*graph_, plan.route);
        if (length < bestLength) bestLength = length, best = &g;
    }
    if (!best) {
        goal.clear();
        state = AutopilotState::NoRoute;
        Release();
        return;
    }
    DriveTo(best->pose, best->name.empty() ? best->id : best->name);
}

void RouteAutopilot::Halt() {
    if (state == AutopilotState::Driving || state == AutopilotState::Arrived) state = AutopilotState::Idle;
    Release();
}

void RouteAutopilot::Release() {
    if (!car) return;
    car->gasInput = 0;
    car->steerInput = 0;
    car->aiControlled = false;
}

void RouteAutopilot::Steer(Vec2 pos, Vec2 forward, float speed) {
    // Rear-axle feedback: the rear axle, which cannot slide sideways, follows the lane centre.
    const vehicle::VehicleTuning& t = car->tuning;
    const Vec2 rear = pos + forward * t.rearAxle;
    const DrivePath::Projection p = path_.Project(rear, rearHint_);
    rearHint_ = p.segment;
    const Vec2 pathDir = path_.DirectionAt(p.s);
    const float k = path_.CurvatureAt(p.s);
    const float wheelbase = t.frontAxle - t.rearAxle;
    // In a curve the front axle runs wider than the rear; the rear is kept inside the lane centre by
    // as much as the front runs outside it (L²·κ/4, with κ where the middle of the bus is), so that
    // the wheels' sweep stays centred on the lane.
    const float kMiddle = path_.CurvatureAt(p.s + wheelbase * 0.5f);
    const float inside = std::clamp(wheelbase * wheelbase * kMiddle * 0.25f, -2.0f, 2.0f);
    const float offCentre = p.lateral - inside;
    // Angles and turning positive to the left (counter-clockwise seen from above).
    const float headingError = std::atan2(Cross(pathDir, forward), glm::dot(pathDir, forward));
    const float v = std::max(speed, 1.0f);
    const float sinc = std::fabs(headingError) > 1e-3f ? std::sin(headingError) / headingError : 1.0f;
    const float follow = v * k * std::cos(headingError) / std::max(1.0f - k * p.lateral, 0.2f);
    const float yawRate = follow - headingGain * v * headingError - crossTrackGain * v * sinc * offCentre;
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
    if (gas > 0.0f && gas < 1.0f) throttleMemory_ = std::clamp(throttleMemory_ + 0.15f * error * dt, 0.0f, 0.6f);
    car->gasInput = gas;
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
    const map::MapPose bus = BusPose();
    const float speed = car->signedSpeed / 3.6f;
    maxSpeed = std::max(maxSpeed, car->speed);

    const DrivePath::Projection here = path_.Project(bus.pos, hint_);
    hint_ = here.segment;
    const DrivePath::Projection lane = path_.ProjectOnCentre(bus.pos, centreHint_);
    centreHint_ = lane.segment;
    lateralDeviation = lane.lateral;
    maxLateralDeviation = std::max(maxLateralDeviation, std::fabs(lane.lateral));
    distanceToGo = path_.StopDistance() - here.s;
    progress = routeLength > 0 ? std::clamp(here.s / routeLength, 0.0f, 1.0f) : 1.0f;

    if (std::fabs(here.lateral) > lostDistance) {
        state = AutopilotState::Lost;
        car->gasInput = 0;
        car->brakeInput = 1;
        return;
    }
    Steer(bus.pos, bus.dir, speed);
    const float target =
        distanceToGo < 0.3f ? 0.0f : std::min(path_.SpeedAt(here.s), path_.SpeedAt(here.s + std::max(speed, 0.0f) * kSpeedPreview));
    HoldSpeed(target, speed, dt);

    if (std::fabs(speed) < kArrivalSpeed) {
        if (distanceToGo < 1.0f) {
            state = AutopilotState::Arrived;
            stopError = -distanceToGo;
            progress = 1;
            car->steerInput = 0;
            return;
        }
        stillFor_ += dt;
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
