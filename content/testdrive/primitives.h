#pragma once
// Plain shapes and painted textures for the test-drive street: boxes, cylinders, cones and quads
// with flat normals, front faces wound clockwise as seen from outside (our frame is left-handed),
// and a few small procedural textures. Stand-ins until the procedural model library is in.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render_data.h"

namespace content::testdrive {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

struct Uv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class Shapes {
  public:
    // A rectangle facing `normal`, `up` its vertical, half sizes along its right and up.
    void Quad(const Vec3& centre, const Vec3& normal, const Vec3& up, float halfWidth, float halfHeight,
              Uv uv = {});
    // A box between two corners; faces outward (or inward when `inside`); skips the bottom if asked.
    void Box(const Vec3& min, const Vec3& max, Uv uv = {}, bool inside = false, bool bottom = true);
    // Upright cylinder (poles, trunks) and one along x (wheels), with caps.
    void CylinderY(const Vec3& base, float radius, float height, int segments, float topRadius = -1);
    void CylinderX(const Vec3& centre, float radius, float length, int segments);
    void Cone(const Vec3& base, float radius, float height, int segments);
    void SetColor(const Color& c) { color_ = c; }
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;

  private:
    void Triangle(Vec3 a, Vec3 b, Vec3 c, const Vec3& n, Vec2 ua, Vec2 ub, Vec2 uc);
    void Vertex(const Vec3& p, const Vec3& n, Vec2 uv);
    std::vector<Vec3> positions_, normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
    Color color_{1};
};

std::shared_ptr<engine::Material> MakeMaterial(const std::string& name, std::shared_ptr<engine::Texture> tex,
                                               Color color = Color(1),
                                               const std::string& shader = "standard");

// Painted textures.
std::shared_ptr<engine::Texture> AsphaltTexture();  // two lanes with a dashed centre line, across u
std::shared_ptr<engine::Texture> PavingTexture();
std::shared_ptr<engine::Texture> GrassTexture();
std::shared_ptr<engine::Texture> FacadeTexture(Color wall, Color window);  // a storey with two windows

}  // namespace content::testdrive
