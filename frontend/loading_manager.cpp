#include "frontend/loading_manager.h"

engine::StaticValue<engine::Ref<LoadingManager>> LoadingManager::Instance{engine::Ref<LoadingManager>()};

bool LoadingManager::AliveAndActive() {
    LoadingManager* live = Instance.get().get();
    return live && live->go().activeInHierarchy();
}

void LoadingManager::Awake() {
    Instance = engine::Ref<LoadingManager>(this);
    StartCoroutine(MoveOn());
}

engine::Routine LoadingManager::MoveOn() {
    co_await engine::WaitForSeconds(kWaitSeconds);
    world().LoadScene(isLoadH ? "Home" : "Essential");
}

void LoadingManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("sn", &LoadingManager::sn);
    e.Field("isLoadH", &LoadingManager::isLoadH);
}
