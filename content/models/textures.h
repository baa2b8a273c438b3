#pragma once
// Procedural textures: bus liveries, the rim atlas, lamp lenses, dashboard faces, building facades,
// ground surfaces and people's clothing. Each is made once and shared (same index, same texture).
//
// Texture coordinates: u from the left, v from the TOP of the image (row 0).

#include <memory>
#include <string>

#include "platform/engine/render_data.h"

namespace models {

using TexturePtr = std::shared_ptr<engine::Texture>;

// Livery layout (512 x 512): rows 0..200 the left side (u 0 = front .. 1 = rear), 200..400 the
// right side (u 0 = rear .. 1 = front), so both read unmirrored from outside; 400..470 the front
// (u 0..0.5) and back (u 0.5..1),
// 470..512 the roof (u 0..0.5) and the window glass tint (u 0.5..1).
inline constexpr int kLiveryCount = 10;
TexturePtr LiveryTexture(int index);  // index taken modulo kLiveryCount
const char* LiveryName(int index);

// Rims: a 4 x 4 atlas of wheel faces; rim i sits in cell (i % 4, i / 4), so its offset is
// (0.25 * (i % 4), 0.25 * (i / 4)) and a wheel face maps 0..0.25 in u and v.
inline constexpr int kRimCount = 10;
TexturePtr RimAtlas();
engine::Vec2 RimOffset(int index);
// The rim's own picture (its atlas cell, 128 x 128) for the garage's buttons.
TexturePtr RimSprite(int index);

// Lamp lenses: four columns (headlight, tail light, reverse light, marker). The top part
// (v 0..0.44) shows them unlit, the part from v 0.56 lit; offset (0, 0.56) switches a lens on.
inline constexpr engine::Vec2 kLampLitOffset{0, 0.56f};
TexturePtr LampTexture();

// Dashboard: speedometer (u 0..0.25), rev counter (0.25..0.5), fuel gauge (0.5..0.75) and the
// gear letters D, N, R, P stacked in u 0.75..1 (each a quarter of the height).
TexturePtr DashboardTexture();
inline constexpr float kSpeedometerMax = 120;  // km/h at the end of the scale
inline constexpr float kRevCounterMax = 4000;  // rpm at the end of the scale

// Building facades, one floor of a style per texture row band; see buildings.cpp for the layout.
enum class BuildingStyle { Shophouse, Office, House, Market, Mosque };
TexturePtr FacadeTexture(BuildingStyle style, int variant);
inline constexpr int kFacadeVariants = 4;

// A soft round glow (white, alpha falling off to the edge) for light flares.
TexturePtr GlowTexture();

// Surfaces.
TexturePtr GrassTexture();
TexturePtr ConcreteTexture();
TexturePtr RoofTileTexture();
TexturePtr FoliageTexture();
TexturePtr BarkTexture();
TexturePtr SeatFabricTexture();
// Flat tree pictures for far or low-quality trees: a 2 x 2 atlas (round, palm, cemara, bush in
// reading order), transparent around each tree; a cell spans 0.5 in u and v.
TexturePtr TreeSpriteAtlas();
// Railway ballast with one sleeper across it; repeats along u.
TexturePtr SleeperTexture();
// A sign board with block capitals (white on the given colour), e.g. "HALTE", "TOL".
TexturePtr SignTexture(const std::string& text, engine::Color board, engine::Color ink = engine::Color(1));

// Skin tones and clothing colours for people.
engine::Color SkinTone(int index);
engine::Color ClothingColor(int index);
inline constexpr int kSkinTones = 5;
inline constexpr int kClothingColors = 12;

}  // namespace models
