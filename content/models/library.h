#pragma once
// Shared meshes and materials. Objects built from the same arguments share one mesh and one
// material, so the renderer draws repeated objects (trees, lamps, seats, buildings) instanced.
// The library is emptied by the test reset.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/render_data.h"
#include "platform/engine/world.h"

namespace models {

using MeshPtr = std::shared_ptr<engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

MeshPtr SharedMesh(const std::string& key, const std::function<MeshPtr()>& make);
MaterialPtr SharedMaterial(const std::string& key, const std::function<MaterialPtr()>& make);

// A fresh material (not shared): shader "standard", "unlit", "transparent" or "additive".
MaterialPtr MakeMaterial(const std::string& name, std::shared_ptr<engine::Texture> texture = nullptr,
                         engine::Color color = engine::Color(1), const std::string& shader = "standard");
// A shared plain-colour material.
MaterialPtr ColorMaterial(const std::string& name, engine::Color color,
                          const std::string& shader = "standard");

// A child object with a mesh renderer.
engine::GameObject* AddPart(engine::World& world, engine::GameObject* parent, const std::string& name,
                            MeshPtr mesh, MaterialPtr material, engine::Vec3 position = engine::Vec3(0),
                            engine::Quat rotation = engine::Quat(1, 0, 0, 0));
// A child object without components.
engine::GameObject* AddEmpty(engine::World& world, engine::GameObject* parent, const std::string& name,
                             engine::Vec3 position = engine::Vec3(0),
                             engine::Quat rotation = engine::Quat(1, 0, 0, 0));

}  // namespace models
