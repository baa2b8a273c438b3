/*
 * Starts a timed coroutine on creation that replaces the loading screen with the next scene.
 */
#include "frontend/loading_manager.h"

engine::StaticRef<LoadingManager> LoadingManager::Instance;

bool LoadingManager::AliveAndActive() {
    LoadingManager* live = Instance.get();
    return live && live->go().activeInHierarchy();
}

void LoadingManager::Awake() {
    Instance = this;
    StartCoroutine(MoveOn());
}

engine::Routine LoadingManager::MoveOn() {
    co_await engine::WaitForSeconds(kWaitSeconds);
    // The flag is read after the wait, so a value set during those two seconds still counts.
    world().LoadScene(isLoadH ? "Home" : "Essential");
}

void LoadingManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("sn", &LoadingManager::sn);
    e.Field("isLoadH", &LoadingManager::isLoadH);
}
