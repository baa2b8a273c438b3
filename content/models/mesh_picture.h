#pragma once
// A small picture of a mesh for the interface (the garage's bumper buttons): the mesh seen at a
// three-quarter angle, shaded by one light, filling a square with a clear background.

#include "content/models/bus_model.h"
#include "content/models/textures.h"

namespace models {

struct PictureView {
    float yaw = 35;           // degrees round the vertical axis, from straight ahead of the mesh's front
    float pitch = 25;         // degrees down from level
    bool fromBehind = false;  // look at the mesh's rear (−z) side instead of its front (+z)
    int size = 128;           // texels per side
    engine::Color tint{1};    // times the mesh's vertex colours (white where it has none)
};

TexturePtr MeshPicture(const engine::Mesh& mesh, const PictureView& view);

// The pictures of the garage's bumpers (made once each).
TexturePtr FrontBumperPicture(int index);
TexturePtr RearBumperPicture(int index);

}  // namespace models
