/*
 * Builds the bus and the jointed people of the street out of engine objects. The bus begins as an
 * empty root that gets the physics body first, then the drawn model, then a TestDriveBus component
 * holding pointers into both, so that its switches can drive them. A figure is a tree of coloured
 * boxes under one root, whose joints are handed to a rig that sits beside an animator.
 */
#include "content/models/bus_model.h"
#include "content/models/rig.h"
#include "content/models/textures.h"
#include "content/testdrive/testdrive_build.h"
#include "core/fall_guard.h"
#include "platform/vehicle/bus_tuning.h"

namespace content::testdrive {

TestDriveBus* BuildBus(engine::World& world, const Vec3& position, engine::GameObject* camera) {
    engine::GameObject* root = world.CreateObject("Bus");
    root->tag = "Player";
    // A negative index is not used as a layer; the root then keeps the one it was created with.
    if (const int layer = world.NameToLayer("Player"); layer >= 0) root->layer = layer;
    root->localPosition = position;
    // The body first, then the game's own bus model on it.
    auto* car = vehicle::BuildVehicle(*root, vehicle::CityBusTuning());
    const models::BusParts parts = models::BuildBus(world, models::BusOptions{}, root);
    root->AddComponent<FallGuard>()->car = car;
    auto* bus = root->AddComponent<TestDriveBus>();
    bus->car = car;
    bus->doorAnimator = parts.doorAnimator;
    bus->wiperAnimator = parts.wiperAnimator;
    bus->headlights = parts.lights;
    // This is a raw pointer, so once `parts` goes out of scope the material has to be owned
    // elsewhere for as long as the bus uses it.
    bus->lampMaterial = parts.lampMaterial.get();
    bus->winkerLeft = parts.seinKiri;
    bus->winkerRight = parts.seinKanan;
    bus->strobes = parts.strobo;
    // LateUpdate copies the pose of car->wheels[i] onto visual i, so the model and the tuning must
    // list their wheels in the same order.
    for (int i = 0; i < 4; ++i) bus->wheelVisuals[i] = parts.wheels[i];
    if (camera) {
        auto* rig = camera->AddComponent<vehicle::VehicleCamera>();
        rig->target = car;
        rig->cabAnchor = parts.cabEye;
        rig->doorAnchor = parts.doorView;
    }
    return bus;
}

engine::GameObject* BuildFigure(engine::World& world, engine::GameObject* parent, const Vec3& position,
                                float yaw, Color shirt, const std::string& state) {
    engine::GameObject* root = world.CreateObject("Person", parent);
    root->localPosition = position;
    root->localRotation = engine::Euler(0, yaw, 0);
    auto* anim = root->AddComponent<engine::Animator>();
    anim->AddState("Idle", 1, true);
    anim->AddState("Walk", 1.1f, true);
    anim->AddState("Sit", 1, true);
    anim->AddState("Drive", 1, true);
    // Play picks a state by name, so it comes after the states are added, and `state` must match
    // one of their spellings.
    anim->Play(state);
    auto* rig = root->AddComponent<models::Rig>();
    rig->kind = models::RigKind::Figure;
    auto mat = MakeMaterial("figure", nullptr);
    // Each box is modelled round its own joint, so that turning the joint swings the limb from its
    // end: the arm spans y -0.55 to 0, which puts its origin at the shoulder.
    auto box = [](Vec3 lo, Vec3 hi, Color c, const char* name) {
        Shapes s;
        s.SetColor(c);
        s.Box(lo, hi);
        return s.Build(name);
    };
    const Color skin{0.78f, 0.58f, 0.42f, 1}, trousers{0.15f, 0.16f, 0.2f, 1};
    // Joints: hips at 0.95 m; legs hang from the hips, shins from the knees.
    auto* hips =
        AddPart(world, root, "Hips", box({-0.17f, -0.08f, -0.1f}, {0.17f, 0.08f, 0.1f}, trousers, "hips"),
                mat, {0, 0.95f, 0});
    auto* torso = AddPart(world, hips, "Torso", box({-0.2f, 0, -0.11f}, {0.2f, 0.55f, 0.11f}, shirt, "torso"),
                          mat, {0, 0.05f, 0});
    auto* head = AddPart(world, torso, "Head", box({-0.1f, 0, -0.11f}, {0.1f, 0.24f, 0.11f}, skin, "head"),
                         mat, {0, 0.58f, 0});
    auto armMesh = box({-0.05f, -0.55f, -0.05f}, {0.05f, 0, 0.05f}, shirt, "arm");
    auto* armL = AddPart(world, torso, "ArmL", armMesh, mat, {-0.26f, 0.52f, 0});
    auto* armR = AddPart(world, torso, "ArmR", armMesh, mat, {0.26f, 0.52f, 0});
    // The leg lengths bring the soles to the root's own height: 0.95 - 0.05 - 0.45 - 0.45 = 0.
    auto legMesh = box({-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, trousers, "leg");
    auto shinMesh = box({-0.06f, -0.45f, -0.06f}, {0.06f, 0, 0.08f}, trousers, "shin");
    auto* legL = AddPart(world, hips, "LegL", legMesh, mat, {-0.1f, -0.05f, 0});
    auto* legR = AddPart(world, hips, "LegR", legMesh, mat, {0.1f, -0.05f, 0});
    auto* shinL = AddPart(world, legL, "ShinL", shinMesh, mat, {0, -0.45f, 0});
    auto* shinR = AddPart(world, legR, "ShinR", shinMesh, mat, {0, -0.45f, 0});
    // Parents go in ahead of their children; check the rig's pose code before changing this order.
    for (engine::GameObject* j : {hips, torso, head, armL, armR, legL, legR, shinL, shinR}) rig->AddJoint(j);
    return root;
}

}  // namespace content::testdrive
