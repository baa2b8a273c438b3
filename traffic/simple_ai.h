#pragma once
// A light traffic car without wheel physics: moved kinematically along the waypoint graph, turning
// toward its waypoint at the waypoint's turning rate, slowing while any of four forward rays meets an
// obstacle and speeding up again when the way is free. It stops for good once it has touched the
// player, and goes back to the pool 20 seconds after it is enabled unless scene events cancel that.
// At junctions it waits, as the wheeled traffic does, until the junction box lets it in.

#include <cstdint>

#include "platform/engine.h"
#include "traffic/junction_gate.h"

class Waypoint;

class SimpleAI : public engine::Component {
    BISKOTA_COMPONENT(SimpleAI, engine::Component)
  public:
    static constexpr float kLifetime = 20;
    static constexpr float kRayHeight = 0.5f;
    static constexpr float kHalfLength = 2.2f;  // m, the car's middle to its nose

    Waypoint* waypoint = nullptr;
    float speed = 0;  // the car advances speed / 2 metres per second
    float maxSpeed = 25;
    float angularSpeed = 8;  // degrees per second
    float waypointArriveDistance = 5;
    bool canMove = true;
    bool isDamage = false;
    bool nearPlayer = false;
    std::uint32_t obstacleLayer = engine::kAllLayers;
    int wideRayLength = 5;   // m, the ±25° rays
    int tightRayLength = 8;  // m, the ±7° rays

    // Whether the traffic registry counted this car when it was handed out.
    bool countedByRegistry = false;

    void StartRecycle(float delay);
    void CancelRecycle();
    void Recycling();
    void SetNearPlayer(bool near) { nearPlayer = near; }

    static void Expose(engine::Exposer& e);
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void LateUpdate() override;

  private:
    bool Sense() const;
    void ReturnToPool();
    JunctionGate gate_;
};
