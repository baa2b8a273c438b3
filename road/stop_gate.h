#pragma once
// A barrier across one lane. It watches the lane with rays: a vehicle waiting in front of the closed
// barrier opens it after a short random delay, and once the vehicle has gone through it closes again.

#include "platform/engine.h"

class StopGate : public engine::Component {
    BISKOTA_COMPONENT(StopGate, engine::Component)
  public:
    engine::GameObject* gate = nullptr;   // the barrier body that moves
    engine::GameObject* pivot = nullptr;  // origin and orientation of the detection rays
    std::uint32_t vehicleLayers = engine::kAllLayers;
    float closeDurationMin = 3;
    float closeDurationMax = 5;
    float closeRayLength = 5;   // the waiting ray, along the pivot's back (closed barrier)
    float openRayLength = 10;   // the two passing rays (open barrier)
    float openRayDegree1 = 45;  // tilt of passing ray A about the barrier's right axis
    float openRayDegree2 = 0;   // tilt of passing ray B about the barrier's forward axis
    bool isOpen = false;
    bool isProcess = false;  // an opening is under way: no rays meanwhile
    bool hasPassed = false;  // a vehicle has gone through: close at the end of this step

    static constexpr float kOpenRise = 5;

    // Closes the barrier at once (bound in the scene data).
    void Reset();

    virtual void ClosingGate(const engine::RaycastHit& hit);
    virtual void ProcessGate(const engine::RaycastHit& hit);
    virtual void CheckingGate();
    virtual void OpenGate();
    virtual void CloseGate();

    // The two passing rays' directions (A, B) for the pivot and barrier as they stand.
    std::pair<engine::Vec3, engine::Vec3> OpenRays() const;
    engine::Vec3 closePosition() const { return closePos_; }
    engine::Vec3 openPosition() const { return openPos_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    static void Expose(engine::Exposer& e);

  private:
    engine::Vec3 closePos_{0.0f};
    engine::Vec3 openPos_{0.0f};
};
