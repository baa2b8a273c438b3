/*
 * Turns trigger contacts into scene events: a collider whose object is tagged "Player" raises the
 * enter or exit event with this detector's object as the source, and others are ignored.
 */
#include "traffic/player_detector.h"

void PlayerDetector::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player")) OnPlayerEnter.InvokeFrom(&go());
}

void PlayerDetector::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player")) OnPlayerExit.InvokeFrom(&go());
}

void PlayerDetector::DebugLog(std::string text) {
    engine::log::Info("{}", text);
}

void PlayerDetector::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("DebugLog", &PlayerDetector::DebugLog);
    e.Field("showGizmos", &PlayerDetector::showGizmos);
}
