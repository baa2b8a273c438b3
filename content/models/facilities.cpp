/*
 * Assembles four roadside structures from boxes, quads, cylinders and discs, each as a tree of
 * game objects under one root. The builders clamp the count or length they are given, derive a
 * half-width from it, bake the fixed geometry into shared meshes, then add the parts other code
 * needs to reach as separate children and return them. A mesh key holds the number that shapes the
 * mesh, so a new parameter that changes the geometry has to go into the key as well. The level
 * crossing builds each barrier first and passes it to AddWarningLamps, which hangs the lamps and a
 * Rig on that barrier's root.
 */
#include "content/models/facilities.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "content/models/mesh_builder.h"
#include "content/models/painter.h"
#include "content/models/rig.h"
#include "content/models/textures.h"

namespace models {

namespace {

// The texture comes as a callback, so it is painted only when SharedMaterial runs the lambda, not
// on each call. The lambda captures by reference and must therefore run before this function
// returns.
MaterialPtr TexturedMaterial(const std::string& key, const std::function<TexturePtr()>& texture) {
    return SharedMaterial(key, [&] { return MakeMaterial(key, texture()); });
}

// A sign board of `width` x `height` facing +z, centred on its origin.
MeshPtr BoardMesh() {
    // One unit wide and high; AddBoard scales it, so a single mesh serves boards of different
    // sizes.
    return SharedMesh("facility board", [] {
        MeshBuilder mb("board");
        // The lettered face lies at z 0.06, a centimetre in front of the box's own face at 0.05,
        // so the two do not flicker against each other.
        mb.Quad({0.5f, 0.5f, 0.06f}, {-0.5f, 0.5f, 0.06f}, {-0.5f, -0.5f, 0.06f}, {0.5f, -0.5f, 0.06f});
        mb.SetColor(Color(0.3f, 0.3f, 0.32f, 1));
        // The tiny UvRect samples one small patch of the sign's texture, which keeps the lettering
        // off the sides and back.
        mb.Box({-0.5f, -0.5f, -0.05f}, {0.5f, 0.5f, 0.05f}, UvRect{0.01f, 0.01f, 0.02f, 0.02f});
        return mb.Build();
    });
}

engine::GameObject* AddBoard(engine::World& world, engine::GameObject* parent, const std::string& text,
                             Color board, Vec3 at, float width) {
    // Text and colour are both painted into the texture, so both belong in the key.
    const std::string key = fmt::format("board {:.3f},{:.3f},{:.3f} {}", board.x, board.y, board.z, text);
    const MaterialPtr mat =
        SharedMaterial(key, [&] { return MakeMaterial("Board", SignTexture(text, board)); });
    auto* b = AddPart(world, parent, "Board", BoardMesh(), mat, at);
    // Height is a quarter of the width: a board 10 wide is 2.5 high. Depth keeps scale 1, so the
    // thickness does not change with the width.
    b->localScale = Vec3(width, width * 0.25f, 1);
    return b;
}

}  // namespace

// --- Terminal -----------------------------------------------------------------------------------

TerminalParts BuildTerminal(engine::World& world, const std::string& name, int bays,
                            engine::GameObject* parent) {
    // A count of 0 becomes 1 and 20 becomes 8, so callers should go by the size of the returned
    // `bays`, not by what they asked for.
    bays = std::clamp(bays, 1, 8);
    TerminalParts t;
    t.root = world.CreateObject("Terminal", parent);
    const float bayLength = 15.0f, half = bayLength * static_cast<float>(bays) * 0.5f;
    char key[32];
    std::snprintf(key, sizeof key, "terminal %d", bays);
    // The facade's u coordinate runs to half / 2 over a front of 2 * half, one repeat per 4 m.
    // With 3 bays, half is 22.5 and the front shows 11.25 repeats. The repeat lives in the mesh,
    // so one hall material fits every bay count.
    auto shell = SharedMesh(key, [half] {
        MeshBuilder mb("terminal");
        // The hall behind the platform, its walls in the office facade.
        mb.Box({-half, 0, -14}, {half, 7.2f, -5}, UvRect{0, 0, half / 2, 1});
        return mb.Build();
    });
    AddPart(world, t.root, "Hall", shell,
            TexturedMaterial("terminal hall", [] { return FacadeTexture(BuildingStyle::Office, 2); }));
    std::snprintf(key, sizeof key, "terminal roof %d", bays);
    auto roof = SharedMesh(key, [half] {
        MeshBuilder mb("terminal roof");
        mb.SetColor(Color(0.75f, 0.76f, 0.78f, 1));
        mb.Box({-half, 0, -5}, {half, 0.25f, 0.5f});  // the platform
        mb.SetColor(Color(0.55f, 0.57f, 0.6f, 1));
        // Gives two posts per bay. With 3 bays they stand at x = -20.5, -13, -5.5, 2, 9.5 and 17;
        // the next, 24.5, is past the limit of 20.6. They rise from the platform's top at 0.25 to
        // the roof's underside at 5.0.
        for (float x = -half + 2; x <= half - 1.9f; x += 7.5f)
            mb.Box({x - 0.15f, 0.25f, 0.0f}, {x + 0.15f, 5.0f, 0.3f});
        mb.SetColor(Color(0.2f, 0.45f, 0.7f, 1));
        // Reaches half a metre back into the hall, whose front is at z = -5, and forward over the
        // bay points at z = 2.5.
        mb.Box({-half - 1, 5.0f, -5.5f}, {half + 1, 5.4f, 4.5f});
        mb.SetColor(Color(0.9f, 0.9f, 0.92f, 1));
        mb.Box({-half, 7.2f, -14}, {half, 7.5f, -5});
        mb.Box({-2.5f, 0.25f, -3.2f}, {2.5f, 0.7f, -2.6f});  // a bench
        return mb.Build();
    });
    AddPart(world, t.root, "Roof", roof, ColorMaterial("TerminalRoof", Color(1)));
    // The name board on the hall's front, above the platform roof.
    AddBoard(world, t.root, "TERMINAL " + name, Rgb(30, 90, 160), {0, 7.6f, -4.9f},
             std::min(10.0f, 2 * half - 2));
    t.meetingPoint = AddEmpty(world, t.root, "MeetingPoint", {0, 0.25f, -4.0f});
    // Bay points are the centres of 15 m slots: x = -15, 0 and 15 for 3 bays. They are at ground
    // level, 2 m out from the platform's edge at z = 0.5.
    for (int i = 0; i < bays; ++i)
        t.bays.push_back(AddEmpty(world, t.root, "Bay" + std::to_string(i),
                                  {-half + bayLength * (static_cast<float>(i) + 0.5f), 0, 2.5f}));
    return t;
}

// --- Toll plaza ---------------------------------------------------------------------------------

TollPlazaParts BuildTollPlaza(engine::World& world, int lanes, engine::GameObject* parent) {
    lanes = std::clamp(lanes, 1, 10);
    TollPlazaParts t;
    t.root = world.CreateObject("TollPlaza", parent);
    // Lanes plus a 1 m margin on each side: 4 lanes give 14 / 2 + 1 = 8.
    const float half = kLaneWidth * static_cast<float>(lanes) * 0.5f + 1.0f;
    char key[32];
    std::snprintf(key, sizeof key, "toll canopy %d", lanes);
    auto canopy = SharedMesh(key, [lanes, half] {
        MeshBuilder mb("toll canopy");
        mb.SetColor(Color(0.85f, 0.86f, 0.88f, 1));
        // Runs to `lanes` inclusive, because posts and islands stand on the lane borders: 4 lanes
        // need five, at x = -7, -3.5, 0, 3.5 and 7.
        for (int i = 0; i <= lanes; ++i) {
            const float x = -half + 1 + kLaneWidth * static_cast<float>(i);
            mb.Box({x - 0.2f, 0, -1.8f}, {x + 0.2f, 5.6f, -1.4f});
            mb.Box({x - 0.5f, 0, -3.0f}, {x + 0.5f, 0.2f, 3.0f});  // the island
        }
        mb.SetColor(Color(0.1f, 0.4f, 0.2f, 1));
        mb.Box({-half, 5.6f, -3.5f}, {half, 6.4f, 3.5f});
        mb.SetColor(Color(0.95f, 0.8f, 0.1f, 1));
        // The stripe sticks out 2 cm past the canopy's front and ends, so it is not coplanar with
        // them.
        mb.Box({-half - 0.02f, 5.7f, 3.48f}, {half + 0.02f, 5.85f, 3.52f});
        return mb.Build();
    });
    AddPart(world, t.root, "Canopy", canopy, ColorMaterial("TollCanopy", Color(1)));
    AddBoard(world, t.root, "GERBANG TOL", Rgb(20, 100, 50), {0, 6.0f, 3.5f}, std::min(9.0f, 2 * half - 1));
    for (int i = 0; i < lanes; ++i) {
        // The same border formula as in the canopy mesh, so booth and barrier land on the island
        // at the lane's left. Change both together. Index i means the same lane in `booths` and
        // `barriers`.
        const float left = -half + 1 + kLaneWidth * static_cast<float>(i);
        auto* booth = BuildTollBooth(world, t.root);
        booth->localPosition = {left, 0.2f, -0.5f};
        booth->localScale = Vec3(0.55f, 1, 0.8f);
        t.booths.push_back(booth);
        BarrierParts b = BuildBarrier(world, kLaneWidth - 0.6f, false, t.root);
        b.root->name = "Barrier" + std::to_string(i);
        b.root->localPosition = {left + 0.35f, 0.2f, 1.8f};
        t.barriers.push_back(b);
    }
    return t;
}

// --- Fuel station -------------------------------------------------------------------------------

FuelStationParts BuildFuelStation(engine::World& world, int pumpsPerRow, engine::GameObject* parent) {
    pumpsPerRow = std::clamp(pumpsPerRow, 1, 6);
    FuelStationParts f;
    f.root = world.CreateObject("FuelStation", parent);
    // Pumps are 6 m apart, so each adds 3 m to the half-width: 2 per row give 8.
    const float half = 3.0f * static_cast<float>(pumpsPerRow) + 2;
    char key[32];
    std::snprintf(key, sizeof key, "fuel canopy %d", pumpsPerRow);
    auto canopy = SharedMesh(key, [half] {
        MeshBuilder mb("fuel canopy");
        mb.SetColor(Color(0.9f, 0.9f, 0.9f, 1));
        for (float x : {-half + 2, half - 2})
            for (float z : {-2.0f, 2.0f}) mb.Box({x - 0.2f, 0, z - 0.2f}, {x + 0.2f, 5.0f, z + 0.2f});
        mb.Box({-half, 5.0f, -5}, {half, 5.7f, 5});
        mb.SetColor(Color(0.85f, 0.15f, 0.15f, 1));
        // Slightly larger than the canopy on all four sides, so the red band covers the canopy's
        // faces instead of sharing their plane.
        mb.Box({-half - 0.02f, 5.15f, -5.02f}, {half + 0.02f, 5.5f, 5.02f});
        mb.SetColor(Color(0.7f, 0.7f, 0.68f, 1));
        for (float z : {-2.5f, 2.5f})
            mb.Box({-half + 1, 0, z - 0.6f}, {half - 1, 0.15f, z + 0.6f});  // pump islands
        return mb.Build();
    });
    AddPart(world, f.root, "Canopy", canopy, ColorMaterial("FuelCanopy", Color(1)));
    // Pumps are stored row by row, the z = -2.5 row first: with 2 per row, pumps[2] is the first
    // of the other row. The z values and the 0.15 height must match the islands in the canopy
    // mesh.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < pumpsPerRow; ++i) {
            auto* pump = BuildFuelPump(world, f.root);
            pump->localPosition = {-half + 3.5f + 6.0f * static_cast<float>(i), 0.15f,
                                   row == 0 ? -2.5f : 2.5f};
            f.pumps.push_back(pump);
        }
    auto pylon = SharedMesh("fuel pylon", [] {
        MeshBuilder mb("fuel pylon");
        mb.Box({-0.2f, 0, -0.2f}, {0.2f, 5.0f, 0.2f});
        return mb.Build();
    });
    auto* sign = AddPart(world, f.root, "Pylon", pylon,
                         ColorMaterial("FuelPylon", Color(0.8f, 0.8f, 0.82f, 1)), {half + 2, 0, 6});
    // The board is a child of the pylon, so its position is relative to the pylon's foot.
    AddBoard(world, sign, "SPBU", Rgb(200, 30, 30), {0, 5.6f, 0}, 2.4f);
    return f;
}

// --- Level crossing -----------------------------------------------------------------------------

engine::GameObject* AddWarningLamps(engine::World& world, const BarrierParts& barrier, Vec3 at) {
    auto lampBox = SharedMesh("crossing lamp box", [] {
        MeshBuilder mb("crossing lamps");
        mb.CylinderY({0, 0, 0}, 0.08f, 2.6f, 8);
        mb.Box({-0.45f, 2.2f, -0.06f}, {0.45f, 2.5f, 0.06f});
        mb.SetColor(Color(0.3f, 0.05f, 0.05f, 1));
        for (float x : {-0.3f, 0.3f})
            for (float zs : {-1.0f, 1.0f}) {
                // The disc is turned first and moved second, so the half turn on the +z side faces
                // it outwards without flipping its offset. At 0.065 it clears the box's face at
                // 0.06.
                mb.Push(glm::translate(engine::Mat4(1), Vec3(x, 2.35f, zs * 0.065f)) *
                        glm::rotate(engine::Mat4(1), glm::radians(zs > 0 ? 180.0f : 0.0f), Vec3(0, 1, 0)));
                mb.DiscZ({0, 0, 0}, 0.11f, 10);
                mb.Pop();
            }
        return mb.Build();
    });
    // Holds a disc for both faces, so one object lights front and back together. Its discs lie at
    // 0.07, just in front of the dark ones at 0.065, and cover them while shown.
    auto litLamp = SharedMesh("crossing lit lamp", [] {
        MeshBuilder mb("crossing lit lamp");
        for (float zs : {-1.0f, 1.0f}) {
            mb.Push(glm::translate(engine::Mat4(1), Vec3(0, 0, zs * 0.07f)) *
                    glm::rotate(engine::Mat4(1), glm::radians(zs > 0 ? 180.0f : 0.0f), Vec3(0, 1, 0)));
            mb.DiscZ({0, 0, 0}, 0.11f, 10);
            mb.Pop();
        }
        return mb.Build();
    });
    const MaterialPtr lampPost = ColorMaterial("CrossingPost", Color(0.9f, 0.9f, 0.9f, 1));
    const MaterialPtr red = ColorMaterial("CrossingLamp", Color(1, 0.1f, 0.05f, 1), "unlit");
    auto* lamps = AddPart(world, barrier.root, "WarningLamps", lampBox, lampPost, at);
    // The Rig goes on the barrier's root, not on the lamp post, and each call adds another one.
    // LampA, at x = -0.3, is its first joint and LampB its second.
    auto* rig = barrier.root->AddComponent<Rig>();
    rig->kind = RigKind::WarningLamps;
    rig->period = 1.0f;
    for (float x : {-0.3f, 0.3f}) {
        auto* lit = AddPart(world, lamps, x < 0 ? "LampA" : "LampB", litLamp, red, {x, 2.35f, 0});
        rig->AddJoint(lit);
    }
    return lamps;
}

CrossingParts BuildLevelCrossing(engine::World& world, float roadWidth, float railLength,
                                 engine::GameObject* parent) {
    CrossingParts c;
    c.root = world.CreateObject("LevelCrossing", parent);
    // The end markers use the clamped length too: asking for 5 gives 10, with the ends at x = -5
    // and 5.
    railLength = std::clamp(railLength, 10.0f, 1000.0f);
    char key[32];
    std::snprintf(key, sizeof key, "rails %.0f", railLength);
    // The sleeper strip repeats its texture every 2.4 m, about 83 times over 200 m. It is added
    // before SetColor, so the steel tint affects only the rails.
    auto rails = SharedMesh(key, [railLength] {
        MeshBuilder mb("rails");
        const float h = railLength * 0.5f;
        // Ballast and sleepers as one textured strip; the two rails as steel bars on it.
        mb.Quad({-h, 0.02f, 1.4f}, {h, 0.02f, 1.4f}, {h, 0.02f, -1.4f}, {-h, 0.02f, -1.4f},
                {0, 0, railLength / 2.4f, 1});
        mb.SetColor(Color(0.35f, 0.33f, 0.3f, 1));
        for (float z : {-0.53f, 0.53f})
            mb.Box({-h, 0.02f, z - 0.04f}, {h, 0.17f, z + 0.04f}, UvRect{0.01f, 0.05f, 0.02f, 0.06f});
        return mb.Build();
    });
    c.rails = AddPart(world, c.root, "Rails", rails, TexturedMaterial("sleepers", SleeperTexture));
    c.rails->GetComponent<engine::MeshRenderer>()->castShadows = false;
    c.leftSide = AddEmpty(world, c.root, "LeftSide", {-railLength * 0.5f, 0, 0});
    c.rightSide = AddEmpty(world, c.root, "RightSide", {railLength * 0.5f, 0, 0});
    const float arm = roadWidth * 0.5f + 0.2f;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        // Each post stands beside the road on its own side of the rails, its arm across its half.
        BarrierParts b = BuildBarrier(world, arm, true, c.root);
        b.root->name = side == 0 ? "GateLeft" : "GateRight";
        // Using sx for both x and z puts the posts diagonally opposite: a 7 m road gives (-4.2,
        // -3.5) and (4.2, 3.5). The half turn on the right one points its arm back over the road.
        // It also flips the lamps' 0.6 offset, so both lamp posts stand on the rails' side of
        // their barrier, at z = -2.9 and 2.9.
        b.root->localPosition = {sx * (roadWidth * 0.5f + 0.7f), 0, sx * 3.5f};
        b.root->localRotation = engine::Euler(0, side == 0 ? 0.0f : 180.0f, 0);
        AddWarningLamps(world, b, {0, 0, 0.6f});
        c.posts.push_back(b);
    }
    return c;
}

}  // namespace models
