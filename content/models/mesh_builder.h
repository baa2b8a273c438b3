#pragma once
// Builds low-poly meshes from boxes, cylinders, quads and extruded outlines. Every face is wound
// clockwise as seen from its front (our frame is left-handed), with flat normals.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render_data.h"

namespace models {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

// A rectangle of texture space: u0, v0 (top-left, v grows downwards in the image) to u1, v1.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name = {}) : name_(std::move(name)) {}

    // Transform applied to everything added after it (a stack, like a scene hierarchy).
    void Push(const Mat4& m);
    void Pop();
    void Translate(const Vec3& t);
    void Rotate(float degrees, const Vec3& axis);
    void Scale(const Vec3& s);

    // Per-vertex tint for what follows (white: untinted).
    void SetColor(const Color& c) { color_ = c; }
    // Faces added while inverted point the other way (inside walls of a room or a cab).
    void SetInverted(bool inverted) { inverted_ = inverted; }

    // One quad, corners clockwise seen from the front; uv given for p0..p3 as the rect's corners
    // (p0 top-left, p1 top-right, p2 bottom-right, p3 bottom-left of the rect).
    void Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, UvRect uv = {});
    // A quad (corners in order around it) turned so that it faces `outward` (local space).
    void QuadFacing(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& outward,
                    UvRect uv = {});
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
                  Vec2 uc = {0, 1});
    // An axis-aligned box between two corners; every face maps `uv` (or its own rect).
    void Box(const Vec3& min, const Vec3& max, UvRect uv = {});
    struct BoxFaces {
        UvRect front, back, left, right, top, bottom;
    };
    void Box(const Vec3& min, const Vec3& max, const BoxFaces& faces, bool skipBottom = false);
    // Cylinder along the local x axis (wheels) or y axis (poles, trunks); `caps` maps each end disc.
    void CylinderX(const Vec3& centre, float radius, float length, int segments, UvRect side = {},
                   UvRect cap = {}, bool caps = true);
    void CylinderY(const Vec3& base, float radius, float height, int segments, UvRect side = {},
                   bool caps = true, float topRadius = -1);
    // Cone / pyramid on the y axis (tree crowns, roofs).
    void ConeY(const Vec3& base, float radius, float height, int segments, UvRect uv = {});
    // A low-poly sphere (heads, lamp globes).
    void Sphere(const Vec3& centre, float radius, int rings, int segments, UvRect uv = {});
    // A flat disc facing -z (gauge faces) or +y.
    void DiscZ(const Vec3& centre, float radius, int segments, UvRect uv = {});
    // A closed outline in the x-y plane extruded along z from z0 to z1 (bus body cross-section).
    void ExtrudeZ(const std::vector<Vec2>& outline, float z0, float z1, UvRect sideUv = {}, bool caps = true,
                  UvRect capUv = {});

    std::shared_ptr<engine::Mesh> Build() const;
    std::size_t vertexCount() const { return positions_.size(); }
    bool empty() const { return indices_.empty(); }

  private:
    void Vertex(const Vec3& p, const Vec3& n, Vec2 uv);
    Vec3 P(const Vec3& p) const;
    Vec3 N(const Vec3& n) const;

    std::string name_;
    std::vector<Mat4> stack_;
    Mat4 top_{1.0f};
    Color color_{1};
    bool anyColor_ = false;
    bool inverted_ = false;
    std::vector<Vec3> positions_, normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace models
