#pragma once
// A toll barrier: AI vehicles pass it as any barrier; the player's bus (on the layer "Player") is
// stopped, the toll dialog opens through the trip hub, and the barrier opens only once the toll is
// paid. It closes when the bus has gone through.

#include "road/stop_gate.h"

class TollGate : public StopGate {
    BISKOTA_COMPONENT(TollGate, StopGate)
  public:
    engine::Animator* plang = nullptr;  // the arm: float "multiplier", state "Gate"
    bool playerExit = false;            // the bus has been seen passing the open barrier

    void ClosingGate(const engine::RaycastHit& hit) override;
    void ProcessGate(const engine::RaycastHit& hit) override;
    void CheckingGate() override;
    void OpenGate() override;
    void CloseGate() override;

    void OnDisable() override;
    static void Expose(engine::Exposer& e);

  private:
    void PlayerProcess();
    bool IsPlayer(const engine::RaycastHit& hit) const;
    void StopListening();
};
