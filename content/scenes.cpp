#include "content/scenes.h"

#include "content/demo/demo_scene.h"
#include "content/test_road/test_road_scene.h"

namespace content {

void RegisterScenes(engine::World& world) {
    world.RegisterScene("Demo", BuildDemoScene);
    world.RegisterScene(kTestRoadScene, BuildTestRoadScene);
}

}  // namespace content
