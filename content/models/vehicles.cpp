/*
 * Builds four-wheeled vehicles and the truck with its third axle from a table of side profiles and
 * measurements. BuildVehicle looks up the Shape of a kind, has the mesh functions derive body,
 * glass, tyres and lit lenses from it, and hangs the parts under one root that faces +z. Meshes
 * are shared under a key made of the kind's name or the tyre's radius, so whatever changes a mesh
 * must also be in its key. BuildPoliceCar starts from a finished sedan, then replaces its paint
 * and adds a light bar with a Rig.
 */
#include "content/models/vehicles.h"

#include <algorithm>
#include <cstdio>

#include "content/models/mesh_builder.h"
#include "content/models/painter.h"
#include "content/models/rig.h"

namespace models {

namespace {

// The side silhouette of a body as (z, y) points, around it, plus the places of its parts.
struct Shape {
    // Names the root object and is part of the mesh keys, so it must be unique in the table.
    const char* name;
    // Runs clockwise seen with z to the right and y up: from the low rear point, over the roof, to
    // the low front point. Other code reads front() as the rear end and lower edge and back() as
    // the front end, and the glass relies on the direction to find the outside.
    std::vector<Vec2> profile;                                 // (z, y)
    // The table fills these fields by position and nearly all are floats, so reordering them would
    // compile and silently shift the values. Since 0 means no extra axle, a real one can't sit at
    // z = 0.
    float width, wheelRadius, frontAxle, rearAxle, extraAxle;  // extraAxle 0: none
    // Side windows: bottom line y and the top line, each from rear z to front z.
    float winBottom, winTop, winRearBottom, winFrontBottom, winRearTop, winFrontTop;
    float lampY, lampH;  // head and tail lamps: height of their middle and their size
    bool cargoBed;       // a pickup's open bed behind the cab
    bool cargoBox;       // a truck's box behind the cab
    // Windscreen and rear window: the profile edge (from point i to i + 1) they lie on and the
    // part of it they cover; edge -1 for none.
    struct Pane {
        // Counts from the profile's first point, so adding or removing a point before it means
        // renumbering. The sedan's windscreen is edge 4, from (0.55, 1.42) to (1.25, 0.98).
        int edge;
        // Fractions along the edge: 0.05 to 0.95 leaves a frame of 5% of its length at both ends.
        float from, to;
    } screen, rearWindow;
};

const Shape& ShapeOf(VehicleKind kind) {
    // Indexed by the enum's value, so the rows must stay in the order of VehicleKind.
    static const Shape shapes[kVehicleKinds] = {
        {"Sedan",
         {{-2.2f, 0.3f},
          {-2.2f, 0.85f},
          {-1.7f, 0.97f},
          {-1.0f, 1.42f},
          {0.55f, 1.42f},
          {1.25f, 0.98f},
          {2.2f, 0.82f},
          {2.2f, 0.3f}},
         1.76f,
         0.31f,
         1.35f,
         -1.35f,
         0,
         1.0f,
         1.36f,
         -1.55f,
         1.15f,
         -0.95f,
         0.5f,
         0.68f,
         0.16f,
         false,
         false,
         {4, 0.05f, 0.95f},
         {2, 0.05f, 0.95f}},
        {"Hatchback",
         {{-1.85f, 0.3f},
          {-1.85f, 1.0f},
          {-1.65f, 1.46f},
          {0.35f, 1.48f},
          {1.05f, 1.0f},
          {1.85f, 0.82f},
          {1.85f, 0.3f}},
         1.66f,
         0.29f,
         1.2f,
         -1.15f,
         0,
         1.02f,
         1.4f,
         -1.6f,
         0.95f,
         -1.55f,
         0.3f,
         0.7f,
         0.15f,
         false,
         false,
         {3, 0.05f, 0.95f},
         {1, 0.05f, 0.95f}},
        {"Pickup",
         {{-0.55f, 0.35f}, {-0.55f, 1.6f}, {0.55f, 1.62f}, {1.1f, 1.05f}, {2.3f, 0.9f}, {2.3f, 0.35f}},
         1.7f,
         0.33f,
         1.5f,
         -1.45f,
         0,
         1.08f,
         1.52f,
         -0.45f,
         1.0f,
         -0.45f,
         0.5f,
         0.72f,
         0.16f,
         true,
         false,
         {2, 0.05f, 0.95f},
         {0, 0.55f, 0.9f}},
        {"Angkot",
         {{-2.1f, 0.32f}, {-2.1f, 1.95f}, {1.35f, 1.95f}, {1.95f, 1.15f}, {2.1f, 1.1f}, {2.1f, 0.32f}},
         1.7f,
         0.3f,
         1.4f,
         -1.3f,
         0,
         1.2f,
         1.78f,
         -1.95f,
         1.5f,
         -1.95f,
         1.2f,
         0.8f,
         0.16f,
         false,
         false,
         {2, 0.05f, 0.95f},
         {0, 0.55f, 0.9f}},
        {"MiniBus",
         {{-3.75f, 0.4f}, {-3.75f, 2.85f}, {3.5f, 2.9f}, {3.75f, 2.45f}, {3.8f, 0.4f}},
         2.2f,
         0.45f,
         2.55f,
         -2.2f,
         0,
         1.45f,
         2.5f,
         -3.5f,
         3.3f,
         -3.5f,
         3.3f,
         0.85f,
         0.2f,
         false,
         false,
         {3, 0.0f, 0.5f},
         {0, 0.45f, 0.9f}},
        {"Truck",
         {{2.2f, 0.55f}, {2.2f, 2.7f}, {3.75f, 2.7f}, {4.0f, 2.2f}, {4.05f, 0.55f}},
         2.3f,
         0.5f,
         3.1f,
         -1.5f,
         -2.85f,
         1.7f,
         2.45f,
         2.55f,
         3.85f,
         2.55f,
         3.72f,
         0.9f,
         0.22f,
         false,
         true,
         {3, 0.0f, 0.4f},
         {-1, 0, 0}},
    };
    // There is no range check: kind has to be one of the table's kVehicleKinds values.
    return shapes[static_cast<int>(kind)];
}

Color PaintColor(int paint) {
    const Color c[kCarPaints] = {Rgb(235, 235, 235), Rgb(25, 25, 28),  Rgb(160, 165, 172), Rgb(180, 30, 35),
                                 Rgb(30, 70, 160),   Rgb(40, 120, 70), Rgb(235, 190, 40),  Rgb(110, 60, 30),
                                 Rgb(60, 170, 200),  Rgb(230, 110, 30)};
    // The second modulo brings negative numbers into range too; -1 picks the last colour.
    return c[((paint % kCarPaints) + kCarPaints) % kCarPaints];
}

// Extrudes the side profile across the width (the builder's z becomes x).
void Profile(MeshBuilder& mb, const std::vector<Vec2>& zy, float x0, float x1) {
    std::vector<Vec2> outline;
    outline.reserve(zy.size());
    // The quarter turn about y maps x to -z and z to x, so z is negated here to come out right:
    // 2.2 is stored as -2.2 and turned back to z = 2.2. The negation also makes the clockwise
    // outline counterclockwise.
    for (const Vec2& p : zy) outline.push_back({-p.x, p.y});
    mb.Push(glm::rotate(engine::Mat4(1), glm::radians(90.0f), Vec3(0, 1, 0)));
    mb.ExtrudeZ(outline, x0, x1);
    mb.Pop();
}

MeshPtr BodyMesh(VehicleKind kind) {
    return SharedMesh(std::string("vehicle body ") + VehicleName(kind), [kind] {
        const Shape& s = ShapeOf(kind);
        MeshBuilder mb(std::string("body ") + s.name);
        const float hw = s.width * 0.5f;
        // Added before any SetColor, so the shell keeps the builder's starting colour and shows
        // the material's paint; the open bed below does the same.
        Profile(mb, s.profile, -hw, hw);
        const float zFront = s.profile.back().x, yLow = s.profile.front().y;
        if (s.cargoBed) {
            // Floor and walls of the open bed behind the cab.
            const float z0 = -2.3f, z1 = -0.55f;
            // The floor is a solid block up to 0.75 with walls 0.06 thick on three sides. The
            // fourth side is closed by the back of the cab, whose profile begins at the same z =
            // -0.55.
            mb.Box({-hw, yLow, z0}, {hw, 0.75f, z1});
            mb.Box({-hw, 0.75f, z0}, {-hw + 0.06f, 1.05f, z1});
            mb.Box({hw - 0.06f, 0.75f, z0}, {hw, 1.05f, z1});
            mb.Box({-hw, 0.75f, z0}, {hw, 1.05f, z0 + 0.06f});
        }
        if (s.cargoBox) {
            // The cargo box and the chassis under it.
            mb.SetColor(Color(0.92f, 0.92f, 0.9f, 1));
            // The box ends 0.15 short of the cab's back at z = 2.2, and the chassis runs on to 2.2
            // to bridge that gap.
            mb.Box({-hw - 0.05f, 1.0f, -4.0f}, {hw + 0.05f, 3.4f, 2.05f});
            mb.SetColor(Color(0.15f, 0.15f, 0.16f, 1));
            mb.Box({-0.6f, 0.5f, -4.0f}, {0.6f, 1.0f, 2.2f});
        }
        // Bumpers and the unlit lamp lenses.
        mb.SetColor(Color(0.15f, 0.15f, 0.16f, 1));
        // The truck's profile covers only the cab, so its rear end is that of the cargo box.
        // LitLensMesh and BuildVehicle repeat this -4.0, and all of them must change together.
        const float zRear = s.cargoBox ? -4.0f : s.profile.front().x;
        // The bumpers stand out 0.06 and reach 0.02 into the body, so no slit shows between them.
        mb.Box({-hw, yLow, zFront - 0.02f}, {hw, yLow + 0.16f, zFront + 0.06f});
        mb.Box({-hw, yLow, zRear - 0.06f}, {hw, yLow + 0.16f, zRear + 0.02f});
        for (float sx : {-1.0f, 1.0f}) {
            // The lamp's middle is 0.25 in from the side, for the sedan 0.88 - 0.25 = 0.63.
            // LitLensMesh uses the same position and half widths (0.17 front, 0.12 rear) to cover
            // these lenses exactly.
            const float x = sx * (hw - 0.25f);
            mb.SetColor(Color(0.85f, 0.85f, 0.8f, 1));
            mb.Box({x - 0.17f, s.lampY - s.lampH * 0.5f, zFront - 0.02f},
                   {x + 0.17f, s.lampY + s.lampH * 0.5f, zFront + 0.02f});
            mb.SetColor(Color(0.45f, 0.05f, 0.05f, 1));
            mb.Box({x - 0.12f, s.lampY - s.lampH * 0.5f, zRear - 0.02f},
                   {x + 0.12f, s.lampY + s.lampH * 0.5f, zRear + 0.02f});
        }
        return mb.Build();
    });
}

MeshPtr GlassMesh(VehicleKind kind) {
    return SharedMesh(std::string("vehicle glass ") + VehicleName(kind), [kind] {
        const Shape& s = ShapeOf(kind);
        MeshBuilder mb(std::string("glass ") + s.name);
        // Slightly wider than the body, so the side windows lie just off its walls instead of
        // flickering against them.
        const float hw = s.width * 0.5f + 0.012f;
        for (float sx : {-1.0f, 1.0f}) {
            const float x = sx * hw;
            mb.QuadFacing({x, s.winTop, s.winRearTop}, {x, s.winTop, s.winFrontTop},
                          {x, s.winBottom, s.winFrontBottom}, {x, s.winBottom, s.winRearBottom}, {sx, 0, 0});
        }
        // Windscreen and rear window, just outside the profile's edges.
        const float inset = s.width * 0.5f - 0.1f;
        for (const Shape::Pane& pane : {s.screen, s.rearWindow}) {
            // Must come before the cast below, which would turn -1 into a huge index.
            if (pane.edge < 0) continue;
            // The profile is closed: the last edge runs back to the first point.
            const std::size_t i = static_cast<std::size_t>(pane.edge);
            const Vec2 a = s.profile[i], b = s.profile[(i + 1) % s.profile.size()];
            const Vec2 d = b - a;
            // On a clockwise outline, the edge's direction turned a quarter to the left points
            // outwards. For the sedan's windscreen d = (0.7, -0.44), which gives about (0.53,
            // 0.85): forwards and up.
            const Vec2 out = glm::normalize(Vec2(-d.y, d.x));  // the profile runs clockwise
            const Vec2 pa = a + d * pane.from + out * 0.012f, pb = a + d * pane.to + out * 0.012f;
            // These points hold z in x and height in y, hence the swapped order.
            mb.QuadFacing({inset, pa.y, pa.x}, {-inset, pa.y, pa.x}, {-inset, pb.y, pb.x},
                          {inset, pb.y, pb.x}, {0, out.y, out.x});
        }
        return mb.Build();
    });
}

MeshPtr TyreMesh(float radius) {
    char key[32];
    // Two decimals tell the table's radii apart, but radii that round to the same text would share
    // one mesh, and with it one size.
    std::snprintf(key, sizeof key, "car tyre %.2f", radius);
    return SharedMesh(key, [radius] {
        MeshBuilder mb("car tyre");
        mb.SetColor(Color(0.1f, 0.1f, 0.11f, 1));
        mb.CylinderX({0, 0, 0}, radius, radius * 0.7f, 12);
        mb.SetColor(Color(0.7f, 0.72f, 0.75f, 1));
        for (float sx : {-1.0f, 1.0f}) {
            // The turn is applied first and points the disc's z axis to the outside, +x or -x. The
            // shift then sets it 0.005 beyond the tyre's side wall, which is at half the width,
            // radius * 0.35.
            mb.Push(glm::translate(engine::Mat4(1), Vec3(sx * (radius * 0.35f + 0.005f), 0, 0)) *
                    glm::rotate(engine::Mat4(1), glm::radians(sx * 90.0f), Vec3(0, 1, 0)));
            mb.DiscZ({0, 0, 0}, radius * 0.6f, 8);
            mb.Pop();
        }
        return mb.Build();
    });
}

MeshPtr LitLensMesh(VehicleKind kind, bool front) {
    return SharedMesh(std::string(front ? "head lenses " : "brake lenses ") + VehicleName(kind), [kind,
                                                                                                  front] {
        const Shape& s = ShapeOf(kind);
        MeshBuilder mb("lit lenses");
        const float hw = s.width * 0.5f;
        // The unlit lenses in the body mesh stand out 0.02, so at 0.03 the lit ones lie 0.01 in
        // front and hide them whenever they are active.
        const float z =
            front ? s.profile.back().x + 0.03f : (s.cargoBox ? -4.0f : s.profile.front().x) - 0.03f;
        const float half = front ? 0.17f : 0.12f;
        for (float sx : {-1.0f, 1.0f}) {
            const float x = sx * (hw - 0.25f);
            mb.QuadFacing({x - half, s.lampY + s.lampH * 0.5f, z}, {x + half, s.lampY + s.lampH * 0.5f, z},
                          {x + half, s.lampY - s.lampH * 0.5f, z}, {x - half, s.lampY - s.lampH * 0.5f, z},
                          {0, 0, front ? 1.0f : -1.0f});
        }
        return mb.Build();
    });
}

}  // namespace

const char* VehicleName(VehicleKind kind) {
    return ShapeOf(kind).name;
}

VehicleParts BuildVehicle(engine::World& world, VehicleKind kind, int paint, engine::GameObject* parent) {
    const Shape& s = ShapeOf(kind);
    VehicleParts v;
    v.root = world.CreateObject(s.name, parent);
    const Color colour = PaintColor(paint);
    v.paint = ColorMaterial("CarPaint", colour);
    v.paint->SetFloat("_Specular", 0.5f);
    // Glass hangs under the body while wheels and lit lenses hang under the root, so moving or
    // tilting the body carries the windows along but not the wheels or the lit lenses.
    v.body = AddPart(world, v.root, "Body", BodyMesh(kind), v.paint);
    const MaterialPtr glass = SharedMaterial("car glass", [] {
        auto m = MakeMaterial("CarGlass", nullptr, Color(0.12f, 0.16f, 0.2f, 0.85f), "transparent");
        m->SetFloat("_Specular", 0.9f);
        return m;
    });
    AddPart(world, v.body, "Glass", GlassMesh(kind), glass);
    const MaterialPtr rubber = ColorMaterial("CarTyre", Color(1));
    // Half the tyre's width is taken off, so its outer wall is flush with the body's side: for the
    // sedan 0.88 - 0.1085 = 0.7715.
    const float hw = s.width * 0.5f - s.wheelRadius * 0.35f;
    // The empty object sits at the axle, one radius above the ground, with the tyre as its child,
    // so turning it rolls or steers the wheel about its own centre.
    auto wheel = [&](const char* name, float x, float z) {
        auto* w = AddEmpty(world, v.root, name, {x, s.wheelRadius, z});
        AddPart(world, w, "Tyre", TyreMesh(s.wheelRadius), rubber);
        return w;
    };
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the -x side in all three wheel arrays.
        const float x = i == 0 ? -hw : hw;
        v.frontWheels[i] = wheel(i == 0 ? "WheelFL" : "WheelFR", x, s.frontAxle);
        v.rearWheels[i] = wheel(i == 0 ? "WheelRL" : "WheelRR", x, s.rearAxle);
        if (s.extraAxle != 0) v.extraWheels[i] = wheel(i == 0 ? "WheelXL" : "WheelXR", x, s.extraAxle);
    }
    v.headLights = AddPart(world, v.root, "HeadLights", LitLensMesh(kind, true),
                           ColorMaterial("CarHeadLit", Color(1, 0.97f, 0.85f, 1), "unlit"));
    v.brakeLights = AddPart(world, v.root, "BrakeLights", LitLensMesh(kind, false),
                            ColorMaterial("CarBrakeLit", Color(1, 0.1f, 0.08f, 1), "unlit"));
    // Vehicles start with their lamps off; activating these objects is enough to light them,
    // because the unlit lenses are part of the body.
    v.headLights->SetActive(false);
    v.brakeLights->SetActive(false);
    const float zFront = s.profile.back().x;
    // Placed 0.1 ahead of the profile's nose at lamp height, which is also clear of the front
    // bumper's 0.06.
    v.sensor = AddEmpty(world, v.root, "Sensor", {0, s.lampY, zFront + 0.1f});
    // The bumpers' 0.06 at either end is not counted; the truck gives 4.05 + 4.0 = 8.05.
    v.length = zFront - (s.cargoBox ? -4.0f : s.profile.front().x);
    v.width = s.width;
    v.wheelRadius = s.wheelRadius;
    return v;
}

PoliceCarParts BuildPoliceCar(engine::World& world, engine::GameObject* parent) {
    PoliceCarParts p;
    p.car = BuildVehicle(world, VehicleKind::Sedan, 0, parent);
    p.car.root->name = "PoliceCar";
    // Its own paint: the shared white of the sedans stays white.
    const MaterialPtr livery = ColorMaterial("PolicePaint", Rgb(240, 240, 236));
    p.car.paint = livery;
    // The renderer and car.paint are changed together, so that later changes through car.paint
    // reach the material in use.
    p.car.body->GetComponent<engine::MeshRenderer>()->materials[0] = livery;
    auto bar = SharedMesh("police light bar", [] {
        MeshBuilder mb("light bar");
        mb.SetColor(Color(0.15f, 0.15f, 0.16f, 1));
        mb.Box({-0.55f, 0, -0.15f}, {0.55f, 0.05f, 0.15f});
        mb.SetColor(Color(0.25f, 0.3f, 0.6f, 1));
        mb.Box({-0.5f, 0.05f, -0.12f}, {0.5f, 0.14f, 0.12f});
        return mb.Build();
    });
    // The bar's mesh starts at y = 0 and 1.42 is the sedan's roof height, so it stands on the
    // roof.
    p.lightBar =
        AddPart(world, p.car.root, "LightBar", bar, ColorMaterial("PoliceBar", Color(1)), {0, 1.42f, -0.2f});
    p.animator = p.car.root->AddComponent<engine::Animator>();
    auto* rig = p.car.root->AddComponent<Rig>();
    rig->kind = RigKind::WarningLamps;
    rig->period = 0.5f;
    auto lamp = SharedMesh("police lamp", [] {
        MeshBuilder mb("police lamp");
        // A little larger than its part of the bar's coloured block, 0.125 against 0.12 in z and a
        // top at 0.15 against 0.14, so a lit lamp covers the block. At x = ±0.27 the lamps span
        // 0.05 to 0.49 on their sides, inside the block's 0.5.
        mb.Box({-0.22f, 0, -0.125f}, {0.22f, 0.1f, 0.125f});
        return mb.Build();
    });
    for (int i = 0; i < 2; ++i) {
        auto* lit =
            AddPart(world, p.lightBar, i == 0 ? "LampBlue" : "LampRed", lamp,
                    ColorMaterial(i == 0 ? "PoliceBlue" : "PoliceRed",
                                  i == 0 ? Color(0.2f, 0.4f, 1, 1) : Color(1, 0.15f, 0.1f, 1), "unlit"),
                    {i == 0 ? -0.27f : 0.27f, 0.05f, 0});
        // The order of joints is blue, then red.
        rig->AddJoint(lit);
    }
    return p;
}

}  // namespace models
