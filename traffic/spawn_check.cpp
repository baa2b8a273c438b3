/*
 * Runs one delayed check per activation: enabling starts the timer, and a contact or the spawn
 * itself switches the probe off again.
 */
#include "traffic/spawn_check.h"

#include "traffic/ai_manager.h"

void SpawnCheck::OnEnable() {
    Invoke("Spawn", kCheckTime);
}

void SpawnCheck::OnDisable() {
    CancelInvoke("Spawn");
}

void SpawnCheck::OnTriggerEnter(engine::Collider&) {
    // Further contacts may still be reported after the first one has switched the probe off.
    if (!go().activeInHierarchy()) return;
    CancelInvoke("Spawn");
    go().SetActive(false);
}

void SpawnCheck::Spawn() {
    AIManager::SpawnOn(waypoint);
    go().SetActive(false);
}

void SpawnCheck::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Spawn", &SpawnCheck::Spawn);
}
