#pragma once
// Appends flat ribbons, quads, discs and boxes to a mesh. Every triangle is wound so that its front
// (clockwise, seen from outside, in our left-handed frame) faces the normal it is given.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render_data.h"

namespace content::city {

using engine::Vec2;
using engine::Vec3;

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name);

    // A triangle / quad (corners in order round the edge) facing `normal`.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Vec2 ua, Vec2 ub, Vec2 uc);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud);
    // A horizontal ribbon between two lines of map points (x, z) at height y, facing up; the texture
    // repeats every `uvMetres` along and across.
    void Ribbon(const std::vector<Vec2>& left, const std::vector<Vec2>& right, float y, float uvMetres);
    // A vertical wall along a line of map points, from y0 to y1, facing `outwards` (+1: the left of
    // the line's direction, -1: the right).
    void Wall(const std::vector<Vec2>& line, float y0, float y1, float outwards, float uvMetres);
    // A flat disc facing up.
    void Disc(Vec2 centre, float radius, float y, int segments, float uvMetres);
    // An axis-aligned box (all six faces), uv per face 0..1.
    void Box(Vec3 min, Vec3 max);

    bool empty() const { return mesh_->positions.empty(); }
    // Bounds and the finished mesh; the builder is empty afterwards.
    std::shared_ptr<engine::Mesh> Finish();

  private:
    std::shared_ptr<engine::Mesh> mesh_;
};

// A map point (x east, z north) at height y.
inline Vec3 At(Vec2 p, float y = 0) {
    return {p.x, y, p.y};
}

}  // namespace content::city
