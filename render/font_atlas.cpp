// The one translation unit with stb_truetype's implementation.
#define STB_TRUETYPE_IMPLEMENTATION
#include "render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace render {

namespace {
stbtt_fontinfo* Info(void* p) {
    return static_cast<stbtt_fontinfo*>(p);
}
}  // namespace

FontAtlas::~FontAtlas() {
    delete Info(info_);
    // Without loaded entry points the delete function's pointer may be null, so the texture name
    // is just dropped.
    if (texture_ && gl::Loaded()) gl::DeleteTextures(1, &texture_);
}

// What can fail runs on local data first, so a failed load leaves the previous font and its glyphs
// in use. After that the members are replaced and the atlas starts empty.
bool FontAtlas::Load(const std::string& path, std::string* error, int index) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font " + path;
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Negative when the file has no face with this index.
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), index);
    auto* info = new stbtt_fontinfo;
    if (offset < 0 || !stbtt_InitFont(info, data.data(), offset)) {
        delete info;
        if (error) *error = "not a TrueType font: " + path;
        return false;
    }
    delete Info(info_);
    file_ = std::move(data);
    info->data = file_.data();  // the vector's buffer moved with it; keep the pointer right
    info_ = info;
    // Converts font units to pixels at kBaseSize; the metrics below and the glyph advances are
    // stored already scaled.
    scale_ = stbtt_ScaleForPixelHeight(info, static_cast<float>(kBaseSize));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale_;
    descent_ = static_cast<float>(desc) * scale_;
    lineGap_ = static_cast<float>(gap) * scale_;
    glyphs_.clear();
    glyphs_.reserve(512);
    pixels_.assign(static_cast<std::size_t>(kAtlasSize * kAtlasSize), 0);
    // Packing starts at texel 1, which leaves an empty border so linear filtering does not mix in
    // a neighbour.
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    dirty_ = true;
    // The printable ASCII range up front: most labels need nothing else.
    for (std::uint32_t c = 32; c < 127; ++c) Get(c);
    return true;
}

// Fills the atlas in shelves, left to right, with one free texel after each glyph. With shelfX_ at
// 990 a glyph 40 wide gives 990 + 40 + 1 = 1031 > 1024, so it opens a new shelf below the tallest
// glyph of the current one. Space is not reclaimed until Load resets the shelves.
bool FontAtlas::Pack(int w, int h, int& x, int& y) {
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// The result is cached even when there is no picture (a space) or no room left, so the work is not
// repeated; such a glyph has w 0 and still moves the pen. The reference survives later insertions
// but not Load, which clears the map.
const Glyph& FontAtlas::Get(std::uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    if (info_) {
        stbtt_fontinfo* info = Info(info_);
        const int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale_;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The field changes by 160 / 5 = 32 per texel, so it falls from 160 on the outline to 0
        // exactly where the padding ends.
        unsigned char* sdf = stbtt_GetGlyphSDF(info, scale_, index, kPadding, kOnEdge,
                                               static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
        int x = 0, y = 0;
        if (sdf && w > 0 && h > 0 && Pack(w, h, x, y)) {
            for (int row = 0; row < h; ++row)
                std::copy_n(sdf + row * w, w, &pixels_[static_cast<std::size_t>((y + row) * kAtlasSize + x)]);
            g.x = x, g.y = y, g.w = w, g.h = h;
            g.xoff = static_cast<float>(xoff);
            g.yoff = static_cast<float>(yoff);
            dirty_ = true;
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        g.valid = true;
    }
    return glyphs_.emplace(cp, g).first->second;
}

// Adds advances at the base size and scales once: a sum of 72 at pixelSize 18 gives 72 * 18 / 36 =
// 36.
float FontAtlas::Measure(std::string_view s, float pixelSize) {
    float w = 0;
    for (std::size_t i = 0; i < s.size();) w += Get(NextCodepoint(s, i)).advance;
    return w * pixelSize / static_cast<float>(kBaseSize);
}

GLuint FontAtlas::Texture() {
    if (!texture_) {
        gl::GenTextures(1, &texture_);
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirty_ = true;
    }
    if (dirty_) {
        gl::BindTexture(GL_TEXTURE_2D, texture_);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Before a font is loaded there are no pixels, so zeros are uploaded instead of reading
        // from an empty vector.
        if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(kAtlasSize * kAtlasSize), 0);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                       pixels_.data());
        dirty_ = false;
    }
    return texture_;
}

// Needs i < s.size(). The lead byte gives the number of following bytes, and each of those adds
// six bits: E4 B8 AD starts as 4, becomes 0x138, then 0x4E2D.
std::uint32_t FontAtlas::NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
    } else {
        // Moving on by one byte keeps the callers' loops advancing.
        ++i;
        return 0xFFFD;
    }
    // The sequence is cut off by the end of the string; the rest is consumed as one replacement
    // character.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = b(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            // Stops on the byte that broke the sequence, so it is decoded afresh as a possible
            // lead byte.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace render
