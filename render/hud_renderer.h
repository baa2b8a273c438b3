#pragma once
// Draws the interface widgets over the 3D view: images (plain, stretched by their borders, filled
// horizontally, vertically or round), text labels with the rich-text subset (colour, bold) wrapped
// in their rectangles, sliders; canvases in sorting order with their groups' opacity. Everything
// goes out in one draw call per frame (sprites and glyphs are in two atlases bound together).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/widget_layout.h"
#include "platform/engine/widgets.h"
#include "platform/engine/world.h"
#include "render/font_atlas.h"
#include "render/shader.h"
#include "render/sprite_atlas.h"

namespace render {

struct HudStats {
    int drawCalls = 0;
    int quads = 0;
    int images = 0;
    int texts = 0;
};

class HudRenderer {
  public:
    explicit HudRenderer(Dialect dialect) : dialect_(dialect) {}
    ~HudRenderer();
    HudRenderer(const HudRenderer&) = delete;
    HudRenderer& operator=(const HudRenderer&) = delete;

    // Builds the program and loads the font (the one fontconfig finds, see font_lookup.h, unless
    // `fontPath` is given).
    bool Init(std::string* error, const std::string& fontPath = {});
    void Render(const engine::World& world, int width, int height);
    const HudStats& stats() const { return stats_; }
    FontAtlas& font() { return font_; }
    SpriteAtlas& sprites() { return sprites_; }
    engine::WidgetWalker& walker() { return walker_; }

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, mode;
    };
    void DrawImage(const engine::Image& img, const engine::WidgetNode& n);
    void DrawSlider(const engine::Slider& s, const engine::WidgetNode& n);
    void DrawText(const engine::Text& t, const engine::WidgetNode& n);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const engine::Color& c, float mode = 0);
    void Sliced(const engine::Rect& r, const Sprite& s, float scale, const engine::Color& c);
    void Radial(const engine::Rect& r, const Sprite& s, float amount, const engine::Color& c);
    // Lays out one label into lines (start offsets and widths) fitting `maxWidth`.
    void BreakLines(std::string_view text, bool rich, float px, float maxWidth);

    Dialect dialect_;
    Program program_;
    FontAtlas font_;
    SpriteAtlas sprites_;
    std::size_t picturesSeen_ = 0;  // of the world's interface pictures, at the last frame
    engine::WidgetWalker walker_;
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> verts_;
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines_;
    HudStats stats_;
};

}  // namespace render
