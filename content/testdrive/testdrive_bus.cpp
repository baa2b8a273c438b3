#include "content/models/rig.h"
#include "content/testdrive/testdrive_build.h"
#include "platform/vehicle/bus_tuning.h"

namespace content::testdrive {

namespace {

// Body extents (metres; x right, y up, z forward, origin on the ground under the middle).
constexpr float kHalfWidth = 1.25f, kBottom = 0.5f, kTop = 3.3f, kHalfLength = 6.0f;
constexpr float kDoorRear = 4.5f, kDoorFront = 5.6f, kDoorTop = 2.95f;

// The livery's v for a height on the body.
float LiveryV(float y) {
    return (kTop - y) / (kTop - kBottom);
}
float LiveryU(float z) {
    return (z + kHalfLength) / (2 * kHalfLength);
}

// A piece of the left or right side between z0..z1 and y0..y1, textured by its place on the body.
void Side(Shapes& s, float x, float z0, float z1, float y0, float y1) {
    const bool left = x < 0;
    const Vec3 n{left ? -1.0f : 1.0f, 0, 0};
    // The viewer's left is the front on the left side and the rear on the right side.
    const Uv uv{LiveryU(left ? z1 : z0), LiveryV(y1), LiveryU(left ? z0 : z1), LiveryV(y0)};
    s.Quad({x, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, n, {0, 1, 0}, (z1 - z0) * 0.5f, (y1 - y0) * 0.5f, uv);
}

std::shared_ptr<engine::Mesh> BodyMesh() {
    Shapes s;
    const float w = kHalfWidth, b = kBottom, t = kTop, l = kHalfLength;
    Side(s, w, -l, l, b, t);
    // The left side leaves the door opening free.
    Side(s, -w, -l, kDoorRear, b, t);
    Side(s, -w, kDoorFront, l, b, t);
    Side(s, -w, kDoorRear, kDoorFront, kDoorTop, t);
    const Uv ends{0, 0, 0.21f, 1};
    s.Quad({0, (b + t) * 0.5f, l}, {0, 0, 1}, {0, 1, 0}, w, (t - b) * 0.5f, ends);
    s.Quad({0, (b + t) * 0.5f, -l}, {0, 0, -1}, {0, 1, 0}, w, (t - b) * 0.5f, ends);
    s.Quad({0, t, 0}, {0, 1, 0}, {0, 0, 1}, w, l, {0.3f, 0.02f, 0.31f, 0.03f});
    s.Quad({0, b, 0}, {0, -1, 0}, {0, 0, 1}, w, l, {0.3f, 0.97f, 0.31f, 0.98f});
    return s.Build("bus_body");
}

std::shared_ptr<engine::Mesh> InteriorMesh() {
    Shapes s;
    const float w = kHalfWidth - 0.05f, l = kHalfLength - 0.05f, floor = 0.95f, ceil = kTop - 0.1f;
    const float sill = 2.1f, lintel = 3.0f;
    s.SetColor({0.72f, 0.7f, 0.64f, 1});
    s.Quad({0, floor, 0}, {0, 1, 0}, {0, 0, 1}, w, l);
    s.SetColor({0.85f, 0.85f, 0.82f, 1});
    s.Quad({0, ceil, 0}, {0, -1, 0}, {0, 0, 1}, w, l);
    s.SetColor({0.55f, 0.58f, 0.62f, 1});
    for (const float x : {-w, w}) {
        const Vec3 n{x < 0 ? 1.0f : -1.0f, 0, 0};
        s.Quad({x, (floor + sill) * 0.5f, 0}, n, {0, 1, 0}, l, (sill - floor) * 0.5f);
        s.Quad({x, (lintel + ceil) * 0.5f, 0}, n, {0, 1, 0}, l, (ceil - lintel) * 0.5f);
    }
    s.Quad({0, (floor + 1.75f) * 0.5f, l}, {0, 0, -1}, {0, 1, 0}, w, (1.75f - floor) * 0.5f);
    s.Quad({0, (floor + ceil) * 0.5f, -l}, {0, 0, 1}, {0, 1, 0}, w, (ceil - floor) * 0.5f);
    // Pillars framing the windscreen.
    s.SetColor({0.2f, 0.2f, 0.22f, 1});
    s.Box({-w, 1.75f, l - 0.12f}, {-w + 0.12f, ceil, l}, {}, false);
    s.Box({w - 0.12f, 1.75f, l - 0.12f}, {w, ceil, l}, {}, false);
    // Steps inside the door.
    s.SetColor({0.3f, 0.3f, 0.32f, 1});
    s.Box({-w, 0.5f, kDoorRear}, {-w + 0.45f, 0.72f, kDoorFront});
    return s.Build("bus_interior");
}

std::shared_ptr<engine::Mesh> DashboardMesh() {
    Shapes s;
    s.SetColor({0.12f, 0.12f, 0.13f, 1});
    s.Box({-1.1f, 0.95f, 5.3f}, {1.1f, 1.62f, 5.9f});
    s.SetColor({0.18f, 0.18f, 0.2f, 1});
    s.Box({0.1f, 1.62f, 5.45f}, {1.05f, 1.78f, 5.85f});
    return s.Build("bus_dashboard");
}

std::shared_ptr<engine::Mesh> GaugesMesh() {
    Shapes s;
    // Two round-ish dials and a display facing the driver (towards −z).
    s.SetColor({0.9f, 0.95f, 1, 1});
    s.Quad({0.4f, 1.7f, 5.44f}, {0, 0, -1}, {0, 1, 0}, 0.12f, 0.07f);
    s.Quad({0.75f, 1.7f, 5.44f}, {0, 0, -1}, {0, 1, 0}, 0.12f, 0.07f);
    s.SetColor({0.3f, 1, 0.5f, 1});
    s.Quad({0.58f, 1.7f, 5.44f}, {0, 0, -1}, {0, 1, 0}, 0.04f, 0.05f);
    return s.Build("bus_gauges");
}

std::shared_ptr<engine::Mesh> SteeringWheelMesh() {
    Shapes s;
    s.SetColor({0.1f, 0.1f, 0.1f, 1});
    for (int i = 0; i < 10; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 10.0f;
        s.Box({0.2f * std::cos(a) - 0.03f, 0.2f * std::sin(a) - 0.03f, -0.02f},
              {0.2f * std::cos(a) + 0.03f, 0.2f * std::sin(a) + 0.03f, 0.02f});
    }
    s.Box({-0.2f, -0.02f, -0.02f}, {0.2f, 0.02f, 0.02f});
    return s.Build("bus_steering_wheel");
}

std::shared_ptr<engine::Mesh> SeatMesh() {
    Shapes s;
    s.SetColor({0.55f, 0.12f, 0.14f, 1});
    s.Box({-0.4f, 0.95f, 0}, {0.4f, 1.4f, 0.45f});
    s.Box({-0.4f, 1.4f, -0.02f}, {0.4f, 2.0f, 0.1f});
    return s.Build("bus_seat");
}

std::shared_ptr<engine::Mesh> WheelMesh() {
    Shapes s;
    s.SetColor({0.08f, 0.08f, 0.09f, 1});
    s.CylinderX({0, 0, 0}, 0.5f, 0.32f, 16);
    s.SetColor({0.75f, 0.76f, 0.78f, 1});
    s.CylinderX({0, 0, 0}, 0.3f, 0.34f, 12);
    return s.Build("bus_wheel");
}

std::shared_ptr<engine::Mesh> PanelMesh(float hw, float hh, const Vec3& normal) {
    Shapes s;
    s.Quad({0, 0, 0}, normal, std::abs(normal.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0), hw, hh);
    return s.Build("panel");
}

engine::Animator* AddAnimator(engine::GameObject* obj) {
    return obj->AddComponent<engine::Animator>();
}

}  // namespace

TestDriveBus* BuildBus(engine::World& world, const Vec3& position, engine::GameObject* camera) {
    engine::GameObject* root = world.CreateObject("Bus");
    root->tag = "Player";
    if (const int layer = world.NameToLayer("Player"); layer >= 0) root->layer = layer;
    root->localPosition = position;
    auto* car = vehicle::BuildVehicle(*root, vehicle::CityBusTuning());
    auto* bus = root->AddComponent<TestDriveBus>();
    bus->car = car;

    auto livery = MakeMaterial("livery", LiveryTexture({0.95f, 0.72f, 0.1f, 1}, {0.1f, 0.35f, 0.75f, 1}));
    livery->SetFloat("_Specular", 0.35f);
    AddPart(world, root, "Body", BodyMesh(), livery);
    auto plain = MakeMaterial("bus_plain", nullptr);
    AddPart(world, root, "Interior", InteriorMesh(), plain);
    AddPart(world, root, "Dashboard", DashboardMesh(), plain);
    auto glow = MakeMaterial("gauges", nullptr);
    glow->SetFloat("_Emission", 0.9f);
    AddPart(world, root, "Gauges", GaugesMesh(), glow);
    auto* wheel = AddPart(world, root, "SteeringWheel", SteeringWheelMesh(), plain, {0.65f, 1.75f, 5.15f},
                          engine::Euler(-35, 0, 0));
    (void)wheel;
    auto seat = SeatMesh();
    for (int row = 0; row < 9; ++row)
        for (const float x : {-0.85f, 0.85f}) {
            const float z = 3.6f - static_cast<float>(row) * 1.05f;
            AddPart(world, root, "Seat", seat, plain, {x, 0, z});
        }
    AddPart(world, root, "DriverSeat", seat, plain, {0.65f, 0, 4.4f});
    BuildFigure(world, root, {0.65f, 0.55f, 4.6f}, 0, {0.2f, 0.35f, 0.6f, 1}, "Drive");

    // The door: two leaves on hinges at the opening's ends, swung by the "Door" state.
    auto doorPaint = MakeMaterial("door", LiveryTexture({0.95f, 0.72f, 0.1f, 1}, {0.1f, 0.35f, 0.75f, 1}));
    engine::GameObject* door = world.CreateObject("Door", root);
    auto* doorAnim = AddAnimator(door);
    doorAnim->AddState("Door", 1, false);
    auto* doorRig = door->AddComponent<models::Rig>();
    doorRig->kind = models::RigKind::Door;
    doorRig->openAngle = 95;
    const float leaf = (kDoorFront - kDoorRear) * 0.5f;
    Shapes leafShape;
    leafShape.Box({-0.03f, kBottom + 0.05f, -leaf}, {0.03f, kDoorTop, 0}, {0.45f, 0.1f, 0.5f, 0.9f});
    auto leafMesh = leafShape.Build("door_leaf");
    Shapes leafShape2;
    leafShape2.Box({-0.03f, kBottom + 0.05f, 0}, {0.03f, kDoorTop, leaf}, {0.45f, 0.1f, 0.5f, 0.9f});
    auto leafMesh2 = leafShape2.Build("door_leaf2");
    doorRig->AddJoint(
        AddPart(world, door, "LeafFront", leafMesh, doorPaint, {-kHalfWidth - 0.03f, 0, kDoorFront}));
    doorRig->AddJoint(
        AddPart(world, door, "LeafRear", leafMesh2, doorPaint, {-kHalfWidth - 0.03f, 0, kDoorRear}));
    bus->doorAnimator = doorAnim;

    // Wipers on the windscreen.
    engine::GameObject* wipers = world.CreateObject("Wipers", root);
    bus->wiperAnimator = AddAnimator(wipers);
    auto* wiperRig = wipers->AddComponent<models::Rig>();
    wiperRig->kind = models::RigKind::Wiper;
    wiperRig->openAngle = 80;
    wiperRig->period = 1.1f;
    Shapes arm;
    arm.SetColor({0.05f, 0.05f, 0.05f, 1});
    arm.Box({-0.025f, 0, 0}, {0.025f, 0.9f, 0.03f});
    auto armMesh = arm.Build("wiper_arm");
    // At rest they lie along the foot of the windscreen and sweep up to upright.
    for (const float x : {-0.15f, 1.0f})
        wiperRig->AddJoint(AddPart(world, wipers, "Wiper", armMesh, plain, {x, 1.9f, kHalfLength + 0.01f},
                                   engine::Euler(0, 0, 80)));

    // Lamps: lenses always there, lit lenses and beams in groups that the signals show.
    auto lensOff = MakeMaterial("lens_off", nullptr, {0.85f, 0.85f, 0.8f, 1});
    auto lensLit = MakeMaterial("lens_lit", nullptr, {1, 0.97f, 0.85f, 1}, "unlit");
    auto tailLit = MakeMaterial("tail_lit", nullptr, {1, 0.1f, 0.05f, 1}, "unlit");
    auto amberLit = MakeMaterial("amber_lit", nullptr, {1, 0.6f, 0.05f, 1}, "unlit");
    auto front = PanelMesh(0.22f, 0.12f, {0, 0, 1});
    auto back = PanelMesh(0.15f, 0.15f, {0, 0, -1});
    for (const float x : {-0.85f, 0.85f})
        AddPart(world, root, "Headlamp", front, lensOff, {x, 0.95f, kHalfLength + 0.01f});
    bus->headlights = world.CreateObject("Headlights", root);
    for (const float x : {-0.85f, 0.85f}) {
        AddPart(world, bus->headlights, "Lit", front, lensLit, {x, 0.95f, kHalfLength + 0.02f});
        AddPart(world, bus->headlights, "Tail", back, tailLit, {x * 1.15f, 1.0f, -kHalfLength - 0.02f});
        engine::GameObject* beam = world.CreateObject("Beam", bus->headlights);
        beam->localPosition = {x, 0.95f, kHalfLength + 0.1f};
        beam->localRotation = engine::Euler(6, x < 0 ? -4.0f : 4.0f, 0);
        auto* proj = beam->AddComponent<engine::BeamProjector>();
        proj->farClipPlane = 45;
        proj->fieldOfView = 50;
        proj->intensity = 1.6f;
    }
    auto winkerMesh = PanelMesh(0.1f, 0.08f, {0, 0, 1});
    auto winkerBack = PanelMesh(0.1f, 0.08f, {0, 0, -1});
    for (const int side : {-1, 1}) {
        engine::GameObject* group = world.CreateObject(side < 0 ? "WinkerLeft" : "WinkerRight", root);
        AddAnimator(group);
        auto* rig = group->AddComponent<models::Rig>();
        rig->kind = models::RigKind::Blink;
        rig->period = 0.8f;
        const float x = static_cast<float>(side) * 1.1f;
        rig->AddJoint(AddPart(world, group, "Front", winkerMesh, amberLit, {x, 0.95f, kHalfLength + 0.02f}));
        rig->AddJoint(AddPart(world, group, "Rear", winkerBack, amberLit, {x, 1.35f, -kHalfLength - 0.02f}));
        (side < 0 ? bus->winkerLeft : bus->winkerRight) = group;
    }

    // Strobe bar on the roof with two flash points.
    bus->strobes = world.CreateObject("Strobo", root);
    Shapes bar;
    bar.SetColor({0.15f, 0.15f, 0.2f, 1});
    bar.Box({-0.9f, kTop, 5.0f}, {0.9f, kTop + 0.12f, 5.3f});
    AddPart(world, bus->strobes, "Bar", bar.Build("strobe_bar"), plain);
    for (const int side : {-1, 1}) {
        engine::GameObject* p = world.CreateObject("Flash", bus->strobes);
        p->localPosition = {static_cast<float>(side) * 0.7f, kTop + 0.2f, 5.15f};
        auto* e = p->AddComponent<engine::ParticleEmitter>();
        e->kind = engine::ParticleEmitter::Kind::Flash;
        e->size = 0.35f;
        e->color = side < 0 ? Color(1, 0.15f, 0.1f, 1) : Color(0.2f, 0.4f, 1, 1);
    }

    // Wheels as drawn (their poses come from the wheel physics each frame).
    auto wheelMesh = WheelMesh();
    for (int i = 0; i < 4; ++i) bus->wheelVisuals[i] = AddPart(world, root, "WheelVisual", wheelMesh, plain);

    // Exhaust smoke.
    bus->exhaustPipe = world.CreateObject("ExhaustPipe", root);
    bus->exhaustPipe->localPosition = {0.9f, 0.45f, -kHalfLength - 0.05f};
    engine::GameObject* smoke = world.CreateObject("ExhaustSmoke");
    bus->exhaust = smoke->AddComponent<engine::LineRenderer>();
    bus->exhaust->startWidth = 0.12f;
    bus->exhaust->endWidth = 1.0f;

    // Camera anchors: the driver's eyes and beside the door.
    engine::GameObject* cab = world.CreateObject("CabEye", root);
    cab->localPosition = {0.65f, 2.3f, 4.55f};
    cab->localRotation = engine::Euler(14, 0, 0);
    engine::GameObject* doorView = world.CreateObject("DoorView", root);
    doorView->localPosition = {-4.2f, 2.1f, 8.5f};
    doorView->localRotation = engine::Euler(12, 145, 0);
    if (camera) {
        auto* rig = camera->AddComponent<vehicle::VehicleCamera>();
        rig->target = car;
        rig->cabAnchor = cab;
        rig->doorAnchor = doorView;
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
    anim->Play(state);
    auto* rig = root->AddComponent<models::Rig>();
    rig->kind = models::RigKind::Figure;
    auto mat = MakeMaterial("figure", nullptr);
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
    auto legMesh = box({-0.07f, -0.45f, -0.07f}, {0.07f, 0, 0.07f}, trousers, "leg");
    auto shinMesh = box({-0.06f, -0.45f, -0.06f}, {0.06f, 0, 0.08f}, trousers, "shin");
    auto* legL = AddPart(world, hips, "LegL", legMesh, mat, {-0.1f, -0.05f, 0});
    auto* legR = AddPart(world, hips, "LegR", legMesh, mat, {0.1f, -0.05f, 0});
    auto* shinL = AddPart(world, legL, "ShinL", shinMesh, mat, {0, -0.45f, 0});
    auto* shinR = AddPart(world, legR, "ShinR", shinMesh, mat, {0, -0.45f, 0});
    for (engine::GameObject* j : {hips, torso, head, armL, armR, legL, legR, shinL, shinR}) rig->AddJoint(j);
    return root;
}

}  // namespace content::testdrive
