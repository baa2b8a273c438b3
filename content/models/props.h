#pragma once
// Street furniture and nature: trees, street lamps, signs, traffic lights, barrier arms, the bus
// stop shelter, fuel pumps, toll booths and textured ground. Each builder puts its object's
// origin on the ground; meshes and materials are shared, so repeated props draw instanced.

#include <string>

#include "content/models/library.h"
#include "platform/engine/animator.h"

namespace models {

enum class TreeKind { Round, Palm, Cemara, Bush };
// The seed varies size and turn (by the object's transform, so the mesh stays shared).
engine::GameObject* BuildTree(engine::World& world, TreeKind kind, std::uint32_t seed,
                              engine::GameObject* parent = nullptr);

// A flat tree (two crossed pictures) for far views and the low graphics quality: 8 triangles,
// all of them drawn with the one shared sprite material.
engine::GameObject* BuildTreeSprite(engine::World& world, TreeKind kind, std::uint32_t seed,
                                    engine::GameObject* parent = nullptr);
// The material every sprite shares; the day and night clock darkens its colour at night.
MaterialPtr SpriteMaterial();

struct StreetLampParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* lamp = nullptr;  // the part switched on at night: glowing bulb and light
    engine::Light* light = nullptr;
};
// A pole with an arm reaching over the road towards +z.
StreetLampParts BuildStreetLamp(engine::World& world, engine::GameObject* parent = nullptr);

// A sign board on a post, facing +z, with block capitals.
engine::GameObject* BuildSign(engine::World& world, const std::string& text, engine::Color board,
                              engine::GameObject* parent = nullptr, float width = 1.6f, float height = 2.4f);

struct TrafficLightParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* red = nullptr;  // the lit lenses; each shown while its colour is on
    engine::GameObject* yellow = nullptr;
    engine::GameObject* green = nullptr;
};
// A post with a three-lamp head facing +z.
TrafficLightParts BuildTrafficLight(engine::World& world, engine::GameObject* parent = nullptr);

struct BarrierParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* arm = nullptr;
    // State "Gate" (1.5 s): played forwards with the float "multiplier" at 1, backwards from its
    // end with it at -1. A toll barrier's clip lifts the arm forwards; a level crossing's lowers it.
    engine::Animator* animator = nullptr;
};
// A barrier post with an arm reaching along +x, turning about the z axis. Before its clip first
// plays the arm is down (toll) or up (crossing).
BarrierParts BuildBarrier(engine::World& world, float armLength, bool forwardLowers = false,
                          engine::GameObject* parent = nullptr);

// The bus stop shelter ("HALTE"): a roof on posts with a bench, open towards +z.
engine::GameObject* BuildShelter(engine::World& world, engine::GameObject* parent = nullptr);
engine::GameObject* BuildFuelPump(engine::World& world, engine::GameObject* parent = nullptr);
engine::GameObject* BuildTollBooth(engine::World& world, engine::GameObject* parent = nullptr);

// A flat textured rectangle of `size` (x by z) centred on its origin; the texture repeats every `tile`
// metres.
engine::GameObject* BuildGround(engine::World& world, engine::Vec2 size,
                                std::shared_ptr<engine::Texture> texture, float tile,
                                engine::Color tint = engine::Color(1), engine::GameObject* parent = nullptr);

}  // namespace models
