#pragma once
// The city bus, built from procedural parts under a root object.
//
// Frame: x right, y up, z forward; the origin is on the ground under the middle of the body. The
// body is 12 m long (z -6..6) and 2.5 m wide; the door is at the front on the LEFT (kerb) side,
// the driver sits on the right. Front axle at z 3.6, rear axle at z -3.4, wheel radius 0.52.

#include <vector>

#include "content/models/library.h"
#include "platform/engine/animator.h"

namespace models {

struct BusOptions {
    int livery = 0;
    int rim = 0;
    int frontBumper = -1;  // -1: none
    int rearBumper = -1;
    bool sdd = false;      // the double-deck body instead of the high-deck (SHD) body
    bool interior = true;  // seats, cab, dashboard, driver (off for AI buses)
    bool driver = true;
    int seatRows = 10;  // four seats per row
    // Own materials (the player's and the garage's bus) or the shared ones of its livery and rim
    // (traffic buses, drawn instanced).
    bool ownMaterials = true;
};

// Everything the bus's game components are wired to.
struct BusParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* bodySHD = nullptr;  // the high-deck shell
    engine::GameObject* bodySDD = nullptr;  // the double-deck shell; shown while bodySHD is hidden
    // Materials: body paint and windows both take the livery texture; the rim offset picks a rim;
    // the lamp lenses' offset switches them lit (kLampLitOffset) or unlit (0, 0).
    MaterialPtr liveryMaterial, kacaMaterial, velgMaterial, lampMaterial, strobeBarMaterial;
    engine::MeshRenderer* frontBumper = nullptr;  // mesh holders; objects hidden when no bumper
    engine::MeshRenderer* rearBumper = nullptr;
    // The door: an animator with the state "Door" (1 s); float "speed" -1 plays it closing.
    engine::GameObject* door = nullptr;
    engine::Animator* doorAnimator = nullptr;
    // Wipers sweep while the animator's bool "BoolOn" is set.
    engine::Animator* wiperAnimator = nullptr;
    // Headlight set (beams and flares), hidden while the lights are off.
    engine::GameObject* lights = nullptr;
    engine::GameObject* lightFlare1 = nullptr;
    engine::GameObject* lightFlare2 = nullptr;
    engine::BeamProjector* lightLeft = nullptr;
    engine::BeamProjector* lightRight = nullptr;
    // Winker lamps on the body and indicators on the dashboard; each blinks while shown.
    engine::GameObject* seinKiri = nullptr;
    engine::GameObject* seinKanan = nullptr;
    engine::GameObject* binarSeinKiri = nullptr;
    engine::GameObject* binarSeinKanan = nullptr;
    // Strobe rig (hidden at start): its animator takes the int "intVariation" and loops the state
    // "Strobe", whose cues per variation are in strobe_patterns.h; its flash points are emitters
    // of kind Flash (first half on the left, second half on the right).
    engine::GameObject* strobo = nullptr;
    engine::Animator* stroboAnimator = nullptr;
    std::vector<engine::ParticleEmitter*> strobePoints;
    // Interior: seats (origin on the floor under the front edge of the cushion, facing +z),
    // the door steps from outside to inside, the driver's seat and the driver figure.
    engine::GameObject* interior = nullptr;
    std::vector<engine::GameObject*> seats;
    std::vector<engine::GameObject*> stairs;  // [0] outside the door .. last inside at the aisle
    engine::GameObject* driverSeat = nullptr;
    engine::GameObject* supir = nullptr;
    engine::GameObject* dashboard = nullptr;
    // Wheels (spin about x, the front ones steer about y), front left, front right, rear left, rear right.
    engine::GameObject* wheels[4] = {};
    // The side-mirror views (two cameras drawn in corners of the screen), hidden at start.
    engine::GameObject* sideMirror = nullptr;
    // Where cameras sit: the driver's eyes, beside the door, behind the bus.
    engine::GameObject* cabEye = nullptr;
    engine::GameObject* doorView = nullptr;
    engine::GameObject* chaseView = nullptr;
    engine::GameObject* exhaust = nullptr;
};

// Builds the bus under `root` (a new object "Bus" when null).
BusParts BuildBus(engine::World& world, const BusOptions& options = {}, engine::GameObject* root = nullptr);

// The three front and three rear bumper meshes (index 0..2).
inline constexpr int kBumperCount = 3;
MeshPtr FrontBumperMesh(int index);
MeshPtr RearBumperMesh(int index);

// Strobe bar colours, one per strobe variation.
inline constexpr int kStrobeVariations = 4;
engine::Color StrobeBarColor(int variation);

}  // namespace models
