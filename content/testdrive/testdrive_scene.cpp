/*
 * Sets up the scene in order of need: the street, the camera, the bus, which adds its view rig to
 * that camera, and last the HUD, which needs the finished bus.
 */
#include "content/testdrive/testdrive_scene.h"

#include "content/testdrive/testdrive_build.h"

namespace content {

void BuildTestDriveScene(engine::World& world, engine::Scene&) {
    using namespace testdrive;
    BuildStreet(world);
    engine::GameObject* camera = world.CreateObject("MainCamera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->farClipPlane = 700;
    cam->nearClipPlane = 0.2f;
    cam->fieldOfView = 60;
    TestDriveBus* bus = BuildBus(world, {kLeftLaneX, 0.05f, 0}, camera);
    BuildHud(world, *bus);
}

}  // namespace content
