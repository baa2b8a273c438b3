/*
 * Draws a mesh into a square RGBA texture on the CPU, seen without perspective. MeshPicture
 * measures each position along the view's axes, fits the result to the square, fills the triangles
 * through a depth buffer at a multiple of the final size, and averages that down to texels. The
 * two bumper functions pick the mesh, the side and the tint, and reach MeshPicture through
 * CachedTexture, under a name that carries the index.
 */
#include "content/models/mesh_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/models/texture_cache.h"

namespace models {

namespace {

constexpr int kSupersample = 2;   // drawn at twice the size, then averaged: smooth edges
constexpr float kMargin = 0.08f;  // of the picture's side, clear round the mesh

}  // namespace

TexturePtr MeshPicture(const engine::Mesh& mesh, const PictureView& view) {
    auto t = std::make_shared<engine::Texture>();
    t->name = mesh.name + " picture";
    t->width = t->height = std::max(view.size, 1);
    t->repeat = false;
    t->rgba.assign(static_cast<std::size_t>(t->width * t->height) * 4, 0);
    t->version = 1;
    // With nothing to draw, the texture still comes back at its full size and wholly clear, not
    // null.
    if (mesh.positions.empty() || mesh.indices.size() < 3) return t;

    // The view's axes: `f` into the picture, `r` to its right, `u` up.
    const float yaw = glm::radians(view.yaw), pitch = glm::radians(view.pitch);
    // Turning x and z over together swings the view half round the vertical axis and keeps the
    // pitch downward. At the default 35 and 25 degrees f is about (0.52, -0.42, -0.74), so it runs
    // towards -z and meets the front.
    const float away = view.fromBehind ? 1.0f : -1.0f;
    const engine::Vec3 f = glm::normalize(engine::Vec3{
        -std::sin(yaw) * std::cos(pitch) * away, -std::sin(pitch), std::cos(yaw) * std::cos(pitch) * away});
    engine::Vec3 r = glm::normalize(glm::cross(engine::Vec3{0, 1, 0}, f));
    engine::Vec3 u = glm::cross(f, r);
    if (u.y < 0) u = -u;
    // Built from the view's own axes, above and to the left of the viewer, so the light keeps its
    // place in the picture whatever the yaw.
    const engine::Vec3 light = glm::normalize(-f + u * 0.8f + r * -0.5f);

    std::vector<engine::Vec3> p(mesh.positions.size());  // x right, y up, z depth (smaller nearer)
    engine::Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const engine::Vec3& q = mesh.positions[i];
        p[i] = {glm::dot(q, r), glm::dot(q, u), glm::dot(q, f)};
        lo = glm::min(lo, engine::Vec2{p[i]}), hi = glm::max(hi, engine::Vec2{p[i]});
    }
    const int n = t->width * kSupersample;
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    // One scale for both axes keeps the proportions. At size 128, n is 256 and the longer extent
    // gets 256 * 0.84 = 215 pixels; the floor under span prevents a division by zero when all
    // points land on one spot.
    const float scale = static_cast<float>(n) * (1 - 2 * kMargin) / std::max(span, 1e-4f);
    const engine::Vec2 centre = (lo + hi) * 0.5f;
    auto toImage = [&](const engine::Vec3& q) {
        return engine::Vec3{(q.x - centre.x) * scale + static_cast<float>(n) * 0.5f,
                            (centre.y - q.y) * scale + static_cast<float>(n) * 0.5f, q.z};
    };

    std::vector<float> depth(static_cast<std::size_t>(n * n), std::numeric_limits<float>::max());
    std::vector<engine::Color> colour(static_cast<std::size_t>(n * n), engine::Color{0});
    for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const std::uint32_t ia = mesh.indices[k], ib = mesh.indices[k + 1], ic = mesh.indices[k + 2];
        if (ia >= p.size() || ib >= p.size() || ic >= p.size()) continue;
        const engine::Vec3 a = toImage(p[ia]), b = toImage(p[ib]), c = toImage(p[ic]);
        // Twice the signed area. The weights below divide by it, so its sign cancels and both
        // windings fill, while triangles seen edge-on are skipped before they divide by nearly
        // zero.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-6f) continue;
        // Either side faces the light the same: the shade does not depend on the winding.
        const engine::Vec3 world = glm::normalize(
            glm::cross(mesh.positions[ib] - mesh.positions[ia], mesh.positions[ic] - mesh.positions[ia]));
        const float shade = 0.35f + 0.65f * std::fabs(glm::dot(world, light));
        engine::Color base = view.tint;
        // Vertex colours count only when there is one per position; the first corner's colour then
        // fills the whole triangle.
        if (mesh.colors.size() == mesh.positions.size()) base *= mesh.colors[ia];
        const engine::Color lit{glm::min(engine::Vec3{base} * shade, engine::Vec3{1}), 1};
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Without perspective, depth changes evenly across a triangle, so the weights can
                // mix it directly. On equal depth the triangle drawn first stays.
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                const std::size_t at = static_cast<std::size_t>(y * n + x);
                if (z >= depth[at]) continue;
                depth[at] = z;
                colour[at] = lit;
            }
    }
    // Averaged down, with premultiplied colour so the clear edge does not darken.
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            engine::Color sum{0};
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const engine::Color& c =
                        colour[static_cast<std::size_t>((y * kSupersample + sy) * n + x * kSupersample + sx)];
                    sum += engine::Color{engine::Vec3{c} * c.w, c.w};
                }
            sum /= static_cast<float>(kSupersample * kSupersample);
            // Dividing by the alpha undoes the premultiplying. With one opaque red sample of four,
            // the average is (0.25, 0, 0, 0.25), which gives full red at alpha 64 instead of a
            // dark red.
            const engine::Vec3 rgb = sum.w > 0 ? engine::Vec3{sum} / sum.w : engine::Vec3{0};
            std::uint8_t* o = &t->rgba[static_cast<std::size_t>((y * t->width + x) * 4)];
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb[k], 0.0f, 1.0f) * 255));
            o[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.w, 0.0f, 1.0f) * 255));
        }
    return t;
}

namespace {

// The bumpers' own grey (as on the bus), lit a little brighter to read on the dark buttons.
const engine::Color kBumperTint{0.8f, 0.82f, 0.86f, 1};

}  // namespace

// The index is clamped before it goes into the name, so a value below 0 shares picture 0 rather
// than getting a name of its own.
TexturePtr FrontBumperPicture(int index) {
    index = std::clamp(index, 0, kBumperCount - 1);
    return CachedTexture("front bumper picture " + std::to_string(index), [index] {
        PictureView v;
        v.tint = kBumperTint;
        return MeshPicture(*FrontBumperMesh(index), v);
    });
}

TexturePtr RearBumperPicture(int index) {
    index = std::clamp(index, 0, kBumperCount - 1);
    return CachedTexture("rear bumper picture " + std::to_string(index), [index] {
        PictureView v;
        v.fromBehind = true;
        v.tint = kBumperTint;
        return MeshPicture(*RearBumperMesh(index), v);
    });
}

}  // namespace models
