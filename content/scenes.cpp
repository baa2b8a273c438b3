#include "content/scenes.h"

#include "content/demo/demo_scene.h"

namespace content {

void RegisterScenes(engine::World& world) {
    world.RegisterScene("Demo", BuildDemoScene);
}

}  // namespace content
