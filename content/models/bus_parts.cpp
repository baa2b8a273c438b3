/*
 * Builds the cab and passenger space of the bus, then keeps its instruments and alternate body up
 * to date as the game runs. BuildBusInterior creates the objects from the mesh functions before it
 * and hands the needles, gear material and steering wheel to a BusDashboard, whose late update
 * turns plain numbers into rotations and a texture offset. The root and both body shells must
 * already be in BusParts, since the cabins hang under the shells. AlternateBody works separately,
 * showing one shell as the opposite of the other.
 */
#include "content/models/bus_parts.h"

#include <algorithm>
#include <cmath>

#include "content/models/bus_body.h"
#include "content/models/figures.h"
#include "content/models/mesh_builder.h"
#include "content/models/rig.h"
#include "content/models/textures.h"

namespace models {

// Reads the primary body's state and writes just the alternate's, so a body swap is made by
// switching the primary. Start calls this too, which puts the pair right before the first late
// update.
void AlternateBody::LateUpdate() {
    if (!primary || !alternate) return;
    if (alternate->activeSelf() == primary->activeSelf()) alternate->SetActive(!primary->activeSelf());
    if (roofRider) {
        // x and z are kept but y is overwritten on each pass, so a height set elsewhere is lost.
        const engine::Vec3 at = roofRider->localPosition;
        roofRider->localPosition = engine::Vec3(at.x, primary->activeSelf() ? 0.0f : alternateRise, at.z);
    }
}

void BusDashboard::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("speed", &BusDashboard::speed);
    e.Field("rpm", &BusDashboard::rpm);
    e.Field("fuel", &BusDashboard::fuel);
    e.Field("gear", &BusDashboard::gear);
    e.Field("steer", &BusDashboard::steer);
}

void BusDashboard::LateUpdate() {
    // Needles sweep clockwise (as the driver sees them) from -120 to +120 degrees.
    auto needle = [](engine::GameObject* n, float t) {
        // Clockwise for the driver is a negative turn about z, hence the outer minus: t 0 gives
        // +120 degrees, 0.75 gives -60 and 1 gives -120.
        if (n) n->localRotation = engine::Euler(0, 0, -(-120 + 240 * std::clamp(t, 0.0f, 1.0f)));
    };
    // The absolute value makes the needle rise in reverse too. PaintGauge draws its scale to the
    // same kSpeedometerMax, which keeps needle and figures in step.
    needle(speedNeedle.get(), std::fabs(speed) / kSpeedometerMax);
    needle(rpmNeedle.get(), rpm / kRevCounterMax);
    // The fuel sweep is 160 degrees, to match the arc in PaintGauge: a quarter tank gives -(-80 +
    // 40), so +40 degrees, left of upright.
    if (fuelNeedle)
        fuelNeedle->localRotation = engine::Euler(0, 0, -(-80 + 160 * std::clamp(fuel, 0.0f, 1.0f)));
    // The letters stand one above another, a quarter of the texture each, and GearMesh maps the
    // first. Gear 2 shifts v by 0.5, to the R.
    if (gearMaterial)
        gearMaterial->textureOffset = engine::Vec2(0, 0.25f * static_cast<float>(std::clamp(gear, 0, 3)));
    // The spin is the right-hand factor, so it acts first, about the wheel's own axis, and the
    // tilt then leans the result back. In the other order the wheel would wobble as it turns.
    if (steeringWheel)
        steeringWheel->localRotation = engine::Euler(kSteeringTilt, 0, 0) * engine::Euler(0, 0, -steer * 160);
}

namespace {

constexpr float kHalfW = 1.25f, kFloor = 1.1f;
// The middle of the instrument cluster (its faces look back at the driver) and the steering wheel.
constexpr float kDoorStart = 4.55f, kDoorEnd = 5.75f;  // the door opening along the left side
constexpr engine::Vec3 kCluster{0.62f, 1.78f, 5.5f};
constexpr engine::Vec3 kSteeringWheel{0.62f, 1.6f, 5.2f};

MeshPtr SeatMesh() {
    return SharedMesh("bus seat", [] {
        MeshBuilder mb("seat");
        // Origin on the floor under the back of the cushion, facing +z.
        mb.Box({-0.21f, 0.44f, 0.0f}, {0.21f, 0.54f, 0.44f});
        // The turn pivots on the origin at floor level, so the whole back shifts rearward as it
        // leans: about 0.07 m at its foot (0.5 x sin 8) and 0.16 m at the top.
        mb.Push(glm::rotate(engine::Mat4(1), glm::radians(-8.0f), engine::Vec3(1, 0, 0)));
        mb.Box({-0.21f, 0.5f, -0.09f}, {0.21f, 1.18f, 0.0f});
        mb.Pop();
        mb.SetColor(engine::Color(0.25f, 0.25f, 0.27f, 1));
        mb.Box({-0.04f, 0, 0.15f}, {0.04f, 0.44f, 0.25f});
        return mb.Build();
    });
}

// One mesh per body, because the ceiling height and window openings come from bus::Shape. Floor,
// door well and dashboard use the same numbers for both, so the seats fit either cabin.
MeshPtr CabinMesh(bool sdd) {
    return SharedMesh(sdd ? "bus cabin sdd" : "bus cabin shd", [sdd] {
        const bus::BodyShape shape = bus::Shape(sdd);
        MeshBuilder mb("cabin");
        const float x = kHalfW - 0.03f, zf = 5.97f, zb = -5.97f, ceil = shape.top - 0.08f;
        // Floor, with the door well cut out at the front left.
        mb.SetColor(engine::Color(0.35f, 0.36f, 0.38f, 1));
        mb.Box({-x, kFloor - 0.08f, zb}, {x, kFloor, 4.5f}, {}, true);
        mb.Box({-0.5f, kFloor - 0.08f, 4.5f}, {x, kFloor, zf}, {}, true);
        // Two steps with tops at 0.5 and 0.8 lead to the floor at 1.1, a rise of 0.3 m each time.
        // The upper one starts 0.28 m further in, leaving a tread below it.
        mb.Box({-x, 0.45f, 4.56f}, {-0.5f, 0.5f, 5.74f});
        mb.Box({-x + 0.28f, 0.5f, 4.56f}, {-0.5f, 0.8f, 5.74f});
        // The walls seen from inside, open at the windows and the door; at the front the
        // dashboard stands under the windscreen. Then the ceiling.
        mb.SetColor(engine::Color(0.82f, 0.78f, 0.7f, 1));
        for (bool right : {true, false}) {
            const float wx = right ? x : -x;
            std::vector<bus::Opening> holes = bus::SideWindows(shape, right);
            if (!right) holes.push_back({kDoorStart, kDoorEnd, kFloor, shape.doorTop});
            bus::FillAround(zb, zf, kFloor, ceil, holes, [&](float z0, float z1, float y0, float y1) {
                mb.QuadFacing({wx, y1, z0}, {wx, y1, z1}, {wx, y0, z1}, {wx, y0, z0}, {-wx, 0, 0});
            });
        }
        bus::FillAround(-x, x, kFloor, ceil, bus::EndWindows(shape, false),
                        [&](float x0, float x1, float y0, float y1) {
                            mb.QuadFacing({x0, y1, zb}, {x1, y1, zb}, {x1, y0, zb}, {x0, y0, zb}, {0, 0, 1});
                        });
        // This wall starts at 1.58, the top of the dashboard ledge built below, not at the floor.
        // Change the two heights together or a gap opens.
        bus::FillAround(-x, x, 1.58f, ceil, bus::EndWindows(shape, true),
                        [&](float x0, float x1, float y0, float y1) {
                            mb.QuadFacing({x0, y1, zf}, {x1, y1, zf}, {x1, y0, zf}, {x0, y0, zf}, {0, 0, -1});
                        });
        mb.SetColor(engine::Color(0.92f, 0.92f, 0.9f, 1));
        mb.QuadFacing({-x, ceil, zb}, {x, ceil, zb}, {x, ceil, zf}, {-x, ceil, zf}, {0, -1, 0});
        // Light strips along the ceiling.
        mb.SetColor(engine::Color(1.4f, 1.4f, 1.3f, 1));
        for (float sx : {-0.55f, 0.55f})
            mb.Box({sx - 0.06f, ceil - 0.02f, zb + 0.5f}, {sx + 0.06f, ceil, zf - 1.5f});
        // Grab poles along the aisle.
        mb.SetColor(engine::Color(0.95f, 0.75f, 0.1f, 1));
        // The step of 1.64 is two seat rows (2 x 0.82), so the six pairs, from z -5 to 3.2, stand
        // level with every second row.
        for (float z = -5.0f; z < 3.8f; z += 1.64f)
            for (float sx : {-0.3f, 0.3f}) mb.CylinderY({sx, kFloor, z}, 0.02f, ceil - kFloor, 6);
        // Driver's partition and the dashboard console.
        mb.SetColor(engine::Color(0.3f, 0.3f, 0.32f, 1));
        mb.Box({0.28f, kFloor, 4.3f}, {x, 2.0f, 4.35f});
        // The dashboard under the windscreen and the instrument housing in front of the driver,
        // low enough to see the road over it from the driver's eyes.
        mb.SetColor(engine::Color(0.16f, 0.16f, 0.17f, 1));
        mb.Box({-x, kFloor, 5.62f}, {x, 1.5f, zf});
        mb.Box({-x, 1.5f, 5.62f}, {x, 1.58f, zf});
        mb.SetColor(engine::Color(0.1f, 0.1f, 0.11f, 1));
        mb.Box({kCluster.x - 0.36f, 1.5f, kCluster.z + 0.01f},
               {kCluster.x + 0.36f, kCluster.y + 0.13f, 5.62f});
        return mb.Build();
    });
}

MeshPtr GaugeFaceMesh(int cell, float radius) {
    char key[32];
    std::snprintf(key, sizeof key, "gauge %d %.2f", cell, radius);
    return SharedMesh(key, [=] {
        MeshBuilder mb("gauge");
        const float u0 = 0.25f * static_cast<float>(cell);
        mb.DiscZ({0, 0, 0}, radius, 24, {u0, 0, u0 + 0.25f, 1});
        return mb.Build();
    });
}

// Points up from a pivot at the origin, so turning the object about z sweeps the tip. The key
// keeps two decimals, so needles whose lengths round alike share it.
MeshPtr NeedleMesh(float length) {
    char key[32];
    std::snprintf(key, sizeof key, "needle %.2f", length);
    return SharedMesh(key, [=] {
        MeshBuilder mb("needle");
        mb.SetColor(engine::Color(1, 0.3f, 0.1f, 1));
        mb.Quad({-0.004f, length, -0.003f}, {0.004f, length, -0.003f}, {0.008f, -0.01f, -0.003f},
                {-0.008f, -0.01f, -0.003f});
        return mb.Build();
    });
}

MeshPtr GearMesh() {
    return SharedMesh("gear letter", [] {
        MeshBuilder mb("gear");
        mb.Quad({-0.035f, 0.035f, 0}, {0.035f, 0.035f, 0}, {0.035f, -0.035f, 0}, {-0.035f, -0.035f, 0},
                {0.78f, 0.0f, 0.97f, 0.25f});
        return mb.Build();
    });
}

MeshPtr ArrowMesh(bool right) {
    return SharedMesh(right ? "arrow right" : "arrow left", [right] {
        MeshBuilder mb("arrow");
        // s mirrors the arrow in x, which would also reverse its winding; the left arrow therefore
        // lists its corners in the opposite order.
        const float s = right ? 1.0f : -1.0f;
        // Seen from the driver (looking along +z), +x is to the right.
        if (right)
            mb.Triangle({-0.02f * s, 0.02f, 0}, {0.025f * s, 0, 0}, {-0.02f * s, -0.02f, 0});
        else
            mb.Triangle({-0.02f * s, -0.02f, 0}, {0.025f * s, 0, 0}, {-0.02f * s, 0.02f, 0});
        return mb.Build();
    });
}

MeshPtr SteeringWheelMesh() {
    return SharedMesh("steering wheel", [] {
        MeshBuilder mb("steering wheel");
        mb.SetColor(engine::Color(0.08f, 0.08f, 0.08f, 1));
        const int n = 18;
        // Eighteen boxes make the round rim. At mid-rim they are about 0.076 m apart and 0.08 m
        // long, so neighbours overlap there; fewer segments would need longer boxes.
        for (int i = 0; i < n; ++i) {
            const float a = static_cast<float>(i) / n * 360.0f;
            mb.Push(glm::rotate(engine::Mat4(1), glm::radians(a), engine::Vec3(0, 0, 1)));
            mb.Box({-0.04f, 0.2f, -0.015f}, {0.04f, 0.235f, 0.015f});
            mb.Pop();
        }
        mb.Box({-0.2f, -0.015f, -0.01f}, {0.2f, 0.015f, 0.01f});
        mb.Box({-0.015f, -0.2f, -0.01f}, {0.015f, 0.0f, 0.01f});
        mb.CylinderY({0, -0.03f, 0}, 0.05f, 0.06f, 10);
        return mb.Build();
    });
}

}  // namespace

// Does not read options.interior, so whether a bus gets an interior is the caller's choice.
// Without a driver, parts.supir is left as it was.
void BuildBusInterior(engine::World& world, BusParts& parts, const BusOptions& opt) {
    parts.interior = AddEmpty(world, parts.root, "Interior");
    // Each body has its own cabin walls, shown with it.
    const MaterialPtr cabin = ColorMaterial("Cabin", engine::Color(1));
    AddPart(world, parts.bodySHD, "Cabin", CabinMesh(false), cabin);
    AddPart(world, parts.bodySDD, "Cabin", CabinMesh(true), cabin);
    // Seats: two on each side of the aisle per row, facing forwards.
    const MaterialPtr fabric =
        SharedMaterial("seat fabric", [] { return MakeMaterial("Seat", SeatFabricTexture()); });
    auto* chairs = AddEmpty(world, parts.interior, "Chairs");
    int k = 0;
    for (int row = 0; row < opt.seatRows; ++row) {
        const float z = 3.2f - 0.82f * static_cast<float>(row);
        // Caps the rows before the rear wall whatever seatRows asks for: row 10 is at z -5.0 and
        // row 11 would be at -5.82, so 44 seats is the limit.
        if (z < -5.7f) break;
        for (float x : {-0.93f, -0.5f, 0.5f, 0.93f})
            parts.seats.push_back(
                AddPart(world, chairs, "Seat" + std::to_string(k++), SeatMesh(), fabric, {x, kFloor, z}));
    }
    // The driver's place and instruments.
    parts.driverSeat =
        AddPart(world, parts.interior, "DriverSeat", SeatMesh(), fabric, {0.62f, kFloor, 4.55f});
    if (opt.driver) {
        PersonOptions po;
        po.role = PersonRole::Driver;
        po.seed = 7;
        FigureParts driver = BuildPerson(world, po, parts.driverSeat);
        driver.animator->Play("Drive");
        parts.supir = driver.root;
    }
    parts.dashboard = AddEmpty(world, parts.interior, "Dashboard", kCluster);
    auto* dash = parts.dashboard->AddComponent<BusDashboard>();
    const MaterialPtr faces = SharedMaterial("dashboard faces", [] {
        auto m = MakeMaterial("Gauges", DashboardTexture());
        m->SetFloat("_Emission", 0.7f);
        return m;
    });
    const MaterialPtr needleMat =
        SharedMaterial("needles", [] { return MakeMaterial("Needle", nullptr, engine::Color(1), "unlit"); });
    struct G {
        const char* name;
        int cell;
        engine::Vec3 at;
        float r;
    };
    const G gauges[3] = {{"Speed", 0, {-0.16f, 0.02f, 0}, 0.085f},
                         {"Rpm", 1, {0.16f, 0.02f, 0}, 0.085f},
                         {"Fuel", 2, {0, -0.05f, 0}, 0.05f}};
    for (const G& g : gauges) {
        AddPart(world, parts.dashboard, std::string(g.name) + "Face", GaugeFaceMesh(g.cell, g.r), faces,
                g.at);
        auto* n = AddPart(world, parts.dashboard, std::string(g.name) + "Needle", NeedleMesh(g.r * 0.85f),
                          needleMat, g.at + engine::Vec3(0, 0, -0.004f));
        if (g.cell == 0) dash->speedNeedle = n;
        if (g.cell == 1) dash->rpmNeedle = n;
        if (g.cell == 2) dash->fuelNeedle = n;
    }
    // Made afresh for this bus because BusDashboard moves its offset to show the gear; a shared
    // material would show that gear on other buses too.
    dash->gearMaterial = MakeMaterial("Gear", DashboardTexture(), engine::Color(1), "unlit");
    AddPart(world, parts.dashboard, "Gear", GearMesh(), dash->gearMaterial, {0, 0.075f, -0.002f});
    const MaterialPtr green = SharedMaterial("indicator", [] {
        return MakeMaterial("Indicator", nullptr, engine::Color(0.2f, 1, 0.3f, 1), "unlit");
    });
    // The outer object is what gets shown or hidden, and the arrow under it is the part that
    // blinks. The state is added before Play names it, and hiding comes last, once the blink is
    // set up.
    for (bool right : {false, true}) {
        auto* ind = AddEmpty(world, parts.dashboard, right ? "BinarSeinKanan" : "BinarSeinKiri",
                             {right ? 0.06f : -0.06f, 0.075f, -0.003f});
        auto* blink = ind->AddComponent<engine::Animator>();
        auto* rig = ind->AddComponent<Rig>();
        rig->kind = RigKind::Blink;
        rig->period = 0.8f;
        rig->AddState(*blink, "Blink", rig->period, true);
        blink->Play("Blink");
        rig->AddJoint(AddPart(world, ind, "Arrow", ArrowMesh(right), green));
        ind->SetActive(false);
        (right ? parts.binarSeinKanan : parts.binarSeinKiri) = ind;
    }
    // Hangs under the interior, not the dashboard, as kSteeringWheel is given in the bus frame.
    // The start rotation equals what BusDashboard sets at steer 0.
    dash->steeringWheel = AddPart(world, parts.interior, "SteeringWheel", SteeringWheelMesh(),
                                  ColorMaterial("Steering", engine::Color(1)), kSteeringWheel,
                                  engine::Euler(kSteeringTilt, 0, 0));
}

}  // namespace models
