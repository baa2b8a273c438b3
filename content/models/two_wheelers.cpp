// Taxis and motorbikes: the sedan in a taxi livery with its roof sign, and a small motorbike with
// its rider.
#include "content/models/mesh_builder.h"
#include "content/models/painter.h"
#include "content/models/vehicles.h"

namespace models {

namespace {

// Also the height of the wheel centres, so that the tyres touch the ground at y = 0.
constexpr float kBikeWheelRadius = 0.3f;
constexpr float kBikeFrontAxle = 0.65f;
constexpr float kBikeRearAxle = -0.62f;

// The panels are added before the first SetColor, so they keep the builder's starting colour and
// take the paint from the material. The parts with a colour of their own have to follow them.
MeshPtr BikeFrameMesh() {
    return SharedMesh("motorbike frame", [] {
        MeshBuilder mb("motorbike frame");
        // Body panels in the paint colour: the front shield, the floor and the rear cowl.
        mb.Box({-0.2f, 0.35f, 0.35f}, {0.2f, 1.0f, 0.5f});
        mb.Box({-0.16f, 0.3f, -0.25f}, {0.16f, 0.42f, 0.4f});
        mb.Box({-0.2f, 0.42f, -0.8f}, {0.2f, 0.78f, -0.2f});
        mb.SetColor(Color(0.12f, 0.12f, 0.13f, 1));
        mb.Box({-0.19f, 0.78f, -0.75f}, {0.19f, 0.86f, -0.15f});  // seat
        mb.Box({-0.04f, 0.3f, 0.5f}, {0.04f, 1.05f, 0.62f});      // fork
        mb.Box({-0.36f, 1.02f, 0.45f}, {0.36f, 1.07f, 0.52f});    // handlebar
        mb.SetColor(Color(0.85f, 0.85f, 0.8f, 1));
        mb.Box({-0.07f, 0.85f, 0.5f}, {0.07f, 0.95f, 0.53f});  // headlamp
        return mb.Build();
    });
}

// Modelled in the bike's own space, so it is attached without an offset. Being a separate mesh
// with a white material, it doesn't take on the bike's paint.
MeshPtr RiderMesh() {
    return SharedMesh("motorbike rider", [] {
        MeshBuilder mb("motorbike rider");
        mb.SetColor(Color(0.2f, 0.25f, 0.4f, 1));
        mb.Box({-0.14f, 0.45f, -0.35f}, {0.14f, 0.95f, -0.05f});  // legs
        mb.SetColor(Color(0.75f, 0.3f, 0.25f, 1));
        mb.Box({-0.2f, 0.95f, -0.45f}, {0.2f, 1.5f, -0.2f});   // jacket
        mb.Box({-0.28f, 1.2f, -0.3f}, {0.28f, 1.32f, 0.45f});  // arms to the bar
        mb.SetColor(Color(0.9f, 0.9f, 0.92f, 1));
        mb.Box({-0.13f, 1.52f, -0.45f}, {0.13f, 1.8f, -0.18f});  // helmet
        return mb.Build();
    });
}

MeshPtr BikeTyreMesh() {
    return SharedMesh("motorbike tyre", [] {
        MeshBuilder mb("motorbike tyre");
        mb.SetColor(Color(0.1f, 0.1f, 0.11f, 1));
        // Centred on the origin with its axis along x, so turning the parent wheel object about x
        // rolls the tyre in place.
        mb.CylinderX({0, 0, 0}, kBikeWheelRadius, 0.1f, 12);
        return mb.Build();
    });
}

MeshPtr RoofSignMesh() {
    return SharedMesh("taxi roof sign", [] {
        MeshBuilder mb("taxi roof sign");
        mb.Box({-0.3f, 0, -0.1f}, {0.3f, 0.16f, 0.1f});
        return mb.Build();
    });
}

}  // namespace

VehicleParts BuildTaxi(engine::World& world, int livery, engine::GameObject* parent) {
    VehicleParts v = BuildVehicle(world, VehicleKind::Sedan, 0, parent);
    v.root->name = "Taxi";
    // Odd numbers give white, negative ones too: -1 % 2 is -1, which is not 0.
    const bool blue = livery % 2 == 0;
    v.paint = ColorMaterial(blue ? "TaxiBlue" : "TaxiWhite", blue ? Rgb(40, 110, 200) : Rgb(245, 245, 240));
    // Swaps the material in the body's slot instead of recolouring the one BuildVehicle set, which
    // other sedans may use. v.paint changes with it, so the caller's handle and the renderer
    // agree.
    v.body->GetComponent<engine::MeshRenderer>()->materials[0] = v.paint;
    // 1.42 is the roof height in the sedan's profile and the sign's mesh starts at y = 0, so it
    // rests on the roof. If that profile changes, this offset must follow.
    AddPart(world, v.root, "RoofSign", RoofSignMesh(), ColorMaterial("TaxiSign", Rgb(255, 220, 90), "unlit"),
            {0, 1.42f, -0.2f});
    return v;
}

VehicleParts BuildMotorbike(engine::World& world, int paint, engine::GameObject* parent) {
    VehicleParts v;
    v.root = world.CreateObject("Motorbike", parent);
    static const Color kPaints[] = {Rgb(180, 30, 35), Rgb(25, 25, 28), Rgb(30, 70, 160), Rgb(235, 235, 235),
                                    Rgb(60, 170, 200)};
    const int n = static_cast<int>(sizeof kPaints / sizeof kPaints[0]);
    // Wraps negative numbers into 0..4 as well: -1 gives (-1 + 5) % 5 = 4.
    const int i = ((paint % n) + n) % n;
    v.paint = ColorMaterial("BikePaint" + std::to_string(i), kPaints[i]);
    v.body = AddPart(world, v.root, "Body", BikeFrameMesh(), v.paint);
    AddPart(world, v.root, "Rider", RiderMesh(), ColorMaterial("BikeRider", Color(1)));
    const MaterialPtr rubber = ColorMaterial("CarTyre", Color(1));
    auto wheel = [&](const char* name, float z) {
        auto* w = AddEmpty(world, v.root, name, {0, kBikeWheelRadius, z});
        AddPart(world, w, "Tyre", BikeTyreMesh(), rubber);
        return w;
    };
    // Both slots of a pair hold the same object, so code that adds a rotation through each slot
    // would turn the wheel twice.
    v.frontWheels[0] = v.frontWheels[1] = wheel("WheelF", kBikeFrontAxle);
    v.rearWheels[0] = v.rearWheels[1] = wheel("WheelR", kBikeRearAxle);
    // 0.95 is the foremost point of the front tyre, 0.65 + 0.3.
    v.sensor = AddEmpty(world, v.root, "Sensor", {0, 0.7f, 0.95f});
    // The tyres reach from -0.92 to 0.95, just under this length; the width is the handlebar's, 2
    // * 0.36.
    v.length = 1.9f;
    v.width = 0.72f;
    v.wheelRadius = kBikeWheelRadius;
    return v;
}

}  // namespace models
