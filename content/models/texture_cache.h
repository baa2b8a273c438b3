#pragma once
// The texture cache shared by the painted textures (one texture per key, made on first use and
// dropped by the test reset), and small colour helpers of the painting code.

#include <functional>
#include <numbers>
#include <string>

#include "content/models/textures.h"

namespace models {

TexturePtr CachedTexture(const std::string& key, const std::function<TexturePtr()>& make);

inline constexpr float kTexturePi = std::numbers::pi_v<float>;

inline engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return a + (b - a) * t;
}

}  // namespace models
