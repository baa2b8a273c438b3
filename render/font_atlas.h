#pragma once
// Glyphs of the interface font as signed distance fields in one texture: Latin, Indonesian and the
// Chinese texts all come from one TrueType face (wqy-microhei by default). Glyphs are rasterised the
// first time they are asked for, so a screen that shows the same texts allocates nothing after its
// first frame. The texture is uploaded lazily (Texture()).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/gl.h"

namespace render {

struct Glyph {
    // Atlas rectangle (texels), quad offsets and advance in pixels at the atlas's base size.
    int x = 0, y = 0, w = 0, h = 0;
    float xoff = 0, yoff = 0;  // from the pen position on the baseline (y down)
    float advance = 0;
    bool valid = false;
};

class FontAtlas {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr int kBaseSize = 36;  // pixel height the fields are made at
    static constexpr int kPadding = 5;    // texels of distance around each glyph
    static constexpr int kOnEdge = 160;   // field value on the outline (0..255)

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads a font file (face `index` of a .ttc); false with a reason when it cannot be used.
    bool Load(const std::string& path, std::string* error, int index = 0);
    bool loaded() const { return !file_.empty(); }

    // The glyph of a code point (the replacement box for one the font lacks).
    const Glyph& Get(std::uint32_t codepoint);
    // Line metrics at the base size.
    float ascent() const { return ascent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    int atlasSize() const { return kAtlasSize; }
    // Width of a UTF-8 string (no markup) at `pixelSize`.
    float Measure(std::string_view utf8, float pixelSize);

    // The GL texture with every glyph made so far (uploads what changed). Needs a current context.
    GLuint Texture();
    std::size_t glyphCount() const { return glyphs_.size(); }

    // Decodes one UTF-8 code point at `i` and advances it; invalid bytes read as U+FFFD.
    static std::uint32_t NextCodepoint(std::string_view s, std::size_t& i);

  private:
    static constexpr int kAtlasSize = 1024;
    bool Pack(int w, int h, int& x, int& y);

    std::vector<unsigned char> file_;
    void* info_ = nullptr;  // stbtt_fontinfo
    float scale_ = 1, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    bool dirty_ = true;
    GLuint texture_ = 0;
};

}  // namespace render
