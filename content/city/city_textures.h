#pragma once
// Procedural textures of the city: asphalt, pavement tiles, kerb stripes, grass, rails, and the
// facades of the building styles. Pure functions of their name, so every build paints the same
// pixels.

#include <memory>

#include "content/map/map_data.h"
#include "platform/engine/render_data.h"

namespace content::city {

std::shared_ptr<engine::Texture> AsphaltTexture();
std::shared_ptr<engine::Texture> PavementTexture();
std::shared_ptr<engine::Texture> KerbTexture();  // black and white stripes, 1 m each
std::shared_ptr<engine::Texture> GrassTexture();
std::shared_ptr<engine::Texture> GravelTexture();  // shoulders and the rail bed
// One bay (4 m) by one floor (3.2 m) of a facade, repeated over the walls.
std::shared_ptr<engine::Texture> FacadeTexture(map::Style style, int variant);
std::shared_ptr<engine::Texture> RoofTexture(map::Style style);
// A sign plate: a coloured board with a white border and pale stripes where the letters go.
std::shared_ptr<engine::Texture> SignTexture(engine::Color board);

}  // namespace content::city
