#include "content/scenes_essential/minimap_route.h"

#include <algorithm>
#include <limits>

#include "content/autopilot/city_drive.h"
#include "content/autopilot/route_planner.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/game_manager.h"
#include "frontend/map.h"

namespace content {

namespace {

using map::Vec2;

// A stop counts as on the route when the route passes this close to it, running its way.
constexpr float kOnRoute = 6;
constexpr float kAligned = 0.7f;
// A bus this far past a stop has left it behind.
constexpr float kPassed = 1;
// A terminal closer than this along the lanes is the one the bus stands at.
constexpr float kTooNear = 60;
// Segments of the line searched round the last one, behind and ahead.
constexpr std::size_t kBack = 3, kAhead = 12;
// The bus faces against the route (the cosine of the angle beyond which it does).
constexpr float kTurnedRound = 0.5f;
// Frames between two attempts to plan while there is no route (no city yet, bus off the roads).
constexpr int kRetryFrames = 10;

struct OnLine {
    std::size_t segment = 0;
    float s = 0, distance = std::numeric_limits<float>::max();
};

OnLine Project(const std::vector<Vec2>& line, const std::vector<float>& along, Vec2 p, std::size_t from,
               std::size_t to) {
    OnLine best;
    for (std::size_t i = from; i + 1 < line.size() && i < to; ++i) {
        const Vec2 a = line[i], d = line[i + 1] - a;
        const float len2 = glm::dot(d, d);
        const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
        const float dist = glm::distance(p, a + d * t);
        if (dist < best.distance) best = {i, along[i] + t * (along[i + 1] - along[i]), dist};
    }
    return best;
}

Vec2 PointAt(const std::vector<Vec2>& line, const std::vector<float>& along, float s, std::size_t& seg) {
    while (seg + 2 < line.size() && along[seg + 1] < s) ++seg;
    const float len = along[seg + 1] - along[seg];
    const float t = len > 1e-6f ? std::clamp((s - along[seg]) / len, 0.0f, 1.0f) : 0.0f;
    return line[seg] + (line[seg + 1] - line[seg]) * t;
}

}  // namespace

void MinimapRoute::OnEnable() {
    GameManager::OnTripStart += engine::Handler<>::Bind<&MinimapRoute::OnTrip>(this);
    GameManager::OnTripEnd += engine::Handler<>::Bind<&MinimapRoute::OnTrip>(this);
    dirty_ = true;
    framesToCheck_ = 0;
}

void MinimapRoute::OnDisable() {
    GameManager::OnTripStart -= engine::Handler<>::Bind<&MinimapRoute::OnTrip>(this);
    GameManager::OnTripEnd -= engine::Handler<>::Bind<&MinimapRoute::OnTrip>(this);
}

void MinimapRoute::Replan() {
    dirty_ = true, framesToCheck_ = 0;
}

bool MinimapRoute::GatherCities() {
    std::vector<std::string> names;
    for (const Map* m : world().FindObjectsOfType<Map>()) names.push_back(m->mapName);
    if (names == cities_ && graph_) return false;
    cities_ = std::move(names);
    std::vector<const map::RoadNetwork*> networks;
    goals_.clear();
    for (const std::string& name : cities_) {
        auto it = loaded_.find(name);
        if (it == loaded_.end()) {
            const map::MapLoad load = map::LoadShippedMap(name);
            if (!load.ok()) engine::log::Warn("minimap: no route in {}: {}", name, load.ErrorText());
            it = loaded_.emplace(name, load.map).first;
        }
        const map::CityMap& city = it->second;
        if (!city.network) continue;
        networks.push_back(city.network.get());
        for (autopilot::AutopilotGoal& g : autopilot::CityGoals(city)) goals_.push_back(std::move(g));
    }
    graph_ =
        networks.empty() ? nullptr : std::make_shared<const map::LaneGraph>(map::BuildLaneGraph(networks));
    return true;
}

void MinimapRoute::Plan() {
    line_.clear();
    along_.clear();
    haltes_.clear();
    terminal.clear();
    nextHalte.clear();
    distanceToGo = 0;
    segment_ = 0;
    vehicle::CarController* bus = BusElementAssistant::Vehicle();
    if (!graph_ || graph_->points.empty() || !bus) return;
    const engine::Vec3 p3 = bus->go().position(), f3 = bus->go().forward();
    const Vec2 pos{p3.x, p3.z};
    const Vec2 dir = glm::length(Vec2{f3.x, f3.z}) > 1e-4f ? glm::normalize(Vec2{f3.x, f3.z}) : Vec2{0, 1};
    const map::LaneGraph& g = *graph_;
    const int start = g.NearestPoint(pos, dir);
    if (start < 0 || glm::distance(g.points[static_cast<std::size_t>(start)].pos, pos) > leaveDistance)
        return;

    // The trip's terminal: the nearest along the lanes that is not where the trip began.
    const std::string from = EasySaveManager::Start_Location();
    std::vector<int> best;
    float bestLength = std::numeric_limits<float>::max();
    for (const autopilot::AutopilotGoal& goal : goals_) {
        if (!goal.terminal || goal.location == from) continue;
        const int end = g.NearestPoint(goal.pose.pos, goal.pose.dir);
        if (end < 0) continue;
        std::vector<int> route = autopilot::PlanRoute(g, start, end, autopilot::RouteRules{150});
        const float length = autopilot::RouteLength(g, route);
        if (route.size() < 2 || length < kTooNear || length >= bestLength) continue;
        best = std::move(route);
        bestLength = length;
        terminal = goal.name;
    }
    if (best.empty()) return;
    ++plans;
    line_.reserve(best.size());
    along_.reserve(best.size());
    for (int i : best) {
        const Vec2 q = g.points[static_cast<std::size_t>(i)].pos;
        along_.push_back(line_.empty() ? 0.0f : along_.back() + glm::distance(line_.back(), q));
        line_.push_back(q);
    }
    // The stops the route passes, in the order of travel.
    for (const autopilot::AutopilotGoal& goal : goals_) {
        if (goal.terminal) continue;
        const OnLine n = Project(line_, along_, goal.pose.pos, 0, line_.size());
        const std::size_t seg = n.segment;
        const Vec2 run = glm::normalize(line_[seg + 1] - line_[seg] + Vec2{1e-6f, 0});
        if (n.distance < kOnRoute && glm::dot(run, goal.pose.dir) > kAligned)
            haltes_.push_back({n.s, goal.name, goal.pose.pos});
    }
    std::sort(haltes_.begin(), haltes_.end(), [](const auto& a, const auto& b) { return a.s < b.s; });
    for (engine::LineRenderer* l : {toHalte, toTerminal})
        if (l) l->points.reserve(line_.size() + 2);
}

void MinimapRoute::Draw() {
    for (engine::LineRenderer* l : {toHalte, toTerminal})
        if (l) l->points.clear();
    vehicle::CarController* bus = BusElementAssistant::Vehicle();
    if (line_.size() < 2 || !bus) return;
    const engine::Vec3 p3 = bus->go().position();
    const Vec2 pos{p3.x, p3.z};
    const std::size_t from = segment_ > kBack ? segment_ - kBack : 0;
    OnLine at = Project(line_, along_, pos, from, segment_ + kAhead);
    // Not near where it was (put somewhere else): anywhere along the route.
    if (at.distance > leaveDistance) at = Project(line_, along_, pos, 0, line_.size());
    // Off the route, or turned round on it: plan from here.
    const engine::Vec3 f3 = bus->go().forward();
    const Vec2 run = line_[at.segment + 1] - line_[at.segment];
    const bool against = glm::dot(Vec2{f3.x, f3.z}, run) < -kTurnedRound * glm::length(run);
    if (at.distance > leaveDistance || against) {
        dirty_ = true;
        return;
    }
    segment_ = at.segment;
    distanceToGo = along_.back() - at.s;
    const HalteOnRoute* halte = nullptr;
    for (const HalteOnRoute& h : haltes_)
        if (h.s > at.s + kPassed) {
            halte = &h;
            break;
        }
    if (!halte)
        nextHalte.clear();
    else if (nextHalte != halte->name)
        nextHalte = halte->name;
    const float split = halte ? halte->s : along_.back();
    auto add = [this](engine::LineRenderer* l, Vec2 q) {
        if (l) l->points.push_back(engine::Vec3{q.x, height, q.y});
    };
    std::size_t seg = segment_;
    // A bus short of the route's first lane point joins the lane where it stands.
    const Vec2 first = line_[1] - line_[0];
    const float behind = at.s > 0 ? 0.0f : glm::dot(pos - line_[0], glm::normalize(first));
    add(toHalte, behind < 0 ? line_[0] + glm::normalize(first) * behind : PointAt(line_, along_, at.s, seg));
    distanceToGo -= std::min(behind, 0.0f);
    std::size_t i = segment_ + 1;
    for (; i < line_.size() && along_[i] < split; ++i) add(toHalte, line_[i]);
    const Vec2 cut = PointAt(line_, along_, split, seg);
    add(toHalte, cut);
    if (!halte) return;
    add(toTerminal, cut);
    for (; i < line_.size(); ++i) add(toTerminal, line_[i]);
}

void MinimapRoute::Update() {
    if (Map::changes.get() != mapChanges_) {
        mapChanges_ = Map::changes.get();
        // A city added beside the one driven in leaves the route as it is.
        if (GatherCities() && line_.empty()) dirty_ = true, framesToCheck_ = 0;
    }
    if (dirty_ && --framesToCheck_ <= 0) {
        dirty_ = false;
        Plan();
        // No route yet (no city, or the bus is not on its roads): try again a little later.
        if (line_.empty()) dirty_ = true, framesToCheck_ = kRetryFrames;
    }
    Draw();
}

void MinimapRoute::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Replan", &MinimapRoute::Replan);
    e.Field("terminal", &MinimapRoute::terminal);
    e.Field("nextHalte", &MinimapRoute::nextHalte);
    e.Field("plans", &MinimapRoute::plans);
    e.Field("distanceToGo", &MinimapRoute::distanceToGo);
    e.Field("height", &MinimapRoute::height);
}

}  // namespace content
