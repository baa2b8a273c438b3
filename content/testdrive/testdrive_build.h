#pragma once
// The pieces of the "TestDrive" scene (testdrive_scene.h): the bus, the street and the HUD.

#include "content/testdrive/primitives.h"
#include "content/testdrive/testdrive_scene.h"

namespace content::testdrive {

// Where the bus stop stands (the bus halts beside it on the left lane).
inline constexpr float kStopZ = 60;
inline constexpr float kLeftLaneX = -1.75f;

engine::GameObject* AddPart(engine::World& world, engine::GameObject* parent, const std::string& name,
                            std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                            Vec3 position = Vec3(0), engine::Quat rotation = engine::Quat(1, 0, 0, 0));

// The bus at `position` heading along +z, with its camera rig on `camera`.
TestDriveBus* BuildBus(engine::World& world, const Vec3& position, engine::GameObject* camera);
// A standing, walking or sitting person (animator state "Idle", "Walk" or "Sit").
engine::GameObject* BuildFigure(engine::World& world, engine::GameObject* parent, const Vec3& position,
                                float yawDegrees, Color shirt, const std::string& state);
// The road, pavements, shophouses, trees, street lamps, the stop, the barrier and the sky.
TestDriveSky* BuildStreet(engine::World& world);
TestDriveHud* BuildHud(engine::World& world, TestDriveBus& bus);

}  // namespace content::testdrive
