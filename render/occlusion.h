#pragma once
// Hidden-object culling for a camera's view: a coarse depth buffer of the large opaque surfaces in
// view, and the test whether a box lies wholly behind them. Both sides err towards drawing: a cell
// takes a depth only where one polygon covers it whole, the farthest depth that polygon reaches in
// it, and a box counts as hidden only when every cell under its screen rectangle is covered nearer
// than the box's nearest point (with a margin for the depth buffer's precision). So culling what
// the buffer hides changes no pixel of the picture.

#include <vector>

#include "platform/engine/render_data.h"

namespace render {

// A planar convex polygon of a mesh (a triangle, or two triangles that make a quad), in the
// mesh's own space.
struct OccluderPolygon {
    engine::Vec3 p[4];
    engine::Vec3 normal{0};  // cross(p[1] - p[0], p[2] - p[0])
    int count = 0;
};

class OcclusionBuffer {
  public:
    static constexpr int kWidth = 256, kHeight = 144;

    // Empties the buffer for a view; `nearPlane` is the camera's near clip distance.
    void Begin(const engine::Mat4& viewProj, float nearPlane);
    // Adds a mesh's polygons drawn with `model` (seen from `eye`). One-sided polygons (back faces
    // culled, as drawn) count only where they face the camera.
    void AddPolygons(const std::vector<OccluderPolygon>& polygons, const engine::Mat4& model,
                     const engine::Vec3& eye, bool twoSided);
    // True when the box `lo`..`hi` in the space of `model` is wholly behind what was added.
    bool BoxHidden(const engine::Vec3& lo, const engine::Vec3& hi, const engine::Mat4& model) const;
    // How many cells some polygon covers (for tests and statistics).
    int CoveredCells() const;

  private:
    void AddClipPolygon(const OccluderPolygon& poly, const engine::Mat4& mvp, bool twoSided);
    engine::Mat4 viewProj_{1.0f};
    float near_ = 0.3f;
    // Per cell: 1 / the farthest view depth of the nearest covering polygon; 0 when uncovered.
    float inverseDepth_[kWidth * kHeight] = {};
};

// Splits a mesh's triangles into planar convex polygons (pairs that form a flat convex quad are
// joined, so the diagonal between them leaves no gap in the coverage). Meshes of many triangles
// (ground, markings) are not used as occluders and get none.
inline constexpr std::size_t kMaxOccluderTriangles = 512;
// Fills `out` (keeping its storage, so a mesh re-uploaded every frame allocates nothing).
void OccluderPolygonsOf(const engine::Mesh& mesh, std::vector<OccluderPolygon>& out);
inline std::vector<OccluderPolygon> OccluderPolygonsOf(const engine::Mesh& mesh) {
    std::vector<OccluderPolygon> out;
    OccluderPolygonsOf(mesh, out);
    return out;
}

}  // namespace render
