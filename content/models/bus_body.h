#pragma once
// The bus's body: its dimensions, the shapes of the high-deck and double-deck shells, and the
// shared meshes the assembly in bus_model.cpp places (shells, glass, underbody, lamp lenses,
// winkers, wheels, door leaves, wipers, light flares and the strobe bar).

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
