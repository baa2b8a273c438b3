/*
 * Builds the test street from generated meshes: ground, road, pavements, shophouses, trees, lamps,
 * the stop with its people, the barrier and the rain. The helpers at the top each return one mesh,
 * and BuildStreet places shared copies through AddPart, with separate invisible boxes for
 * collision. Along the way it hands the sky component the sun, skybox, lamp lights, lamp glow and
 * rain that it controls. Once they are all connected, a last call applies the daytime look. The
 * street runs along z, with the left side at negative x.
 */
#include "content/models/rig.h"
#include "content/testdrive/testdrive_build.h"

namespace content::testdrive {

namespace {

// In metres: a road 7 wide, a pavement 3 wide on each side, and 600 of street from z -150 to 450.
constexpr float kRoadHalf = 3.5f, kWalkOuter = 6.5f, kStart = -150, kEnd = 450;

// Collision without anything drawn. `size` is the full extent, so the ground box, 1 high and
// centred at y -0.5, has its top at exactly 0.
engine::GameObject* Static(engine::World& world, const std::string& name, const Vec3& centre,
                           const Vec3& size) {
    engine::GameObject* o = world.CreateObject(name);
    o->localPosition = centre;
    o->AddComponent<engine::BoxCollider>()->SetSize(size);
    return o;
}

// The origin is at the middle of the base and the shop front looks along -z, so whoever places a
// building turns that side to the road. `index` does no more than choose the awning colour.
std::shared_ptr<engine::Mesh> Building(float width, float height, float depth, int index) {
    Shapes s;
    // One facade tile per 4 m of width and 3.2 m of height.
    const Uv uv{0, 0, width / 4, height / 3.2f};
    // Heights that are multiples of 3.2 give whole storeys: 6.4 shows two, 9.6 three and 12.8
    // four.
    const Uv side{0, 0, depth / 4, height / 3.2f};
    const Vec3 c{0, height * 0.5f, 0};
    s.Quad(c + Vec3(0, 0, -depth * 0.5f), {0, 0, -1}, {0, 1, 0}, width * 0.5f, height * 0.5f, uv);
    s.Quad(c + Vec3(0, 0, depth * 0.5f), {0, 0, 1}, {0, 1, 0}, width * 0.5f, height * 0.5f, uv);
    s.Quad(c + Vec3(width * 0.5f, 0, 0), {1, 0, 0}, {0, 1, 0}, depth * 0.5f, height * 0.5f, side);
    s.Quad(c + Vec3(-width * 0.5f, 0, 0), {-1, 0, 0}, {0, 1, 0}, depth * 0.5f, height * 0.5f, side);
    s.SetColor({0.5f, 0.48f, 0.46f, 1});
    // The roof shares the facade's material, so it takes a tiny corner of the tile, which keeps
    // windows from being drawn across it. The awning does the same.
    s.Quad({0, height, 0}, {0, 1, 0}, {0, 0, 1}, width * 0.5f, depth * 0.5f, {0.02f, 0.02f, 0.03f, 0.03f});
    // An awning over the shop front.
    s.SetColor(index % 2 ? Color(0.75f, 0.2f, 0.15f, 1) : Color(0.2f, 0.45f, 0.65f, 1));
    s.Box({-width * 0.5f, 3.0f, -depth * 0.5f - 1.2f}, {width * 0.5f, 3.2f, -depth * 0.5f},
          {0.02f, 0.02f, 0.03f, 0.03f});
    return s.Build("shophouse");
}

// The parts overlap so that no gap shows: the trunk ends at 2.4 inside the lower cone (1.8 to
// 4.4), and the upper cone starts at 3.2 inside that one.
std::shared_ptr<engine::Mesh> TreeMesh() {
    Shapes s;
    s.SetColor({0.42f, 0.3f, 0.2f, 1});
    s.CylinderY({0, 0, 0}, 0.16f, 2.4f, 6, 0.12f);
    s.SetColor({0.2f, 0.5f, 0.22f, 1});
    s.Cone({0, 1.8f, 0}, 1.6f, 2.6f, 8);
    s.SetColor({0.24f, 0.56f, 0.25f, 1});
    s.Cone({0, 3.2f, 0}, 1.2f, 2.2f, 8);
    return s.Build("tree");
}

std::shared_ptr<engine::Mesh> LampPoleMesh() {
    Shapes s;
    s.SetColor({0.35f, 0.37f, 0.4f, 1});
    s.CylinderY({0, 0, 0}, 0.09f, 7.0f, 8, 0.06f);
    // The arm reaches out along +x, so the pole has to be turned until that side is over the road.
    s.Box({0, 6.9f, -0.05f}, {1.6f, 7.0f, 0.05f});
    return s.Build("lamp_pole");
}

// Kept apart from the pole because it needs its own glowing material. It shares the pole's origin,
// so both are placed with the same position and rotation, and its top at 6.9 meets the underside
// of the arm.
std::shared_ptr<engine::Mesh> LampHeadMesh() {
    Shapes s;
    s.Box({1.2f, 6.78f, -0.18f}, {1.9f, 6.9f, 0.18f});
    return s.Build("lamp_head");
}

// The open side is +x and the back panel is at -x, so on the left pavement it faces the road
// without being turned.
std::shared_ptr<engine::Mesh> ShelterMesh() {
    Shapes s;
    s.SetColor({0.2f, 0.45f, 0.3f, 1});
    s.Box({-0.5f, 2.6f, -3.2f}, {1.8f, 2.75f, 3.2f});  // roof
    s.SetColor({0.6f, 0.62f, 0.65f, 1});
    for (const float z : {-3.0f, 3.0f}) s.CylinderY({-0.3f, 0, z}, 0.06f, 2.6f, 6);
    s.SetColor({0.35f, 0.55f, 0.7f, 1});
    s.Box({-0.45f, 0.6f, -3.0f}, {-0.38f, 2.4f, 3.0f});  // back panel
    s.SetColor({0.55f, 0.35f, 0.2f, 1});
    s.Box({-0.35f, 0.45f, -2.0f}, {0.15f, 0.55f, 2.0f});  // bench
    s.SetColor({0.9f, 0.9f, 0.9f, 1});
    s.CylinderY({1.5f, 0, -3.6f}, 0.05f, 2.8f, 6);  // sign pole
    s.SetColor({0.1f, 0.35f, 0.75f, 1});
    s.Box({1.2f, 2.3f, -3.65f}, {1.8f, 2.9f, -3.55f});
    return s.Build("halte");
}

}  // namespace

engine::GameObject* AddPart(engine::World& world, engine::GameObject* parent, const std::string& name,
                            std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                            Vec3 position, engine::Quat rotation) {
    engine::GameObject* o = world.CreateObject(name, parent);
    o->localPosition = position;
    o->localRotation = rotation;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    // Mesh and material come in as shared pointers, so one mesh can serve many parts and lives as
    // long as a renderer holds it.
    r->SetMesh(std::move(mesh));
    r->materials = {std::move(material)};
    return o;
}

TestDriveSky* BuildStreet(engine::World& world) {
    engine::GameObject* env = world.CreateObject("Environment");
    auto* sky = env->AddComponent<TestDriveSky>();
    auto& rs = world.renderSettings();
    rs.skybox = MakeMaterial("Sky", nullptr, Color(1), "sky");
    rs.skybox->SetFloat("_Blend", 0);
    rs.fog = true;
    // The sky component holds a plain pointer while the render settings own the material, so code
    // that replaces the skybox must update this too.
    sky->sky = rs.skybox.get();
    engine::GameObject* sunObj = world.CreateObject("Sun", env);
    sunObj->localRotation = engine::Euler(48, -35, 0);
    auto* sun = sunObj->AddComponent<engine::Light>();
    sun->type = engine::Light::Type::Directional;
    sun->color = {1, 0.96f, 0.88f, 1};
    rs.sun = sun;
    sky->sun = sun;

    // Ground and road (one static box keeps everything up).
    Static(world, "GroundCollider", {0, -0.5f, 150}, {1200, 1, 1200});
    // The street is closed at both ends by red and white barriers across it and its shophouse rows,
    // and the ground is walled in all round: the bus cannot leave it.
    Shapes barriers;
    // The barriers stand 8 m beyond the road's ends, at z -158 and 458. Twenty blocks of 4 m cover
    // x -40 to 40, well past the backs of the shophouses at 17.
    for (const float z : {kStart - 8, kEnd + 8}) {
        Static(world, "StreetEndCollider", {0, 1, z}, {80, 2, 1});
        for (int i = 0; i < 20; ++i) {
            const float x0 = -40 + static_cast<float>(i) * 4;
            barriers.SetColor(i % 2 ? Color(0.95f, 0.95f, 0.95f, 1) : Color(0.85f, 0.12f, 0.1f, 1));
            barriers.Box({x0, 0.3f, z - 0.4f}, {x0 + 4, 1.3f, z + 0.4f});
        }
    }
    AddPart(world, env, "StreetEnds", barriers.Build("street ends"), MakeMaterial("barrier", nullptr));
    // Walls at x -600 and 600 and at z -450 and 750 follow the rim of the ground box. They reach
    // from y -0.5 to 4.5, so they start below the ground's surface and leave no gap under them.
    for (const float side : {-1.0f, 1.0f}) {
        Static(world, "GroundEdgeCollider", {side * 600, 2, 150}, {1, 5, 1200});
        Static(world, "GroundEdgeCollider", {0, 2, 150 + side * 600}, {1200, 5, 1});
    }
    const float length = kEnd - kStart, mid = (kStart + kEnd) * 0.5f;
    Shapes ground;
    // Drawn 2 cm below the collider's top, with the road 1 cm above it, so that the two surfaces
    // do not flicker through each other. The texture repeats every 1200 / 240 = 5 m.
    ground.Quad({0, -0.02f, mid}, {0, 1, 0}, {0, 0, 1}, 600, 600, {0, 0, 240, 240});
    AddPart(world, env, "Ground", ground.Build("ground"), MakeMaterial("grass", GrassTexture()));
    Shapes road;
    // u runs once across the road, so the painted lanes fit its width, and v repeats every 8 m, 75
    // times along the street.
    road.Quad({0, 0.01f, mid}, {0, 1, 0}, {0, 0, 1}, kRoadHalf, length * 0.5f, {0, 0, 1, length / 8});
    auto asphalt = MakeMaterial("asphalt", AsphaltTexture());
    asphalt->SetFloat("_Specular", 0.05f);
    AddPart(world, env, "Road", road.Build("road"), asphalt);
    Shapes walks;
    for (const float side : {-1.0f, 1.0f}) {
        const float x0 = side * kRoadHalf, x1 = side * kWalkOuter;
        // On the left, x0 is -3.5 and x1 is -6.5, so min and max put the corners in the order Box
        // expects. The bottom is left out because it lies on the ground.
        walks.Box({std::min(x0, x1), 0, kStart}, {std::max(x0, x1), 0.15f, kEnd}, {0, 0, 1.5f, length / 2},
                  false, false);
    }
    AddPart(world, env, "Pavements", walks.Build("pavements"), MakeMaterial("paving", PavingTexture()));

    // Shophouses on both sides: three heights and four colours, drawn instanced.
    const Color walls[4] = {
        {0.93f, 0.88f, 0.75f, 1}, {0.8f, 0.88f, 0.9f, 1}, {0.95f, 0.8f, 0.75f, 1}, {0.85f, 0.9f, 0.78f, 1}};
    std::shared_ptr<engine::Material> facades[4];
    for (int i = 0; i < 4; ++i)
        facades[i] = MakeMaterial("facade", FacadeTexture(walls[i], {0.25f, 0.35f, 0.45f, 1}));
    constexpr float kShophouseHeights[3] = {6.4f, 9.6f, 12.8f};
    // Three meshes and four materials are shared by the whole row, and this sharing is what lets
    // the houses be drawn instanced.
    std::shared_ptr<engine::Mesh> buildings[3] = {Building(12, kShophouseHeights[0], 10, 0),
                                                  Building(12, kShophouseHeights[1], 10, 1),
                                                  Building(12, kShophouseHeights[2], 10, 2)};
    engine::GameObject* town = world.CreateObject("Town", env);
    int n = 0;
    // Houses 12 m wide at a step of 13 leave 1 m between neighbours.
    for (float z = kStart + 10; z < kEnd - 10; z += 13) {
        for (const float side : {-1.0f, 1.0f}) {
            // Fixed arithmetic, not chance, so the street looks the same on each run. For n = 1
            // the left house gets colour 5 % 4 = 1 and the right one 6 % 4 = 2.
            const int kind = (n * 7 + (side > 0 ? 3 : 0)) % 3, colour = (n * 5 + (side > 0 ? 1 : 0)) % 4;
            // The centre is 12 m out and the house 10 deep, so its front stands at 7, half a metre
            // behind the pavement's edge.
            const float x = side * (kWalkOuter + 5.5f);
            // Fronts face the road.
            AddPart(world, town, "Shophouse", buildings[kind], facades[colour], {x, 0, z},
                    engine::Euler(0, side > 0 ? 90.0f : -90.0f, 0));
            // As tall as the shophouse, so that the camera is kept out of its upper storeys too.
            const float height = kShophouseHeights[kind];
            // The collider is not turned with the house, so its sizes are swapped: the depth of 10
            // goes along x and the width of 12 along z.
            Static(world, "ShophouseCollider", {x, height * 0.5f, z}, {10, height, 12});
        }
        ++n;
    }

    // Trees and street lamps along the pavements.
    auto tree = TreeMesh();
    auto treeMat = MakeMaterial("tree", nullptr);
    engine::GameObject* trees = world.CreateObject("Trees", env);
    for (float z = kStart + 5; z < kEnd; z += 22)
        for (const float side : {-1.0f, 1.0f})
            AddPart(world, trees, "Tree", tree, treeMat, {side * 5.6f, 0.15f, z + side * 6});
    auto pole = LampPoleMesh();
    auto head = LampHeadMesh();
    auto poleMat = MakeMaterial("lamp_pole", nullptr);
    auto glow = MakeMaterial("lamp_glow", nullptr, {1, 0.9f, 0.7f, 1});
    // The sky keeps a plain pointer; the lamp heads' renderers hold on to the material after this
    // function returns.
    sky->lampGlow = glow.get();
    engine::GameObject* lampLights = world.CreateObject("StreetLampLights", env);
    sky->lamps = lampLights;
    bool right = false;
    // The side changes at each step, so lamps are 30 m apart along the street but 60 m apart on
    // one side.
    for (float z = kStart + 15; z < kEnd; z += 30, right = !right) {
        const float side = right ? 1.0f : -1.0f;
        const engine::Quat rot = engine::Euler(0, right ? 180.0f : 0.0f, 0);
        const Vec3 base{side * 4.2f, 0.15f, z};
        AddPart(world, env, "LampPole", pole, poleMat, base, rot);
        AddPart(world, env, "LampHead", head, glow, base, rot);
        engine::GameObject* l = world.CreateObject("Lamp", lampLights);
        // Just under the middle of the lamp head: 1.55 is halfway between 1.2 and 1.9. The lights
        // hang from their own parent, so the sky can switch them off by day while poles and heads
        // stay visible.
        l->localPosition = base + Vec3(-side * 1.55f, 6.6f, 0);
        auto* light = l->AddComponent<engine::Light>();
        light->type = engine::Light::Type::Point;
        light->range = 16;
        light->intensity = 1.3f;
        light->color = {1, 0.85f, 0.6f, 1};
    }

    // The bus stop with people waiting, one walking up and one on the bench.
    engine::GameObject* halte = AddPart(world, env, "Halte", ShelterMesh(), MakeMaterial("halte", nullptr),
                                        {-kWalkOuter + 1.4f, 0.15f, kStopZ});
    // Positions are local to the shelter, whose base is already at pavement height, so y 0 is the
    // pavement.
    BuildFigure(world, halte, {0.8f, 0, 1.0f}, 90, {0.85f, 0.3f, 0.3f, 1}, "Idle");
    BuildFigure(world, halte, {1.1f, 0, -1.5f}, 160, {0.3f, 0.6f, 0.35f, 1}, "Walk");
    BuildFigure(world, halte, {-0.05f, 0, 0.3f}, 90, {0.9f, 0.85f, 0.3f, 1}, "Sit");

    // A barrier across the road near its end.
    engine::GameObject* gate = world.CreateObject("Barrier", env);
    // The post stands just off the right edge of the road, at x 3.9.
    gate->localPosition = {kRoadHalf + 0.4f, 0, 300};
    Shapes post;
    post.SetColor({0.85f, 0.85f, 0.85f, 1});
    post.Box({-0.2f, 0, -0.2f}, {0.2f, 1.2f, 0.2f});
    AddPart(world, gate, "Post", post.Build("barrier_post"), poleMat);
    auto* anim = gate->AddComponent<engine::Animator>();
    auto* rig = gate->AddComponent<models::Rig>();
    rig->kind = models::RigKind::Barrier;
    // TestDriveBarrier plays this state by name, so the two spellings must agree.
    rig->AddState(*anim, "Gate", 2, false);
    Shapes arm;
    // Seven blocks of 1 m run from the hinge towards -x. With the post at 3.9 the arm spans x 3.8
    // to -3.2, across both lanes.
    for (int i = 0; i < 7; ++i) {
        arm.SetColor(i % 2 ? Color(0.9f, 0.1f, 0.1f, 1) : Color(0.95f, 0.95f, 0.95f, 1));
        arm.Box({-static_cast<float>(i + 1) - 0.1f, -0.05f, -0.05f},
                {-static_cast<float>(i) - 0.1f, 0.05f, 0.05f});
    }
    // The arm is the one joint here, so the clip moves it and leaves the post still. Its origin is
    // at the hinge, 1.1 m up.
    rig->AddJoint(AddPart(world, gate, "Arm", arm.Build("barrier_arm"), poleMat, {0, 1.1f, 0}));
    auto* barrier = gate->AddComponent<TestDriveBarrier>();
    barrier->animator = anim;

    // Rain round the camera (off until the weather turns).
    engine::GameObject* rainObj = world.CreateObject("Rain", env);
    auto* rain = rainObj->AddComponent<engine::ParticleEmitter>();
    rain->kind = engine::ParticleEmitter::Kind::Rain;
    rain->rate = 1500;
    rain->lifetime = 0.9f;
    rain->speed = 14;
    rain->size = 0.08f;
    rain->direction = {0.05f, -1, 0};
    rain->area = {36, 2, 36};
    // At 1500 drops a second living 0.9 s, about 1350 are in the air at once, which fits under
    // this cap. A drop falls 14 * 0.9 = 12.6 m, and the emitter rides 8 m above the camera, so
    // rain also passes below eye level.
    rain->maxParticles = 1600;
    rain->color = {0.8f, 0.85f, 0.95f, 0.6f};
    sky->rain = rain;
    // Has to come after the pointers above are set, because Apply skips parts that are missing. It
    // gives full sun and unlit lamps before the first Update.
    sky->Snap();
    return sky;
}

}  // namespace content::testdrive
