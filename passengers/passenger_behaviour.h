#pragma once
// A pooled passenger figure. It waits at a stop, walks to the bus's door when the door opens, climbs
// the stairs along the bus's stair waypoints, takes a free seat and rides as the seat's child. At a
// terminal it gets up, walks down the stairs and on to the terminal's meeting point, where it returns
// to the pool. A walking passenger stops while its short ray forward meets another passenger.

#include <memory>
#include <vector>

#include "platform/engine.h"

class NPCAnimation;
class PassengerWaypoint;

class PassengerBehaviour : public engine::Component {
    BISKOTA_COMPONENT(PassengerBehaviour, engine::Component)
  public:
    // Clip indices of NPCAnimation the passenger plays.
    static constexpr int kClipClimb = 2;
    static constexpr int kClipSeated = 3;
    // A random passenger refuses to board when a draw from 0..99 is below this.
    static constexpr int kRefuseBelow = 30;
    // Closer than this (m) to its target, a passenger has arrived there.
    static constexpr float kArrived = 0.1f;

    NPCAnimation* anim = nullptr;     // taken at creation from the same figure
    engine::Collider* col = nullptr;  // the passenger's own collider (scene data, else found at creation)
    bool isRandom = false;            // may decide not to board
    bool isWalk = false;              // walking along `target`
    bool canWalk = false;             // the way ahead is clear
    bool isDrop = false;              // alighting
    float walkSpeed = 1.4f;           // m/s on the ground
    float stairSpeed = 1.0f;          // m/s on the stairs and inside the bus
    engine::MeshRenderer* renderer = nullptr;            // the figure's body
    std::vector<std::shared_ptr<engine::Material>> mat;  // clothing variants
    engine::GameObject* rayPos = nullptr;                // origin of the queueing ray
    float tightRayLength = 0.6f;                         // m
    std::uint32_t npcMask = 0;                           // layers the queueing ray looks at

    // Starts boarding (the bus's door opened at this passenger's stop).
    void GetOnBus();
    // Starts alighting: from the bus's upper step down and on to the terminal's meeting point.
    void GetOffBus();
    // Takes a free seat of the bus, sits there facing the seat's forward and rides as its child.
    void SitOnBus();
    // A stop places this passenger: it waits there with `clip`; `random` ones may refuse to board.
    void PlaceAtStop(int clip, bool random);

    PassengerWaypoint* target() const { return target_; }
    float speed() const { return speed_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    static void Expose(engine::Exposer& e);

  private:
    void RecyclePassenger();
    void SetTarget(engine::Component* waypoint);
    void SetBodyLayer(int layer);
    void SetWalkFlag(bool walking);

    PassengerWaypoint* target_ = nullptr;
    engine::Vec3 targetRotation_{0.0f};
    float speed_ = 0;
    bool listening_ = false;  // RecyclePassenger is on the continue event
    std::vector<engine::RaycastHit> hits_;
};
