/*
 * Builds simple meshes and small procedural textures in code. The solids break down into Triangle
 * calls, the box by way of Quad, and Triangle appends to parallel position, normal, uv and colour
 * arrays plus an index list. Those arrays grow with each call, so several shapes can be joined
 * before Build copies them into a mesh. The textures are filled pixel by pixel from a seeded noise
 * function, so they come out the same on each run.
 */
#include "content/testdrive/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace content::testdrive {

namespace {

constexpr float kTau = 6.2831853f;

// Deterministic texture noise in 0..1.
float Noise(int x, int y, int seed) {
    // Unsigned arithmetic is needed here: the products overflow, and only unsigned overflow is
    // defined to wrap.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits divided by 65535 give a value from 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

std::shared_ptr<engine::Texture> NewTexture(const std::string& name, int w, int h) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
    return t;
}

// There is no bounds check, so x and y must lie inside the texture. Rows follow one another with
// four bytes a pixel: in a 32-wide texture, pixel (3, 2) starts at byte (2 * 32 + 3) * 4 = 268.
// Channels are clamped, then cut down to a whole number, so 0.5 becomes 127.
void Put(engine::Texture& t, int x, int y, Color c) {
    std::uint8_t* p = &t.rgba[static_cast<std::size_t>((y * t.width + x) * 4)];
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f);
}

}  // namespace

// The four arrays must stay the same length, since one index addresses them all. The vertex takes
// the colour that is current at this moment.
void Shapes::Vertex(const Vec3& p, const Vec3& n, Vec2 uv) {
    positions_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(uv);
    colors_.push_back(color_);
}

// Callers may pass the corners in either order, as the winding is corrected from the normal.
// Vertices aren't shared between triangles, so neighbouring faces keep their own normals and uvs.
void Shapes::Triangle(Vec3 a, Vec3 b, Vec3 c, const Vec3& n, Vec2 ua, Vec2 ub, Vec2 uc) {
    // Clockwise seen from the front: cross(b − a, c − a) points along the normal in our frame.
    if (glm::dot(glm::cross(b - a, c - a), n) < 0) {
        std::swap(b, c);
        // The uvs have to move with their corners, or the texture would be mirrored on the
        // triangles that get turned.
        std::swap(ub, uc);
    }
    const auto base = static_cast<std::uint32_t>(positions_.size());
    Vertex(a, n, ua);
    Vertex(b, n, ub);
    Vertex(c, n, uc);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// c is the centre, and hw and hh are half sizes. up must not be parallel to n, or the cross
// product is zero and can't be normalised. For n = +z and up = +y the viewer's right comes out as
// -x. v0 belongs to the upper edge and v1 to the lower.
void Shapes::Quad(const Vec3& c, const Vec3& n, const Vec3& up, float hw, float hh, Uv uv) {
    const Vec3 r = glm::normalize(glm::cross(n, up)) * hw;  // the viewer's right, facing the quad
    const Vec3 u = glm::normalize(up) * hh;
    const Vec3 tl = c - r + u, tr = c + r + u, br = c + r - u, bl = c - r - u;
    Triangle(tl, tr, br, n, {uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1});
    Triangle(tl, br, bl, n, {uv.u0, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1});
}

void Shapes::Box(const Vec3& lo, const Vec3& hi, Uv uv, bool inside, bool bottom) {
    const Vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    // Turning the normals inward is enough to make a room seen from within, because Triangle picks
    // the winding from the normal.
    const float s = inside ? -1.0f : 1.0f;
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    Quad(c + Z * h.z, Z * s, Y, h.x, h.y, uv);
    Quad(c - Z * h.z, -Z * s, Y, h.x, h.y, uv);
    Quad(c + X * h.x, X * s, Y, h.z, h.y, uv);
    Quad(c - X * h.x, -X * s, Y, h.z, h.y, uv);
    // Top and bottom take z as their up direction, since y would be parallel to their normal.
    Quad(c + Y * h.y, Y * s, Z, h.x, h.z, uv);
    if (bottom) Quad(c - Y * h.y, -Y * s, Z, h.x, h.z, uv);
}

// A negative topRadius means a straight cylinder. The wall normals stay horizontal even when it
// tapers, and the underside is left open. n must be at least 3: with 2 the directions d0 and d1
// are opposite and their sum gives no usable normal.
void Shapes::CylinderY(const Vec3& base, float radius, float height, int n, float topRadius) {
    const float rt = topRadius < 0 ? radius : topRadius;
    for (int i = 0; i < n; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(n);
        const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        // One flat normal per side, halfway between its edges: with n = 4 the first side spans 0
        // to 90 degrees and faces 45.
        const Vec3 nm = glm::normalize(d0 + d1);
        const Vec3 b0 = base + d0 * radius, b1 = base + d1 * radius;
        const Vec3 t0 = base + d0 * rt + Vec3(0, height, 0), t1 = base + d1 * rt + Vec3(0, height, 0);
        const float u0 = static_cast<float>(i) / static_cast<float>(n),
                    u1 = static_cast<float>(i + 1) / static_cast<float>(n);
        Triangle(t0, t1, b1, nm, {u0, 0}, {u1, 0}, {u1, 1});
        Triangle(t0, b1, b0, nm, {u0, 0}, {u1, 1}, {u0, 1});
        Triangle(base + Vec3(0, height, 0), t1, t0, {0, 1, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
    }
}

// Unlike CylinderY, this one is centred on c and closed at both ends; it needs the same minimum of
// 3 sides.
void Shapes::CylinderX(const Vec3& c, float radius, float length, int n) {
    const Vec3 half{length * 0.5f, 0, 0};
    for (int i = 0; i < n; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(n);
        const Vec3 d0{0, std::cos(a0), std::sin(a0)}, d1{0, std::cos(a1), std::sin(a1)};
        const Vec3 nm = glm::normalize(d0 + d1);
        const Vec3 p0 = c + d0 * radius, p1 = c + d1 * radius;
        const float v0 = static_cast<float>(i) / static_cast<float>(n),
                    v1 = static_cast<float>(i + 1) / static_cast<float>(n);
        Triangle(p0 - half, p1 - half, p1 + half, nm, {0, v0}, {0, v1}, {1, v1});
        Triangle(p0 - half, p1 + half, p0 + half, nm, {0, v0}, {1, v1}, {1, v0});
        // Caps: the hub texture's middle at the centre, the rim at the edge.
        const Vec2 h0{0.5f + 0.5f * d0.y, 0.5f + 0.5f * d0.z}, h1{0.5f + 0.5f * d1.y, 0.5f + 0.5f * d1.z};
        Triangle(c + half, p0 + half, p1 + half, {1, 0, 0}, {0.5f, 0.5f}, h0, h1);
        Triangle(c - half, p1 - half, p0 - half, {-1, 0, 0}, {0.5f, 0.5f}, h1, h0);
    }
}

void Shapes::Cone(const Vec3& base, float radius, float height, int n) {
    const Vec3 tip = base + Vec3(0, height, 0);
    for (int i = 0; i < n; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(n);
        const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const Vec3 mid = glm::normalize(d0 + d1);
        // The wall's normal leans upward by the slope: with radius 3 and height 4 it is 4 parts
        // outward and 3 up, which is 0.8 and 0.6 after normalising.
        const Vec3 nm = glm::normalize(mid * height + Vec3(0, radius, 0));
        Triangle(tip, base + d1 * radius, base + d0 * radius, nm, {0.5f, 0}, {1, 1}, {0, 1});
        Triangle(base, base + d0 * radius, base + d1 * radius, {0, -1, 0}, {0.5f, 0.5f}, {0.5f, 0.5f},
                 {0.5f, 0.5f});
    }
}

// Copies the arrays and leaves the builder unchanged, so it can be called again after more shapes
// are added.
std::shared_ptr<engine::Mesh> Shapes::Build(const std::string& name) const {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    m->positions = positions_;
    m->normals = normals_;
    m->uvs = uvs_;
    // Colours are stored only if at least one vertex isn't plain white, and then for all vertices,
    // to keep the arrays equally long.
    const bool tinted =
        std::any_of(colors_.begin(), colors_.end(), [](const Color& c) { return c != Color(1); });
    if (tinted) m->colors = colors_;
    m->indices = indices_;
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, std::shared_ptr<engine::Texture> tex,
                                               Color color, const std::string& shader) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->mainTexture = std::move(tex);
    m->color = color;
    m->shader = shader;
    return m;
}

std::shared_ptr<engine::Texture> AsphaltTexture() {
    auto t = NewTexture("asphalt", 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float g = 0.27f + 0.06f * Noise(x, y, 1);
            Color c{g, g, g * 1.04f, 1};
            // Each 32-row period has 18 rows of dash and 14 of gap, so the 64 rows hold two dashes
            // and repeat without a seam.
            if ((x == 31 || x == 32) && (y % 32) < 18) c = Color(0.92f, 0.92f, 0.86f, 1);  // centre dashes
            if (x <= 1 || x >= 62) c = Color(0.9f, 0.9f, 0.9f, 1);                         // edge lines
            Put(*t, x, y, c);
        }
    return t;
}

std::shared_ptr<engine::Texture> PavingTexture() {
    auto t = NewTexture("paving", 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Joints on rows and columns 0 and 16 make four slabs that tile cleanly. Halving the
            // noise coordinates gives grains of 2 by 2 pixels.
            const bool joint = x % 16 == 0 || y % 16 == 0;
            const float g = joint ? 0.45f : 0.68f + 0.06f * Noise(x / 2, y / 2, 3);
            Put(*t, x, y, Color(g, g * 0.97f, g * 0.92f, 1));
        }
    return t;
}

std::shared_ptr<engine::Texture> GrassTexture() {
    auto t = NewTexture("grass", 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float n = Noise(x, y, 7);
            // One noise value drives red and green together, so pixels differ mainly in
            // brightness.
            Put(*t, x, y, Color(0.22f + 0.08f * n, 0.42f + 0.12f * n, 0.16f, 1));
        }
    return t;
}

std::shared_ptr<engine::Texture> FacadeTexture(Color wall, Color window) {
    auto t = NewTexture("facade", 32, 32);
    t->filter = true;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool win = y >= 8 && y < 22 && ((x >= 4 && x < 13) || (x >= 19 && x < 28));
            // The frame reaches one pixel beyond the window on each side. The window is painted
            // after it, so just that border stays visible.
            const bool frame = y >= 7 && y < 23 && ((x >= 3 && x < 14) || (x >= 18 && x < 29));
            Color c = wall * (0.92f + 0.08f * Noise(x, y, 11));
            if (frame) c = Color(0.9f, 0.9f, 0.88f, 1);
            if (win) c = window * (y < 12 ? 1.15f : 1.0f);
            // The multiplications above scale alpha as well, so it is set back to opaque here.
            c.w = 1;
            Put(*t, x, y, c);
        }
    return t;
}

}  // namespace content::testdrive
