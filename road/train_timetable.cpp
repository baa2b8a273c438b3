/*
 * Calls Depart on a repeating timer while enabled; a departure is skipped if the gate is null or
 * inactive.
 */
#include "road/train_timetable.h"

#include <algorithm>

#include "road/train_gate.h"

void TrainTimetable::Depart() {
    if (gate && gate->isActiveAndEnabled()) gate->SetTrain();
}

void TrainTimetable::OnEnable() {
    // Delayed calls outlive a disabled component: one schedule at a time.
    CancelInvoke("Depart");
    // A negative first delay becomes 0, and an interval under one second becomes 1.
    InvokeRepeating("Depart", std::max(firstTrain, 0.0f), std::max(interval, 1.0f));
}

void TrainTimetable::OnDisable() {
    CancelInvoke("Depart");
}

void TrainTimetable::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Depart", &TrainTimetable::Depart);
    e.Field("firstTrain", &TrainTimetable::firstTrain);
    e.Field("interval", &TrainTimetable::interval);
}
