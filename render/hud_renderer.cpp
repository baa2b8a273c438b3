/*
 * Draws the whole interface as one list of triangles. Init builds the shader program, the font and
 * the vertex layout, and must succeed before Render. Render walks the canvases, and DrawImage,
 * DrawText and DrawSlider append to verts_ in paint order; the list then goes to the GPU in a
 * single draw call. That works because sprites and glyphs sit in two textures bound together, with
 * a mode in each vertex to tell them apart. The depth test is off, so later triangles cover
 * earlier ones.
 */
#include "render/hud_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/log.h"
#include "render/font_lookup.h"
#include "render/shaders.h"

namespace render {

namespace {

// Slot 0 holds the text's own colour, which leaves seven slots for nested colour tags.
constexpr int kMaxColorDepth = 8;
// Values of the vertex's mode attribute for glyphs; Radial writes 0 for sprites.
constexpr float kTextMode = 1, kBoldMode = 2;

// One markup tag of the rich-text subset at `i`: <b>, </b>, <color=#rrggbb[aa]> or <color=name>,
// </color>. Anything else is plain text.
struct Tag {
    enum Kind { None, Bold, EndBold, Color, EndColor } kind = None;
    engine::Color color{1};
    // Bytes from the opening to the closing bracket, both included; 0 when kind is None.
    std::size_t length = 0;
};

// Accepts a listed name, matched exactly in lower case, or a hash with six or eight hex digits. On
// failure out is left as it was.
bool NamedColor(std::string_view v, engine::Color& out) {
    struct Named {
        std::string_view n;
        engine::Color c;
    };
    static const Named named[] = {{"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
                                  {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
                                  {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
                                  {"orange", {1, 0.65f, 0, 1}}, {"lime", {0, 1, 0, 1}},
                                  {"cyan", {0, 1, 1, 1}}};
    for (const Named& n : named)
        if (v == n.n) return out = n.c, true;
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    const auto hex = [&](std::size_t i) {
        char buf[3] = {v[i], v[i + 1], 0};
        char* end = nullptr;
        const long x = std::strtol(buf, &end, 16);
        // Both digits must have been consumed: "80" gives 128 / 255, about 0.5, while "0g" stops
        // after one digit and gives -1, which rejects the colour.
        return end == buf + 2 ? static_cast<float>(x) / 255.0f : -1.0f;
    };
    const float r = hex(1), g = hex(3), b = hex(5), a = v.size() == 9 ? hex(7) : 1.0f;
    if (r < 0 || g < 0 || b < 0 || a < 0) return false;
    out = engine::Color(r, g, b, a);
    return true;
}

// Reads the tag that starts at i, which must be inside the string. Line breaking and drawing both
// call it, so they agree on which bytes are markup and which are shown.
Tag ReadTag(std::string_view s, std::size_t i) {
    Tag t;
    if (s[i] != '<') return t;
    const std::size_t close = s.find('>', i);
    if (close == std::string_view::npos) return t;
    std::string_view body = s.substr(i + 1, close - i - 1);
    t.length = close - i + 1;
    if (body == "b") {
        t.kind = Tag::Bold;
    } else if (body == "/b") {
        t.kind = Tag::EndBold;
    } else if (body == "/color") {
        t.kind = Tag::EndColor;
    } else if (body.starts_with("color=")) {
        std::string_view v = body.substr(6);
        // The value may stand in double quotes; they are taken off as a pair.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // With an unreadable colour the kind stays None, so the tag is shown as ordinary text.
        if (NamedColor(v, t.color)) t.kind = Tag::Color;
    }
    if (t.kind == Tag::None) t.length = 0;
    return t;
}

bool IsWide(std::uint32_t cp) {
    return cp >= 0x2E80;
}  // CJK and beyond: a line may break anywhere

}  // namespace

HudRenderer::~HudRenderer() {
    if (!gl::Loaded()) return;
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
}

// A given fontPath is the sole candidate and its failure fails Init. Without one, the face found
// through fontconfig is tried first, then the default font if that is a different file.
bool HudRenderer::Init(std::string* error, const std::string& fontPath) {
    if (!program_.Build(dialect_, shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    if (!fontPath.empty()) {
        if (!font_.Load(fontPath, error)) return false;
    } else {
        const FontFace face = FindInterfaceFont();
        if (!font_.Load(face.path, error, face.index) &&
            (face.path == FontAtlas::kDefaultFont || !font_.Load(FontAtlas::kDefaultFont, error)))
            return false;
    }
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    // The layout is recorded in vao_ together with vbo_: position, texture coordinate, colour and
    // mode as attributes 0 to 3. Render can later replace the buffer's storage without setting
    // them again.
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(Vertex, mode)));
    gl::BindVertexArray(0);
    // Room for 24576 vertices, or 4096 quads of six, before the list has to grow.
    verts_.reserve(24 * 1024);
    lines_.reserve(64);
    return true;
}

// Appends two triangles that share the diagonal from bottom left to top right. Screen y grows
// upwards while v grows down the picture, so v0 belongs to the top edge.
void HudRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                       const engine::Color& c, float mode) {
    // Empty, inverted and fully transparent quads are dropped, so callers may pass cells that have
    // shrunk to nothing.
    if (x1 <= x0 || y1 <= y0 || c.w <= 0) return;
    const Vertex bl{x0, y0, u0, v1, c.x, c.y, c.z, c.w, mode}, br{x1, y0, u1, v1, c.x, c.y, c.z, c.w, mode};
    const Vertex tl{x0, y1, u0, v0, c.x, c.y, c.z, c.w, mode}, tr{x1, y1, u1, v0, c.x, c.y, c.z, c.w, mode};
    verts_.push_back(bl);
    verts_.push_back(br);
    verts_.push_back(tr);
    verts_.push_back(bl);
    verts_.push_back(tr);
    verts_.push_back(tl);
    ++stats_.quads;
}

// Cuts rectangle and sprite into nine cells: corners keep their size, edges stretch along one axis
// and the middle along both.
void HudRenderer::Sliced(const engine::Rect& r, const Sprite& s, float scale, const engine::Color& c) {
    // Borders keep their size (in interface units), shrinking only when the rectangle is too small.
    const float texel = (s.u1 - s.u0) / static_cast<float>(s.size);
    // The border as a share of the sprite's texture range: border 8 of size 32 is a quarter of it.
    const float bu = s.border * texel, bv = s.border * (s.v1 - s.v0) / static_cast<float>(s.size);
    // Half the rectangle is the limit, so opposite borders cannot overlap. Border 16 at scale 2
    // wants 32, but in a rectangle 40 high it gets 20, and the middle row vanishes.
    const float b = std::min({s.border * scale, r.width * 0.5f, r.height * 0.5f});
    const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
    const float ys[4] = {r.y + r.height, r.y + r.height - b, r.y + b, r.y};  // top to bottom
    const float us[4] = {s.u0, s.u0 + bu, s.u1 - bu, s.u1};
    const float vs[4] = {s.v0, s.v0 + bv, s.v1 - bv, s.v1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Quad(xs[col], ys[row + 1], xs[col + 1], ys[row], us[col], vs[row], us[col + 1], vs[row + 1], c);
}

void HudRenderer::Radial(const engine::Rect& r, const Sprite& s, float amount, const engine::Color& c) {
    // A fan from the centre, starting at the bottom and turning clockwise, in 48 steps for a full turn.
    constexpr int kSteps = 48;
    // A quarter turn takes 12 steps; an amount of 0.01 gives 0.48, rounded up to 1.
    const int steps = std::max(1, static_cast<int>(std::ceil(amount * kSteps)));
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    const float cu = (s.u0 + s.u1) * 0.5f, cv = (s.v0 + s.v1) * 0.5f;
    const auto at = [&](float t, float& x, float& y, float& u, float& v) {
        const float a = t * 6.2831853f;
        // Direction from the centre (square, so that the fan covers the whole rectangle).
        float dx = -std::sin(a), dy = -std::cos(a);
        // Dividing by the larger part moves the point from the circle to the square's edge:
        // (-0.71, -0.71) becomes (-1, -1), a corner. In a full turn the corners fall on steps 6,
        // 18, 30 and 42.
        const float m = std::max(std::fabs(dx), std::fabs(dy));
        dx /= m, dy /= m;
        x = cx + dx * r.width * 0.5f;
        y = cy + dy * r.height * 0.5f;
        u = cu + dx * (s.u1 - s.u0) * 0.5f;
        v = cv - dy * (s.v1 - s.v0) * 0.5f;
    };
    for (int i = 0; i < steps; ++i) {
        const float t0 = amount * static_cast<float>(i) / static_cast<float>(steps);
        const float t1 = amount * static_cast<float>(i + 1) / static_cast<float>(steps);
        Vertex a{cx, cy, cu, cv, c.x, c.y, c.z, c.w, 0}, b = a, d = a;
        at(t0, b.x, b.y, b.u, b.v);
        at(t1, d.x, d.y, d.u, d.v);
        // Centre, later point, earlier point: the same winding as Quad, since the fan itself turns
        // clockwise.
        verts_.push_back(a);
        verts_.push_back(d);
        verts_.push_back(b);
    }
    // The whole fan counts as one quad in the statistics.
    ++stats_.quads;
}

// Picks one of four ways to draw: partly filled, radial, nine cells for a sprite with a border, or
// a plain quad. The fill type is tested first, so a filled image with a border is not sliced.
void HudRenderer::DrawImage(const engine::Image& img, const engine::WidgetNode& n) {
    engine::Color c = img.color;
    c.w *= n.alpha;
    if (c.w <= 0.001f) return;
    ++stats_.images;
    const Sprite* found = sprites_.Find(img.sprite);
    // A sprite name that is not found draws as a plain rectangle in the image's colour.
    const Sprite& s = found ? *found : sprites_.white();
    const engine::Rect& r = n.rect;
    if (img.type == engine::Image::Type::Filled) {
        const float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        switch (img.fillMethod) {
            case engine::Image::FillMethod::Horizontal:
                // Rectangle and texture range are cut by the same share, so the picture is
                // uncovered, not squeezed: at 0.25 a width of 200 shows the left quarter in 50
                // pixels.
                Quad(r.x, r.y, r.x + r.width * f, r.y + r.height, s.u0, s.v0, s.u0 + (s.u1 - s.u0) * f, s.v1,
                     c);
                return;
            case engine::Image::FillMethod::Vertical:
                // Fills from the bottom; the lower end of the picture is v1, so the visible range
                // is measured back from there.
                Quad(r.x, r.y, r.x + r.width, r.y + r.height * f, s.u0, s.v1 - (s.v1 - s.v0) * f, s.u1, s.v1,
                     c);
                return;
            case engine::Image::FillMethod::Radial360:
                Radial(r, s, f, c);
                return;
        }
    }
    if (s.border > 0) {
        Sliced(r, s, n.scale, c);
        return;
    }
    // Mirroring swaps the texture ends and leaves the rectangle alone, because Quad drops one with
    // inverted corners.
    const float u0 = n.flipX ? s.u1 : s.u0, u1 = n.flipX ? s.u0 : s.u1;
    const float v0 = n.flipY ? s.v1 : s.v0, v1 = n.flipY ? s.v0 : s.v1;
    Quad(r.x, r.y, r.x + r.width, r.y + r.height, u0, v0, u1, v1, c);
}

// One child with an image is enough to skip this drawing. The track, the filled part and the
// handle are added in that order, so the handle lies on top.
void HudRenderer::DrawSlider(const engine::Slider& sl, const engine::WidgetNode& n) {
    // Sliders built without pictures of their own get a track and a handle.
    for (const engine::GameObject* child : sl.go().children())
        if (child->ComponentOfKind<engine::Image>()) return;
    const engine::Rect& r = n.rect;
    const float range = sl.maxValue - sl.minValue;
    // The value's place in the range: 30 between 20 and 40 gives 0.5. Equal limits give 0 and
    // avoid a division by zero.
    const float t = range != 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0.0f;
    const Sprite* round = sprites_.Find("rounded");
    // A quarter of the height but at least 4 pixels: height 40 gives 10, height 12 gives 4.
    const float th = std::max(4.0f, r.height * 0.25f), cy = r.y + r.height * 0.5f;
    const engine::Rect track{r.x, cy - th * 0.5f, r.width, th};
    Sliced(track, *round, n.scale * 0.15f, engine::Color(0.1f, 0.12f, 0.18f, 0.8f * n.alpha));
    const engine::Rect fill{r.x, cy - th * 0.5f, r.width * t, th};
    if (fill.width > 1) Sliced(fill, *round, n.scale * 0.15f, engine::Color(0.98f, 0.68f, 0.14f, n.alpha));
    const Sprite* circle = sprites_.Find("circle");
    // The handle is as wide as the slider is high and centred on the end of the fill, so at either
    // limit half of it reaches past the track.
    const float hs = r.height * 0.5f, hx = r.x + r.width * t;
    Quad(hx - hs, cy - hs, hx + hs, cy + hs, circle->u0, circle->v0, circle->u1, circle->v1,
         engine::Color(1, 1, 1, n.alpha));
}

// Fills lines_ with byte ranges of s and their widths, which DrawText uses for alignment. Tags
// stay inside the ranges but add no width. At least one line results, and a newline at the end
// adds an empty one.
void HudRenderer::BreakLines(std::string_view s, bool rich, float px, float maxWidth) {
    lines_.clear();
    const float k = px / static_cast<float>(FontAtlas::kBaseSize);
    std::size_t lineStart = 0, lastBreak = std::string_view::npos;
    float width = 0, widthAtBreak = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            const Tag t = ReadTag(s, i);
            if (t.kind != Tag::None) {
                i += t.length;
                continue;
            }
        }
        if (s[i] == '\n') {
            // The newline itself belongs to neither line.
            lines_.push_back({lineStart, i, width});
            lineStart = ++i;
            width = 0;
            lastBreak = std::string_view::npos;
            continue;
        }
        const std::size_t at = i;
        const std::uint32_t cp = FontAtlas::NextCodepoint(s, i);
        const float adv = font_.Get(cp).advance * k;
        if (cp == ' ') {
            // Remembers the space and the width before it, so a line broken here is aligned
            // without its trailing space. A space does not start a new line itself, even past the
            // limit.
            lastBreak = at;
            widthAtBreak = width;
        } else if (width + adv > maxWidth && width > 0) {
            // A space at the very start of the line does not count, since breaking there would
            // leave an empty line.
            if (lastBreak != std::string_view::npos && lastBreak > lineStart) {
                // Back to the last space: the word moves to the next line.
                lines_.push_back({lineStart, lastBreak, widthAtBreak});
                lineStart = lastBreak + 1;
                // Reading resumes after the space, so the moved word is measured again for its new
                // line. In "ab cd" with an overflow at d, the line is bytes 0 to 2 and the next
                // starts at c.
                i = lineStart;
                width = 0;
                lastBreak = std::string_view::npos;
                continue;
            }
            if (IsWide(cp) || lastBreak == std::string_view::npos) {
                // With no space to return to, the line ends before this character, which then
                // opens the next one. The test for width > 0 above keeps a character wider than
                // the limit from producing empty lines without end.
                lines_.push_back({lineStart, at, width});
                lineStart = at;
                width = 0;
                lastBreak = std::string_view::npos;
            }
        }
        if (IsWide(cp)) {
            // Forgets spaces before a wide character, so a later overflow breaks near the edge and
            // not far back at that space.
            lastBreak = std::string_view::npos;
        }
        width += adv;
    }
    lines_.push_back({lineStart, s.size(), width});
}

// Breaks the text into lines, centres the block vertically and adds a quad per visible glyph.
// Advances are scaled just as in BreakLines, so the pen covers the widths measured there.
void HudRenderer::DrawText(const engine::Text& t, const engine::WidgetNode& n) {
    if (t.text.empty()) return;
    engine::Color base = t.color;
    base.w *= n.alpha;
    if (base.w <= 0.001f) return;
    ++stats_.texts;
    const std::string_view s = t.text;
    const float px = static_cast<float>(t.fontSize) * n.scale;
    const float k = px / static_cast<float>(FontAtlas::kBaseSize);
    const engine::Rect& r = n.rect;
    // The wrapping width is at least one font size, so a rectangle with little or no width still
    // gets usable lines.
    BreakLines(s, t.richText, px, std::max(r.width, px));
    const float lh = font_.lineHeight() * k;
    const float atlas = static_cast<float>(font_.atlasSize());
    // Half the block above the centre, less the ascent, is the first baseline. For y 100, height
    // 60, two lines of 20 and ascent 15 that is 130 + 20 - 15 = 135, and the second is 115.
    float baseline =
        r.y + r.height * 0.5f + lh * static_cast<float>(lines_.size()) * 0.5f - font_.ascent() * k;
    // Markup state carries across lines.
    engine::Color colors[kMaxColorDepth];
    // Bold is a counter, so nested bold tags need as many closing ones; bold set on the text
    // itself counts as one.
    int depth = 0, bold = t.bold ? 1 : 0;
    colors[0] = base;
    for (const Line& line : lines_) {
        float pen = r.x;
        if (t.alignment == engine::Text::Align::Center) pen = r.x + (r.width - line.width) * 0.5f;
        if (t.alignment == engine::Text::Align::Right) pen = r.x + r.width - line.width;
        std::size_t i = line.begin;
        while (i < line.end) {
            if (t.richText && s[i] == '<') {
                const Tag tag = ReadTag(s, i);
                if (tag.kind != Tag::None) {
                    if (tag.kind == Tag::Bold) ++bold;
                    if (tag.kind == Tag::EndBold && bold > 0) --bold;
                    if (tag.kind == Tag::Color && depth + 1 < kMaxColorDepth) {
                        colors[++depth] = tag.color;
                        // The group's alpha applies to tag colours too; the text's own alpha does
                        // not.
                        colors[depth].w *= n.alpha;
                    }
                    if (tag.kind == Tag::EndColor && depth > 0) --depth;
                    i += tag.length;
                    continue;
                }
            }
            const Glyph& g = font_.Get(FontAtlas::NextCodepoint(s, i));
            // Glyphs without a picture, such as a space, just move the pen.
            if (g.w > 0) {
                // The glyph's yoff is measured downwards and is usually negative, so subtracting
                // it puts the top above the baseline.
                const float x0 = pen + g.xoff * k, top = baseline - g.yoff * k;
                Quad(x0, top - static_cast<float>(g.h) * k, x0 + static_cast<float>(g.w) * k, top,
                     static_cast<float>(g.x) / atlas, static_cast<float>(g.y) / atlas,
                     static_cast<float>(g.x + g.w) / atlas, static_cast<float>(g.y + g.h) / atlas,
                     colors[depth], bold > 0 ? kBoldMode : kTextMode);
            }
            pen += g.advance * k;
        }
        baseline -= lh;
    }
}

// Rebuilds the vertex list from nothing on each call; the buffers, glyphs and sprites are what
// carries over between frames.
void HudRenderer::Render(const engine::World& world, int width, int height) {
    stats_ = HudStats{};
    verts_.clear();
    // New interface pictures (rare: a scene's garage) go into the atlas before anything is drawn.
    const auto& pictures = const_cast<engine::World&>(world).renderSettings().pictures;
    if (pictures.size() > picturesSeen_) {
        // Noted before the pictures are added, so a full atlas warns once per growth of the list
        // and not on each frame.
        picturesSeen_ = pictures.size();
        if (!sprites_.AddPictures(pictures))
            engine::log::Warn("hud: the sprite atlas is full; pictures left out");
    }
    walker_.Walk(world, width, height, [&](const engine::WidgetNode& n) {
        for (const auto& c : n.object->components()) {
            if (!c->enabled()) continue;
            switch (c->kind()) {
                case engine::ComponentKind::Image:
                    DrawImage(static_cast<const engine::Image&>(*c), n);
                    break;
                case engine::ComponentKind::Text:
                    DrawText(static_cast<const engine::Text&>(*c), n);
                    break;
                case engine::ComponentKind::Slider:
                    DrawSlider(static_cast<const engine::Slider&>(*c), n);
                    break;
                default:
                    break;
            }
        }
    });
    // With nothing to draw, the GL state is left untouched.
    if (verts_.empty()) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Enable(GL_BLEND);
    // This blend mode expects colours already multiplied by their alpha.
    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    gl::Uniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    gl::Uniform1i(program_.Uniform("uSprites"), 0);
    gl::Uniform1i(program_.Uniform("uFont"), 1);
    // The outline's field value on the shader's 0 to 1 scale: 160 / 255, about 0.63.
    gl::Uniform1f(program_.Uniform("uEdge"), static_cast<float>(FontAtlas::kOnEdge) / 255.0f);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, sprites_.Texture());
    gl::ActiveTexture(GL_TEXTURE1);
    // Texture() may bind and upload, so unit 1 has to be active by now. It is called after the
    // walk so that glyphs first met in this frame are included.
    gl::BindTexture(GL_TEXTURE_2D, font_.Texture());
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = verts_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // Doubling keeps reallocations rare: with 100000 bytes held and 120000 needed, the buffer
        // grows to 200000.
        capacity_ = std::max(bytes, capacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    // Overwrites the front of the buffer; older data may remain behind it, and the draw count
    // below stops short of that.
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts_.data());
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
    stats_.drawCalls = 1;
    gl::BindVertexArray(0);
    gl::ActiveTexture(GL_TEXTURE0);
    // Blending goes off and the depth test back on; face culling and the scissor test stay
    // disabled.
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
}

}  // namespace render
