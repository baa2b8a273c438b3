/*
 * Keeps a short list of candidate waypoints and moves one probe among them in an endless series of
 * cycles. Start launches the first cycle and each cycle schedules the next, while waypoints add
 * and remove themselves through Instance.
 */
#include "traffic/spawn_sphere.h"

#include <algorithm>

#include "traffic/spawn_check.h"
#include "traffic/waypoint.h"

void SpawnSphere::AddWaypoint(Waypoint* w) {
    wp.push_back(w);
    if (wp.size() > kMaxCandidates) wp.erase(wp.begin());
}

void SpawnSphere::RemoveWaypoint(Waypoint* w) {
    auto it = std::find(wp.begin(), wp.end(), w);
    if (it != wp.end()) wp.erase(it);
}

Waypoint* SpawnSphere::waypoint() const {
    if (wp.empty()) return nullptr;
    return wp[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(wp.size())))];
}

void SpawnSphere::Spawn() {
    StartCoroutine(Cycle());
}

engine::Routine SpawnSphere::Cycle() {
    const int attempts = world().random().Range(3, static_cast<int>(wp.size()));
    for (int i = 0; i < attempts; ++i) {
        if (Waypoint* w = waypoint(); w && checker) {
            engine::GameObject& probe = checker->go();
            // A probe still busy with the last spot starts over on this one.
            probe.SetActive(false);
            // The probe is moved while inactive, so that activating it starts a fresh check at the
            // new spot with its waypoint already set.
            probe.SetPositionAndRotation(w->go().position(), w->go().rotation());
            checker->waypoint = w;
            probe.SetActive(true);
        }
        co_await engine::WaitForSeconds(1);
    }
    // The wait after the last attempt adds to this pause, so four seconds pass between that
    // attempt and the next cycle.
    Invoke("Spawn", 3);
}

void SpawnSphere::Awake() {
    Instance = this;
}

void SpawnSphere::Start() {
    Spawn();
}

void SpawnSphere::OnDestroy() {
    // A newer sphere may have taken over Instance, which must then stay.
    if (Instance == this) Instance = nullptr;
}

void SpawnSphere::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("AddWaypoint", &SpawnSphere::AddWaypoint);
    e.Op("Spawn", &SpawnSphere::Spawn);
}
