#include "content/scenes.h"

#include "content/city/city_builder.h"
#include "content/demo/demo_scene.h"
#include "content/map/map_library.h"
#include "content/scenes_essential/environment.h"
#include "content/scenes_essential/essential_scene.h"
#include "content/scenes_front/front_scenes.h"
#include "content/stops/people_prefabs.h"
#include "content/test_road/test_road_scene.h"
#include "content/traffic/traffic_templates.h"

namespace content {

void RegisterScenes(engine::World& world) {
    // The build list: the first scene, the loading screen, the lobby (build index 2), the driving
    // scene, then one scene per city map.
    world.RegisterScene("Splash", BuildSplashScene);
    world.RegisterScene("Loading", BuildLoadingScene);
    world.RegisterScene("Home", BuildHomeScene);
    world.RegisterScene("Essential", BuildEssentialScene);
    for (const std::string& name : map::ShippedMapNames())
        world.RegisterScene(name, city::CitySceneBuilder(name));
    world.RegisterScene("Demo", BuildDemoScene);
    world.RegisterScene(kTestRoadScene, BuildTestRoadScene);
    // The templates an operation may take by name (`call ObjectPool.SpawnAt Angkot (0, 0, 0) 90`).
    for (const engine::Prefab* p : content::traffic::TrafficTemplates()) world.RegisterPrefab(*p);
    for (const engine::Prefab* p : PassengerTemplates()) world.RegisterPrefab(*p);
    world.RegisterPrefab(RainTemplate());
}

}  // namespace content
