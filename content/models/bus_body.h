#pragma once
// The bus's body: its dimensions, the shapes of the high-deck and double-deck shells, and the
// shared meshes the assembly in bus_model.cpp places (shells, glass, underbody, lamp lenses,
// winkers, wheels, door leaves, wipers, light flares and the strobe bar).

#include <functional>
#include <utility>
#include <vector>

#include "content/models/library.h"

namespace models::bus {

// Frame as in bus_model.h; metres.
inline constexpr float kHalfL = 6.0f, kHalfW = 1.25f;
inline constexpr float kSkirt = 0.45f, kArchTop = 1.05f, kArchHalf = 0.68f;
inline constexpr float kFrontAxle = 3.6f, kRearAxle = -3.4f, kWheelR = 0.52f;
inline constexpr float kDoorZ0 = 4.55f, kDoorZ1 = 5.75f;
inline constexpr float kFloor = 1.1f;

struct BodyShape {
    float top;
    float doorTop;
    std::vector<std::pair<float, float>> windowRows;  // y ranges of side window rows
    float screenY0, screenY1;                         // windscreen
    float upperScreenY0 = 0, upperScreenY1 = 0;       // double deck: upper front window
    float rearY0, rearY1;
};

BodyShape Shape(bool sdd);

// A rectangular opening in a face of the body: along the face (z on the sides, x at the ends)
// from z0 to z1, and up it from y0 to y1.
struct Opening {
    float z0, z1, y0, y1;
};
// The side windows, each pane's opening (the glass sits just outside it).
std::vector<Opening> SideWindows(const BodyShape& s, bool right);
// The windscreen (and the upper one of the double deck) or the rear window; z0, z1 are x here.
std::vector<Opening> EndWindows(const BodyShape& s, bool front);
// Covers the rectangle [a0, a1] x [b0, b1] except the openings, with rectangles given to `emit`
// as (a0, a1, b0, b1).
void FillAround(float a0, float a1, float b0, float b1, const std::vector<Opening>& holes,
                const std::function<void(float, float, float, float)>& emit);

MeshPtr ShellMesh(bool sdd);
MeshPtr GlassMesh(bool sdd);
MeshPtr UnderbodyMesh();
MeshPtr LampMesh();
MeshPtr WinkerMesh(bool right);
MeshPtr WheelTyreMesh();
MeshPtr RimFaceMesh(bool right, float radius, float offset);
// One door leaf, hanging from its hinge (the object's origin): its painted frame or its glass.
MeshPtr DoorLeafMesh(bool glass, float doorTop, float top, bool front);
MeshPtr WiperArmMesh();
MeshPtr FlareMesh();
MeshPtr StrobeBarMesh(float top);

}  // namespace models::bus
