/*
 * Builds a train from one locomotive and a row of coaches. TrainCarMesh puts a car's colours into
 * a single mesh, so the cars can share one white material, and BuildTrain lines them up towards -z
 * under one root. Both rely on kTrainCarLength: the mesh leaves the coupling gap inside it, and
 * the builder uses it as the spacing.
 */
#include "content/models/train.h"

#include <algorithm>
#include <string>

#include "content/models/mesh_builder.h"
#include "content/models/painter.h"

namespace models {

namespace {

constexpr float kRailGauge = 1.067f;

MeshPtr TrainCarMesh(bool locomotive) {
    return SharedMesh(locomotive ? "train locomotive" : "train coach", [locomotive] {
        MeshBuilder mb(locomotive ? "locomotive" : "coach");
        // The body reaches 10 - 0.4 = 9.6 m either way, so cars placed 20 m apart keep a gap of
        // 0.8 m.
        const float half = kTrainCarLength * 0.5f - 0.4f, hw = 1.45f;
        // Bogies and the frame.
        mb.SetColor(Color(0.12f, 0.12f, 0.13f, 1));
        for (float z : {-half + 2.5f, half - 2.5f})
            mb.Box({-kRailGauge * 0.5f - 0.1f, 0.2f, z - 1.3f}, {kRailGauge * 0.5f + 0.1f, 1.0f, z + 1.3f});
        mb.Box({-hw, 1.0f, -half}, {hw, 1.25f, half});
        // The body: a colour band under the windows.
        const Color body = locomotive ? Rgb(235, 140, 30) : Rgb(230, 232, 235);
        const Color band = locomotive ? Rgb(40, 40, 45) : Rgb(30, 80, 170);
        mb.SetColor(body);
        mb.Box({-hw, 1.25f, -half}, {hw, 2.0f, half});
        mb.SetColor(band);
        mb.Box({-hw - 0.01f, 2.0f, -half}, {hw + 0.01f, 2.25f, half});
        mb.SetColor(body);
        mb.Box({-hw, 2.25f, -half}, {hw, 3.6f, half});
        mb.SetColor(Color(0.55f, 0.57f, 0.6f, 1));
        mb.Box({-hw + 0.2f, 3.6f, -half + 0.3f}, {hw - 0.2f, 3.85f, half - 0.3f});
        // Windows along both sides (and the cab's screen on the locomotive).
        mb.SetColor(Color(0.12f, 0.16f, 0.2f, 1));
        const int n = locomotive ? 2 : 8;
        for (int i = 0; i < n; ++i) {
            // Coach windows start every 16.8 / 8 = 2.1 m from z = -8.4 and are 1.4 m wide, leaving
            // 0.7 m of wall between them. The locomotive has one near each end: -9.0..-7.4 and
            // 7.4..9.0.
            const float z0 =
                locomotive ? (i == 0 ? -half + 0.6f : half - 2.2f)
                           : -half + 1.2f + static_cast<float>(i) * (2 * half - 2.4f) / static_cast<float>(n);
            const float z1 = z0 + (locomotive ? 1.6f : 1.4f);
            // The panes stand 0.015 m off the wall, since coplanar surfaces would flicker.
            for (float sx : {-1.0f, 1.0f})
                mb.QuadFacing({sx * (hw + 0.015f), 3.3f, z0}, {sx * (hw + 0.015f), 3.3f, z1},
                              {sx * (hw + 0.015f), 2.45f, z1}, {sx * (hw + 0.015f), 2.45f, z0}, {sx, 0, 0});
        }
        if (locomotive) {
            for (float zs : {-1.0f, 1.0f})
                mb.QuadFacing({-1.1f, 3.35f, zs * (half + 0.015f)}, {1.1f, 3.35f, zs * (half + 0.015f)},
                              {1.1f, 2.55f, zs * (half + 0.015f)}, {-1.1f, 2.55f, zs * (half + 0.015f)},
                              {0, 0, zs});
            mb.SetColor(Color(1.3f, 1.25f, 1.0f, 1));
            mb.Box({-0.25f, 1.7f, half}, {0.25f, 1.95f, half + 0.03f});
        }
        return mb.Build();
    });
}

}  // namespace

TrainParts BuildTrain(engine::World& world, int coaches, engine::GameObject* parent) {
    TrainParts t;
    t.root = world.CreateObject("Train", parent);
    const MaterialPtr paint = ColorMaterial("Train", Color(1));
    // With 0 coaches the loop still makes the locomotive, so cars.back() below is valid.
    coaches = std::clamp(coaches, 0, 12);
    for (int i = 0; i <= coaches; ++i) {
        const bool loco = i == 0;
        t.cars.push_back(AddPart(world, t.root, loco ? "Locomotive" : "Coach" + std::to_string(i),
                                 TrainCarMesh(loco), paint,
                                 {0, 0, -kTrainCarLength * static_cast<float>(i)}));
    }
    // In the last car's own space, z = -10 + 0.4 = -9.6 is the end of its body; with 3 coaches
    // that is -69.6 from the root.
    t.lastCart = AddEmpty(world, t.cars.back(), "LastCart", {0, 1.5f, -kTrainCarLength * 0.5f + 0.4f});
    return t;
}

}  // namespace models
