#pragma once
// The interface's pictures, painted at start-up into one texture: button faces and symbols for every
// HUD control ("hud_horn", "hud_lights", ...), panels and frames that stretch by their borders, and a
// few plain shapes ("circle", "rounded"). A name it does not know draws as a plain colour rectangle.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render_data.h"
#include "render/gl.h"

namespace render {

struct Sprite {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture rectangle (v down)
    float border = 0;                      // texels kept unstretched at each edge (0: stretch all)
    int size = 0;                          // texels per side of the cell
};

class SpriteAtlas {
  public:
    static constexpr int kCell = 64;
    static constexpr int kColumns = 12;
    static constexpr int kSize = kCell * kColumns;  // 768 x 768

    SpriteAtlas();
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Copies the pictures it does not hold yet into free cells (scaled to a cell) under their names;
    // false when the atlas is full and some were left out.
    bool AddPictures(
        const std::map<std::string, std::shared_ptr<const engine::Texture>, std::less<>>& pictures);
    std::size_t pictureCount() const { return pictures_; }

    // Null for an unknown (or empty) name.
    const Sprite* Find(std::string_view name) const;
    // The texel in the middle of the always-white cell (plain colour quads sample it).
    const Sprite& white() const { return white_; }
    std::size_t count() const { return sprites_.size(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Uploads on first use; needs a current GL context.
    GLuint Texture();

  private:
    friend class SpritePainter;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::vector<std::uint8_t> pixels_;  // RGBA, kSize x kSize
    Sprite white_;
    GLuint texture_ = 0;
    int freeCell_ = 0;          // the first cell no painting uses
    std::size_t pictures_ = 0;  // pictures copied in
    bool stale_ = false;        // pixels changed since the upload
};

}  // namespace render
