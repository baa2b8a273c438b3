#pragma once
// Builds low-poly meshes from boxes, cylinders, quads and extruded outlines. Every face is wound
// clockwise as seen from its front (our frame is left-handed), with flat normals.

#include <initializer_list>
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

    // Faces with a given normal and a uv per corner, sharing their corners (flat ground, walls and
    // blocks of the city): the winding is chosen so that the front faces `normal`.
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, Vec2 ua, Vec2 ub, Vec2 uc);
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal, Vec2 ua,
              Vec2 ub, Vec2 uc, Vec2 ud);
    // Shapes on the map plane, whose points are (x east, z north): a horizontal ribbon between two
    // lines at height y facing up; a vertical wall along a line from y0 to y1 facing `outwards` (+1:
    // the left of the line's direction, -1: the right); a flat disc facing up. The texture repeats
    // every `uvMetres`.
    void Ribbon(const std::vector<Vec2>& left, const std::vector<Vec2>& right, float y, float uvMetres);
    void Wall(const std::vector<Vec2>& line, float y0, float y1, float outwards, float uvMetres);
    void DiscUp(Vec2 centre, float radius, float y, int segments, float uvMetres);
    // An axis-aligned box of six shared-corner faces, each mapped 0..1 (a block scaled to size).
    void BlockBox(const Vec3& min, const Vec3& max);

    std::shared_ptr<engine::Mesh> Build() const;
    // The mesh built so far; the builder starts empty again (same name).
    std::shared_ptr<engine::Mesh> Finish();
    std::size_t vertexCount() const { return positions_.size(); }
    bool empty() const { return indices_.empty(); }

  private:
    void Vertex(const Vec3& p, const Vec3& n, Vec2 uv);
    Vec3 P(const Vec3& p) const;
    Vec3 N(const Vec3& n) const;
    void Corners(std::initializer_list<Vec3> ps, const Vec3& normal, std::initializer_list<Vec2> uvs);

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

// A map point (x east, z north) at height y.
inline Vec3 At(Vec2 p, float y = 0) {
    return {p.x, y, p.y};
}

}  // namespace models
