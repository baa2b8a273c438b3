/*
 * Runs a whole bus trip on top of the route autopilot: along the stops to a terminal, with doors,
 * boarding, alighting and the result dialog. Begin plans the full route once to find the stops it
 * passes, and makes each stop and finally the terminal a leg. FixedUpdate then moves the phase on:
 * driving, waiting for a door, boarding and the next leg, or at the terminal alighting and closing
 * the result. The legs point into the autopilot's goal list, so that list must stay unchanged
 * while a trip runs.
 */
#include "content/autopilot/trip_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/money_manager.h"
#include "passengers/halte_behaviour.h"
#include "passengers/passenger_behaviour.h"
#include "platform/save.h"

namespace content::autopilot {

namespace {

using Bus = BusElementAssistant;

// A stop counts as on the route when its kerb-lane pose lies this close to the route's lane centre
// (the route may keep to another lane of the same carriageway),
// facing along it, and this far from both ends.
constexpr float kOnRouteDistance = 7.5f;
// The cosine of the angle between the two directions: 0.8 allows about 37 degrees.
constexpr float kOnRouteAlignment = 0.8f;
constexpr float kClearOfTheEnds = 20.0f;
// Times a leg is set off again after the autopilot was held up.
constexpr int kRetries = 5;

// The distance starts at the largest float, so a line without usable segments never passes for
// being near.
struct OnLine {
    float s = 0, distance = std::numeric_limits<float>::max();
    Vec2 dir{0.0f};
};

// Projects the point onto each segment and keeps the closest hit. For the line (0,0), (10,0),
// (10,10) and the point (12,4) the second segment wins with t = 0.4: distance 2, s = 10 + 4 = 14.
OnLine Nearest(const std::vector<Vec2>& line, Vec2 p) {
    OnLine best;
    float along = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i], b = line[i + 1];
        const Vec2 ab = b - a;
        const float len = glm::length(ab);
        // Points that coincide would make the division by the squared length blow up.
        if (len < 1e-4f) continue;
        const float t = std::clamp(glm::dot(p - a, ab) / (len * len), 0.0f, 1.0f);
        const float d = glm::distance(a + ab * t, p);
        if (d < best.distance) best = {along + t * len, d, ab / len};
        along += len;
    }
    return best;
}

// Both are needed: the button must be showing, and the bus must hold a door event for it to fire.
bool DoorOffered() {
    return Bus::_Instance && Bus::_Instance->doorButton && Bus::_Instance->doorButton->activeSelf() &&
           Bus::OnDoorOpen;
}

}  // namespace

const char* PhaseName(TripPhase p) {
    switch (p) {
        case TripPhase::Idle:
            return "idle";
        case TripPhase::Driving:
            return "driving";
        case TripPhase::AtStop:
            return "at a stop";
        case TripPhase::Boarding:
            return "boarding";
        case TripPhase::AtTerminal:
            return "at the terminal";
        case TripPhase::Alighting:
            return "alighting";
        case TripPhase::Finished:
            return "finished";
        case TripPhase::Failed:
            return "failed";
    }
    return "?";
}

void TripDriver::Awake() {
    if (!pilot) pilot = go().GetComponent<RouteAutopilot>();
}

// A named terminal is matched by id or name. Otherwise each candidate is planned with DriveTo just
// to learn its route length, which replaces whatever drive the autopilot was on.
const AutopilotGoal* TripDriver::ChooseTerminal(const std::string& wanted) const {
    if (!wanted.empty()) {
        for (const AutopilotGoal& g : pilot->goals())
            if (g.terminal && (g.id == wanted || g.name == wanted)) return &g;
        return nullptr;
    }
    // The nearest terminal along the lanes whose location is not where this trip starts (the start
    // terminal takes a trip of 100 first).
    const std::string start = EasySaveManager::Start_Location();
    const AutopilotGoal* best = nullptr;
    float bestLength = std::numeric_limits<float>::max();
    for (const AutopilotGoal& g : pilot->goals()) {
        if (!g.terminal || g.location == start) continue;
        // A terminal less than 20 m away along the lanes is passed over too, as the bus is
        // practically standing in it.
        if (!pilot->DriveTo(g.pose, g.name) || pilot->routeLength < kClearOfTheEnds) continue;
        if (pilot->routeLength < bestLength) bestLength = pilot->routeLength, best = &g;
    }
    // The last candidate tried has left the autopilot driving, and it need not be the one chosen.
    pilot->Halt();
    return best;
}

bool TripDriver::Begin(const std::string& terminal) {
    visits.clear();
    refills.clear();
    legs_.clear();
    leg_ = 0;
    failure.clear();
    result = TripFigures{};
    // This check comes before ChooseTerminal, which uses the autopilot without testing it.
    if (!pilot) {
        Fail("no route autopilot on the bus");
        return false;
    }
    terminal_ = ChooseTerminal(terminal);
    // This drive serves to read the route's length and centre line; it is halted below before the
    // first leg starts.
    if (!terminal_ || !pilot->DriveTo(terminal_->pose, terminal_->name)) {
        Fail(terminal.empty() ? "no terminal can be reached from the bus" : "no route to '" + terminal + "'");
        pilot->Halt();
        return false;
    }
    terminalName = terminal_->name;
    routeLength = pilot->routeLength;
    // The stops the route passes, in the order of travel.
    const std::vector<Vec2>& centre = pilot->path().centre();
    const float end = Nearest(centre, terminal_->pose.pos).s;
    std::vector<std::pair<float, const AutopilotGoal*>> onRoute;
    for (const AutopilotGoal& g : pilot->goals()) {
        if (g.terminal) continue;
        const OnLine n = Nearest(centre, g.pose.pos);
        // With the terminal at 1000 m, a stop is kept only between 20 and 980 m along the line.
        if (n.distance < kOnRouteDistance && glm::dot(n.dir, g.pose.dir) > kOnRouteAlignment &&
            n.s > kClearOfTheEnds && n.s < end - kClearOfTheEnds)
            onRoute.emplace_back(n.s, &g);
    }
    std::sort(onRoute.begin(), onRoute.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [s, g] : onRoute) {
        legs_.push_back(g);
        visits.push_back(StopVisit{g->id, g->name});
    }
    // The terminal gets a leg but no visit, so visits[leg_] is valid for every leg except the
    // last.
    legs_.push_back(terminal_);
    pilot->Halt();
    NextLeg();
    // NextLeg may have failed to find a route, so the phase tells whether the trip is under way.
    return phase == TripPhase::Driving;
}

void TripDriver::NextLeg() {
    if (leg_ >= legs_.size()) return;
    // A retry comes in with the phase still Driving and keeps its count; a leg that follows a stop
    // starts again from zero.
    if (phase != TripPhase::Driving) retries_ = 0;
    const AutopilotGoal* g = legs_[leg_];
    legRefills_ = 0;
    if (!pilot->DriveTo(g->pose, g->name)) {
        Fail("no route to " + g->name);
        return;
    }
    phase = TripPhase::Driving;
    phaseTime_ = 0;
}

// FixedUpdate does nothing in the Failed phase, so the trip rests there until Begin is called
// again.
void TripDriver::Fail(std::string why) {
    failure = std::move(why);
    phase = TripPhase::Failed;
    engine::log::Warn("trip: {}", failure);
}

void TripDriver::OpenDoorAtStop() {
    // The stop that handed the bus its door event.
    halte_ = nullptr;
    // The stop is recognised by address: its own OnBusStop event must be the very object the bus
    // holds. If none matches, halte_ stays null and BoardingDone reports true.
    for (HalteBehaviour* h : world().FindObjectsOfType<HalteBehaviour>())
        if (&h->OnBusStop == Bus::OnDoorOpen.get()) halte_ = h;
    StopVisit& v = visits[leg_];
    v.doorOffered = true;
    if (HalteBehaviour* h = halte_.get())
        for (const auto& p : h->spawnedNPC)
            if (p && p->go().activeSelf() && !p->go().parent()) ++v.waiting;
    // Read before the door opens, so that the difference at closing is this stop's boarding: 12
    // before and 17 after gives 5.
    onBoardBefore_ = Bus::TotalPassenger();
    engine::log::Info("trip: door open at {} ({} waiting) at {:.1f} s", v.name, v.waiting, world().time());
    Bus::ToggleDoor();
    phase = TripPhase::Boarding;
    phaseTime_ = 0;
}

// Only passengers who are walking and not marked as dropped hold the bus. Those standing still do
// not, so this is also true before anyone has set off.
bool TripDriver::BoardingDone() const {
    const HalteBehaviour* h = halte_.get();
    if (!h) return true;
    for (const auto& p : h->spawnedNPC)
        if (p && p->go().activeInHierarchy() && p->isWalk && !p->isDrop) return false;
    return true;
}

void TripDriver::CloseResultAndContinue() {
    // The result dialog's own close operation: it pays the total and starts the next trip.
    if (engine::Component* ui = world().FindComponentByClass("UIManager")) {
        // The amount the dialog pays, when the HUD shows it.
        const auto& fields = ui->Info().fields;
        // The field is looked up by name and converted to a number; if either step fails, the
        // total summed at the terminal stands.
        if (auto f = fields.find("total"); f != fields.end()) {
            int shown = 0;
            if (engine::Convert(f->second.get(*ui), shown)) result.total = shown;
        }
        if (!ui->Call("CloseResult")) engine::log::Error("trip: the HUD cannot close the result");
    } else {
        engine::log::Error("trip: no HUD to close the result");
    }
    // Read after the dialog has closed, so that its payment is included.
    result.moneyAfter = MoneyManager::Money();
    engine::log::Info("trip: result closed at {:.1f} s, total {}", world().time(), result.total);
    // ToggleDoor flips the door, so it is called only when the door is open; otherwise it would
    // open it.
    if (Bus::DoorOpen()) Bus::ToggleDoor();
    ++tripsDone;
    phase = TripPhase::Finished;
    // Begin clears the visits and the result of the trip just finished and sets the phase anew, so
    // nothing may rely on them after this call.
    if (loop) Begin("");
}

void TripDriver::FixedUpdate() {
    if (finished() || phase == TripPhase::Idle) return;
    phaseTime_ += world().fixedDeltaTime();
    const bool atTerminal = leg_ + 1 == legs_.size();
    switch (phase) {
        case TripPhase::Driving:
            // A fuel station on the way is part of the leg.
            while (legRefills_ < pilot->refills.size()) refills.push_back(pilot->refills[legRefills_++]);
            // Refills are copied before this test, so one bought just before the drive ended is
            // still recorded.
            if (!pilot->finished()) return;
            // Five restarts are allowed per leg; the sixth time the autopilot is stuck, the trip
            // fails below.
            if (pilot->state == AutopilotState::Stuck && retries_ < kRetries) {
                // Held up (a closed crossing, a jam): set off again for the same place.
                ++retries_;
                engine::log::Info("trip: held up on the way to {}, setting off again", legs_[leg_]->name);
                NextLeg();
                return;
            }
            if (!pilot->arrived) {
                Fail(std::string("the autopilot did not arrive at ") + legs_[leg_]->name + " (" +
                     StateName(pilot->state) + ")");
                return;
            }
            phase = atTerminal ? TripPhase::AtTerminal : TripPhase::AtStop;
            if (!atTerminal) visits[leg_].at = world().time();
            phaseTime_ = 0;
            return;
        case TripPhase::AtStop:
            // The door may be offered some steps after the bus has stopped, so this is asked at
            // every step until doorWait runs out.
            if (DoorOffered()) {
                OpenDoorAtStop();
            } else if (phaseTime_ > doorWait) {
                engine::log::Info("trip: {} offered no door", legs_[leg_]->name);
                ++leg_;
                NextLeg();
            }
            return;
        case TripPhase::Boarding:
            // Gives the waiting passengers time to start walking, since BoardingDone is true while
            // nobody walks.
            if (phaseTime_ < minimumDoorTime) return;
            // The timeout closes the door even if someone is still on the way.
            if (BoardingDone() || phaseTime_ > boardingTimeout) {
                Bus::ToggleDoor();
                visits[leg_].boarded = Bus::TotalPassenger() - onBoardBefore_;
                ++leg_;
                NextLeg();
            }
            return;
        case TripPhase::AtTerminal:
            if (DoorOffered()) {
                // The result's figures, read as the result dialog reads them when the door opens.
                result.terminal = terminal_->name;
                result.passengers = Bus::TotalPassenger();
                result.passengerBonus = Bus::PassengerBonus();
                result.distance = Bus::TotalDistance();
                result.distanceBonus = Bus::DistanceBonus();
                result.parumbaBonus = Bus::ParumbaBonus();
                // Stands in for the dialog's own total until CloseResultAndContinue can read that.
                result.total = result.passengerBonus + result.distanceBonus + result.parumbaBonus;
                // The money and the figures above are taken before the door opens, so nothing its
                // event changes can alter them.
                result.moneyBefore = MoneyManager::Money();
                engine::log::Info("trip: door open at {} at {:.1f} s", terminal_->name, world().time());
                Bus::ToggleDoor();
                // Checked once the door event has run: true when the saved last position is gone
                // from the store.
                result.sessionDeleted = !save::Store().Exists(EasySaveManager::LAST_POS);
                phase = TripPhase::Alighting;
                phaseTime_ = 0;
            } else if (phaseTime_ > doorWait) {
                // A stop without a door is skipped, but without the terminal's door there is no
                // result, so the trip fails.
                Fail(terminal_->name + " offered no door");
            }
            return;
        case TripPhase::Alighting: {
            // A passenger is done only when marked as dropped and no longer walking; a single
            // other one keeps riders true.
            bool riders = false;
            if (Bus::_Instance)
                for (auto* p : Bus::_Instance->go().GetComponentsInChildren<PassengerBehaviour>())
                    riders = riders || !p->isDrop || p->isWalk;
            // The result stays up a moment, as long as a player takes to read it.
            if (phaseTime_ >= resultTime && (!riders || phaseTime_ > alightingTimeout))
                CloseResultAndContinue();
            return;
        }
        default:
            return;
    }
}

void TripDriver::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Begin", &TripDriver::BeginOp);
    e.Field("loop", &TripDriver::loop);
    e.Field("tripsDone", &TripDriver::tripsDone, false);
    e.Field("terminalName", &TripDriver::terminalName, false);
    // The phase goes out as its number, so reordering TripPhase changes what readers of this
    // property see.
    e.Property<TripDriver, int>("phase", [](const TripDriver& t) { return static_cast<int>(t.phase); });
}

}  // namespace content::autopilot
