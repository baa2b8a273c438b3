/*
 * Collects positions, normals, uvs and indices in one shared mesh that the shape methods append
 * to. Ribbon, Wall and Box break their shape into quads, Disc into triangles; those two primitives
 * place the vertices and choose the winding, so the other shapes only need to list corners round
 * the edge. Finish hands the mesh over and starts a fresh one under the same name.
 */
#include "content/city/mesh_builder.h"

#include <cmath>

namespace content::city {

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<engine::Mesh>()) {
    mesh_->name = std::move(name);
}

// The corners may come in either order: a cross product pointing against the normal swaps the last
// two indices. Only its sign counts there, but the normal is stored as given, so pass a unit
// vector.
void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Vec2 ua, Vec2 ub, Vec2 uc) {
    auto& m = *mesh_;
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const bool flip = glm::dot(glm::cross(b - a, c - a), normal) < 0;
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {normal, normal, normal});
    m.uvs.insert(m.uvs.end(), {ua, ub, uc});
    if (flip)
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
    else
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    auto& m = *mesh_;
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // Corners a, b and c decide the winding for both halves, so they must not lie on one line, and
    // d must lie in their plane.
    const bool flip = glm::dot(glm::cross(b - a, c - a), normal) < 0;
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
    m.uvs.insert(m.uvs.end(), {ua, ub, uc, ud});
    if (flip)
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Ribbon(const std::vector<Vec2>& left, const std::vector<Vec2>& right, float y,
                         float uvMetres) {
    const std::size_t n = std::min(left.size(), right.size());
    float along = 0;
    // Writing i + 1 < n keeps empty input from wrapping below zero. Surplus points of the longer
    // line are ignored.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float width0 = glm::distance(left[i], right[i]) / uvMetres;
        const float width1 = glm::distance(left[i + 1], right[i + 1]) / uvMetres;
        const float step =
            glm::distance((left[i] + right[i]) * 0.5f, (left[i + 1] + right[i + 1]) * 0.5f) / uvMetres;
        // With uvMetres 4, an 8 m wide piece runs u from 0 to 2, and 6 m along its middle adds 1.5
        // to v.
        Quad(At(left[i], y), At(left[i + 1], y), At(right[i + 1], y), At(right[i], y), engine::kUp,
             {0, along}, {0, along + step}, {width1, along + step}, {width0, along});
        along += step;
    }
}

void MeshBuilder::Wall(const std::vector<Vec2>& line, float y0, float y1, float outwards, float uvMetres) {
    float along = 0;
    const float h = (y1 - y0) / uvMetres;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 d = line[i + 1] - line[i];
        const float len = glm::length(d);
        // Repeated points would divide by zero below.
        if (len < 1e-4f) continue;
        // A line heading north, (0, 1), gives (-1, 0), which is west.
        const Vec2 left{-d.y / len, d.x / len};
        const Vec3 normal = At(left * outwards);
        const float step = len / uvMetres;
        Quad(At(line[i], y0), At(line[i], y1), At(line[i + 1], y1), At(line[i + 1], y0), normal, {along, 0},
             {along, h}, {along + step, h}, {along + step, 0});
        along += step;
    }
}

void MeshBuilder::Disc(Vec2 centre, float radius, float y, int segments, float uvMetres) {
    const float step = 6.2831853f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const Vec2 a = centre + radius * Vec2{std::cos(step * i), std::sin(step * i)};
        const Vec2 b = centre + radius * Vec2{std::cos(step * (i + 1)), std::sin(step * (i + 1))};
        // The uvs come from map positions, so discs with equal uvMetres share one continuous
        // pattern.
        Triangle(At(centre, y), At(a, y), At(b, y), engine::kUp, centre / uvMetres, a / uvMetres,
                 b / uvMetres);
    }
}

void MeshBuilder::Box(Vec3 lo, Vec3 hi) {
    // Corners 0 to 3 ring the bottom and 4 to 7 lie above them. With lo above hi on an axis, the
    // normals there would point inwards.
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                       {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const Vec2 u0{0, 0}, u1{1, 0}, u2{1, 1}, u3{0, 1};
    Quad(c[4], c[5], c[6], c[7], engine::kUp, u0, u1, u2, u3);
    Quad(c[0], c[1], c[2], c[3], -engine::kUp, u0, u1, u2, u3);
    Quad(c[0], c[1], c[5], c[4], -engine::kForward, u0, u1, u2, u3);
    Quad(c[2], c[3], c[7], c[6], engine::kForward, u0, u1, u2, u3);
    Quad(c[1], c[2], c[6], c[5], engine::kRight, u0, u1, u2, u3);
    Quad(c[3], c[0], c[4], c[7], -engine::kRight, u0, u1, u2, u3);
}

std::shared_ptr<engine::Mesh> MeshBuilder::Finish() {
    mesh_->RecalculateBounds();
    auto out = std::move(mesh_);
    // The move left mesh_ null, which empty() and the shape methods would dereference.
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = out->name;
    return out;
}

}  // namespace content::city
