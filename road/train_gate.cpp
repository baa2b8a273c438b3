/*
 * Plays a train passage with two timed routines and a move in each frame. SetTrain places the
 * train and starts ClosingRoutine, which warns, lowers the barriers and finally sets isProcess;
 * from then on Update drives the train. Barriers reopen when the last car nears targetPos or,
 * failing that, when the train arrives. The flag openingStarted_ keeps Update from starting
 * OpeningRoutine twice.
 */
#include "road/train_gate.h"

#include "core/audio_source.h"
#include "road/road_facilities.h"

void TrainGate::SetTrain() {
    // Six passages in ten run from the right end to the left one.
    const bool fromRight = world().random().Range(0, 10) < 6;
    engine::GameObject* from = fromRight ? rightSide : leftSide;
    engine::GameObject* to = fromRight ? leftSide : rightSide;
    engine::GameObject* clear = fromRight ? leftPos : rightPos;
    if (!train || !from || !to || !clear) {
        engine::log::Warn("level crossing '{}' has no train or line", go().name);
        return;
    }
    train->SetPosition(from->position());
    targetPosition = to->position();
    targetPos = clear->position();
    openingStarted_ = false;
    train->SetActive(true);
    train->LookAt(targetPosition);
    closing_ = StartCoroutine(ClosingRoutine());
}

void TrainGate::SkipTrain() {
    // A closing routine left running would later lower the barriers and set isProcess with the
    // train already gone.
    if (closing_) StopCoroutine(closing_);
    closing_ = {};
    if (train) train->SetActive(false);
    isProcess = false;
    StartOpening();
}

bool TrainGate::Closed() const {
    // Both tests are needed: warning_ covers the two seconds before the barriers drop, and
    // BarriersDown covers the second between the lamps going dark and the barriers rising.
    return warning_ || BarriersDown();
}

bool TrainGate::BarriersDown() const {
    for (const engine::GameObject* g : gate)
        if (g && g->localPosition.y < kRaisedHeight) return true;
    return false;
}

void TrainGate::OnEnable() {
    road::FacilitiesChanged();
}

void TrainGate::OnDisable() {
    road::FacilitiesChanged();
}

void TrainGate::Update() {
    if (!isProcess || !train) return;
    const engine::Vec3 at = train->position();
    const engine::Vec3 to = targetPosition - at;
    const float left = glm::length(to);
    const float step = world().deltaTime() * speed;
    // At speed 25 a frame of 0.02 s moves the train 0.5 m. With 0.3 m left it is put exactly on
    // the target, which prevents overshooting and also a division by zero distance.
    train->SetPosition(left <= step ? targetPosition : at + to * (step / left));
    if (lastCart && !openingStarted_ && glm::length(lastCart->position() - targetPos) < kClearDistance)
        StartOpening();
    if (glm::length(train->position() - targetPosition) < kArrivedDistance) {
        train->SetActive(false);
        isProcess = false;
        // A last car that never came near the clearance point has left the line all the same.
        if (!openingStarted_) StartOpening();
    }
}

void TrainGate::StartOpening() {
    openingStarted_ = true;
    StartCoroutine(OpeningRoutine());
}

void TrainGate::SetGateHeight(float y) {
    for (engine::GameObject* g : gate)
        if (g) {
            // Only the height changes; x and z stay as placed.
            engine::Vec3 p = g->localPosition;
            p.y = y;
            g->localPosition = p;
        }
}

engine::Routine TrainGate::ClosingRoutine() {
    warning_ = true;
    if (warningSignal) warningSignal->Play();
    for (engine::Animator* a : posAnim) {
        if (!a) continue;
        a->SetFloat("multiplier", 1);
        a->Play("Gate", 0, 0.1f);
        a->SetBool("boolBlink", true);
    }
    co_await engine::WaitForSeconds(kWarningSeconds);
    SetGateHeight(kLoweredHeight);
    co_await engine::WaitForSeconds(kClosedSeconds);
    // Update may move the train from here, 2 + 15 = 17 seconds after SetTrain.
    isProcess = true;
}

engine::Routine TrainGate::OpeningRoutine() {
    warning_ = false;
    if (warningSignal) warningSignal->Stop();
    for (engine::Animator* a : posAnim) {
        if (!a) continue;
        a->SetFloat("multiplier", -1);
        a->Play("Gate", 0, 1);
        a->SetBool("boolBlink", false);
    }
    co_await engine::WaitForSeconds(kOpeningSeconds);
    SetGateHeight(kRaisedHeight);
}

void TrainGate::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("SetTrain", &TrainGate::SetTrain);
    e.Op("SkipTrain", &TrainGate::SkipTrain);
    e.Field("speed", &TrainGate::speed);
    e.Field("isProcess", &TrainGate::isProcess, false);
    e.Property<TrainGate, bool>("closed", [](const TrainGate& g) { return g.Closed(); });
    e.Field("targetPosition", &TrainGate::targetPosition, false);
    e.Field("targetPos", &TrainGate::targetPos, false);
}
