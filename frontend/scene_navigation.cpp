/*
 * Requests the ad first, then goes on to load the named scene without checking any result.
 */
#include "frontend/scene_navigation.h"

#include "publisher/adss.h"

void SceneNavigation::LoadScene(std::string sceneName) {
    ADSS::Ins(world())->ShowCustomAd();
    world().LoadScene(sceneName);
}

void SceneNavigation::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("LoadScene", &SceneNavigation::LoadScene);
}
