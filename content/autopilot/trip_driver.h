#pragma once
// Drives whole trips as a player would, with the route autopilot: along the route to a terminal it
// stops at every bus stop the route passes (in the kerb lane, inside the stop's area), opens the door
// once the stop offers it, waits until the waiting passengers have boarded (or given up), closes the
// door and drives on; at the terminal it opens the door, which ends the trip, waits for the
// passengers to get off and closes the trip result through the HUD's own operation, which pays the
// total and starts the next trip. With `loop` it then drives the next trip to another terminal.

#include <string>
#include <vector>

#include "content/autopilot/route_autopilot.h"
#include "platform/engine.h"

class HalteBehaviour;

namespace content::autopilot {

struct StopVisit {
    std::string id, name;
    bool doorOffered = false;  // the stop showed the door button
    int waiting = 0;           // passengers waiting when the door opened
    int boarded = 0;           // of those, the ones who took a seat
    float at = 0;              // game time of arrival
};

// The figures of a trip's result, as the result dialog reads them when the trip ends.
struct TripFigures {
    std::string terminal;
    int passengers = 0;
    int passengerBonus = 0;  // fares
    float distance = 0;      // as shown
    int distanceBonus = 0;
    int parumbaBonus = 0;
    int total = 0;  // what closing the result pays
    int moneyBefore = 0, moneyAfter = 0;
    // The running trip's saved position was gone right after the door opened at the terminal (a
    // checkpoint may save the next trip's later: it saves whatever body crosses it).
    bool sessionDeleted = false;
};

enum class TripPhase { Idle, Driving, AtStop, Boarding, AtTerminal, Alighting, Finished, Failed };
const char* PhaseName(TripPhase p);

class TripDriver : public engine::Component {
    BISKOTA_COMPONENT(TripDriver, engine::Component)
  public:
    RouteAutopilot* pilot = nullptr;  // on the same object unless set
    bool loop = false;                // start the next trip once a result is closed
    float doorWait = 3.0f;            // s to wait at rest for a stop to offer the door
    float boardingTimeout = 60.0f;    // s the door stays open at most
    float alightingTimeout = 30.0f;   // s to let passengers off at the terminal before closing the result
    float minimumDoorTime = 1.5f;     // s the door stays open at least
    float resultTime = 4.0f;          // s the trip result stays up at least

    // Read-outs.
    TripPhase phase = TripPhase::Idle;
    std::vector<StopVisit> visits;  // this trip's stops, in order (filled as the route is planned)
    std::vector<Refill> refills;    // tanks bought at fuel stations on the way, in order
    TripFigures result;             // of the last trip that ended
    int tripsDone = 0;
    std::string failure;
    std::string terminalName;  // where this trip goes
    float routeLength = 0;     // m, start to terminal

    // Plans a trip from where the bus stands to the terminal (id or name; empty: the nearest one that
    // is not the trip's start location) and starts driving; false with `failure` set when no terminal
    // can be reached.
    bool Begin(const std::string& terminal);
    bool finished() const { return phase == TripPhase::Finished || phase == TripPhase::Failed; }

    void Awake() override;
    void FixedUpdate() override;
    static void Expose(engine::Exposer& e);

  private:
    const AutopilotGoal* ChooseTerminal(const std::string& wanted) const;
    void NextLeg();
    void Fail(std::string why);
    void OpenDoorAtStop();
    bool BoardingDone() const;
    void CloseResultAndContinue();
    void BeginOp(std::string terminal) { Begin(terminal); }

    std::vector<const AutopilotGoal*> legs_;  // stops, then the terminal
    std::size_t leg_ = 0;
    std::size_t legRefills_ = 0;  // of the autopilot's refills on this leg, those taken over
    const AutopilotGoal* terminal_ = nullptr;
    float phaseTime_ = 0;
    int onBoardBefore_ = 0;
    int retries_ = 0;
    engine::Ref<HalteBehaviour> halte_;
};

}  // namespace content::autopilot
