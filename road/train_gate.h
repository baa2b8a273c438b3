#pragma once
// A level crossing: stages one train passage at a time. It chooses a direction, puts the train at
// one end of the line, rings the bell and lowers the barriers, lets the train run to the other end
// and raises the barriers once the train's last car is clear of the road. The lowered barriers are
// solid bodies across the road; nothing else in the game is told about a passage.

#include <vector>

#include "platform/engine.h"

class AudioSource;

class TrainGate : public engine::Component {
    BISKOTA_COMPONENT(TrainGate, engine::Component)
  public:
    // One animator per barrier post: float "multiplier" (playback direction), state "Gate", bool
    // "boolBlink" (the warning lamps).
    std::vector<engine::Animator*> posAnim;
    // The barrier bodies (as many as posAnim): local height 0 blocks the road, 10 clears it.
    std::vector<engine::GameObject*> gate;
    engine::GameObject* train = nullptr;      // inactive between passages
    engine::GameObject* rightSide = nullptr;  // the ends of the line
    engine::GameObject* leftSide = nullptr;
    engine::GameObject* rightPos = nullptr;  // the clearance points, one per direction
    engine::GameObject* leftPos = nullptr;
    engine::GameObject* lastCart = nullptr;  // a point on the train's last car
    float speed = 25;                        // train speed, metres per second
    bool isProcess = false;                  // the train is running
    AudioSource* warningSignal = nullptr;    // the crossing bell

    static constexpr float kLoweredHeight = 0;
    static constexpr float kRaisedHeight = 10;
    static constexpr float kWarningSeconds = 2;  // bell and lamps before the barriers come down
    static constexpr float kClosedSeconds = 15;  // barriers down before the train starts
    static constexpr float kOpeningSeconds = 1;  // from the lamps going dark to the barriers rising
    static constexpr float kClearDistance = 10;  // last car this near the clearance point: open
    static constexpr float kArrivedDistance = 0.1f;

    // Starts a passage (bound in the scene data). During a passage it starts a new one at once.
    void SetTrain();
    // Ends the passage now: no train, the barriers open.
    void SkipTrain();
    // The road is closed: from the first warning of a passage until its barriers are up again.
    bool Closed() const;
    // Some barrier is lowered (or on its way up again).
    bool BarriersDown() const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Expose(engine::Exposer& e);

    engine::Vec3 targetPosition{0.0f};  // the end of the line for this passage
    engine::Vec3 targetPos{0.0f};       // the clearance point for this passage

  private:
    engine::Routine ClosingRoutine();
    engine::Routine OpeningRoutine();
    void SetGateHeight(float y);
    void StartOpening();

    engine::RoutineId closing_;
    bool openingStarted_ = false;  // for the passage under way
    bool warning_ = false;         // the bell rings and the lamps blink
};
