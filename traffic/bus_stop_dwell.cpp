#include "traffic/bus_stop_dwell.h"

#include "passengers/halte_behaviour.h"
#include "passengers/terminal_behaviour.h"

namespace {

// The bus's heading within about 45 degrees of the stop's direction of travel.
constexpr float kSameWay = 0.7f;

}  // namespace

void BusStopDwell::Awake() {
    if (!carController) carController = go().GetComponent<vehicle::CarController>();
}

void BusStopDwell::OnTriggerEnter(engine::Collider& other) {
    if (state != State::Driving || !carController) return;
    const bool halte = other.go().GetComponent<HalteBehaviour>() != nullptr;
    if (!halte && !other.go().GetComponent<TerminalBehaviour>()) return;
    // A stop's root stands on the kerb line facing its direction of travel.
    if (const engine::GameObject* root = other.go().parent())
        if (glm::dot(root->forward(), go().forward()) < kSameWay) return;
    wait_ = dwellTime;
    state = State::Braking;
    standingFor = 0;
    carController->canControl = false;  // the driver rests; the inputs below hold
    carController->gasInput = 0;
    carController->brakeInput = pullInBrake;
    carController->steerInput = 0;
}

void BusStopDwell::FixedUpdate() {
    if (state == State::Driving || !carController) return;
    const float dt = world().fixedDeltaTime();
    if (state == State::Braking) {
        if (carController->speed > standingSpeed) return;
        state = State::Standing;
        ++calls;
        Door(true);
        return;
    }
    standingFor += dt;
    if (standingFor >= wait_) Release();
}

void BusStopDwell::Release() {
    if (state == State::Standing) Door(false);
    state = State::Driving;
    standingFor = 0;
    if (carController) {
        carController->brakeInput = 0;
        carController->canControl = true;
    }
}

void BusStopDwell::OnDisable() {
    // Put away mid-call, the bus comes back with its driver at the controls.
    if (state != State::Driving) Release();
}

void BusStopDwell::Door(bool open) {
    if (!doorAnimator) return;
    doorAnimator->SetFloat("speed", open ? 1.0f : -1.0f);
    doorAnimator->Play("Door", 0, open ? 0.0f : 1.0f);
}

void BusStopDwell::Expose(engine::Exposer& e) {
    e.Field("dwellTime", &BusStopDwell::dwellTime);
    e.Field("standingFor", &BusStopDwell::standingFor, false);
    e.Field("calls", &BusStopDwell::calls, false);
}
