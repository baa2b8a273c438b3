#include "render/occlusion.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using engine::Vec3;
using engine::Vec4;

// Clip-space polygons: a quad clipped by the near and far planes has at most six corners.
constexpr int kMaxCorners = 8;

// The cell index of a coordinate, for coordinates far off the buffer too.
int Cell(double v, int size) {
    return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(size)));
}

Vec4 Transform(const engine::Mat4& m, const Vec3& p) {
    return m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
}

// Keeps the part of `in` where dot(plane, v) >= 0.
int ClipBy(const Vec4* in, int n, const Vec4& plane, Vec4* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vec4& a = in[i];
        const Vec4& b = in[(i + 1) % n];
        const float da = glm::dot(plane, a), db = glm::dot(plane, b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = a + (b - a) * (da / (da - db));
    }
    return m;
}

// The view depth, beyond which a surface at depth `z` surely loses the depth test to one at `z`:
// a thousandth of the distance, and eight steps of a 24-bit depth buffer there.
float DepthMargin(float z, float nearPlane) {
    return 1e-3f * z + 8.0f * z * z / (nearPlane * 16777216.0f);
}

// Joins triangle `a` (unit normal `unit`) with triangle `next` when they share an edge, wind the
// same way and make a flat convex quad.
template <class Corners>
bool JoinQuad(const Vec3 (&a)[3], const Vec3& unit, std::size_t next, const Corners& corners,
              OccluderPolygon& poly) {
    Vec3 b[3];
    corners(next, b);
    for (int e = 0; e < 3; ++e) {
        const Vec3& p = a[e];
        const Vec3& q = a[(e + 1) % 3];
        for (int k = 0; k < 3; ++k) {
            // The neighbour runs the shared edge the other way, q -> p.
            if (b[k] != q || b[(k + 1) % 3] != p) continue;
            const Vec3 quad[4] = {p, b[(k + 2) % 3], q, a[(e + 2) % 3]};
            const float size = std::max(glm::length(q - p), 1e-6f);
            if (std::fabs(glm::dot(quad[1] - p, unit)) > 1e-4f * size) return false;  // not flat
            for (int v = 0; v < 4; ++v) {
                const Vec3 turn =
                    glm::cross(quad[(v + 1) % 4] - quad[v], quad[(v + 2) % 4] - quad[(v + 1) % 4]);
                if (!(glm::dot(turn, unit) > 0)) return false;  // not convex
            }
            std::copy(quad, quad + 4, poly.p);
            poly.count = 4;
            return true;
        }
    }
    return false;
}

}  // namespace

void OcclusionBuffer::Begin(const engine::Mat4& viewProj, float nearPlane) {
    viewProj_ = viewProj;
    near_ = std::max(nearPlane, 1e-4f);
    std::fill(std::begin(inverseDepth_), std::end(inverseDepth_), 0.0f);
}

void OcclusionBuffer::AddPolygons(const std::vector<OccluderPolygon>& polygons, const engine::Mat4& model,
                                  const Vec3& eye, bool twoSided) {
    const engine::Mat4 mvp = viewProj_ * model;
    // Front faces wind clockwise on screen, which in this left-handed frame means their normal
    // points at the eye; in the mesh's space that sign flips with a mirroring model.
    const Vec3 localEye = Vec3(glm::inverse(model) * Vec4(eye, 1));
    const float mirror = glm::determinant(glm::mat3(model)) < 0 ? -1.0f : 1.0f;
    for (const OccluderPolygon& p : polygons) {
        if (!twoSided && mirror * glm::dot(p.normal, localEye - p.p[0]) <= 0) continue;
        AddClipPolygon(p, mvp, twoSided);
    }
}

void OcclusionBuffer::AddClipPolygon(const OccluderPolygon& poly, const engine::Mat4& mvp, bool twoSided) {
    if (poly.count < 3) return;
    Vec4 a[kMaxCorners], b[kMaxCorners];
    for (int i = 0; i < poly.count; ++i) a[i] = Transform(mvp, poly.p[i]);
    // Only what lies between the near and far planes is drawn, so only that hides anything.
    int n = ClipBy(a, poly.count, Vec4(0, 0, 1, 1), b);
    if (n < 3) return;
    n = ClipBy(b, n, Vec4(0, 0, -1, 1), a);
    if (n < 3) return;
    // Cell coordinates (y up, as in the window) and the inverse depth, which is affine in them.
    double x[kMaxCorners], y[kMaxCorners], iw[kMaxCorners];
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int i = 0; i < n; ++i) {
        const double w = std::max(a[i].w, 1e-6f);
        x[i] = (a[i].x / w * 0.5 + 0.5) * kWidth;
        y[i] = (a[i].y / w * 0.5 + 0.5) * kHeight;
        iw[i] = 1.0 / w;
        minX = std::min(minX, x[i]), maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]), maxY = std::max(maxY, y[i]);
    }
    // Narrower than a cell, or off the buffer: it covers no cell whole.
    if (maxX - minX < 1 || maxY - minY < 1 || maxX < 0 || maxY < 0 || minX > kWidth || minY > kHeight) return;
    // Newell's normal of the points (x, y, iw): its z is twice the signed area (counter-clockwise
    // positive); front faces wind clockwise on screen.
    double nx = 0, ny = 0, nz = 0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        nx += (y[i] - y[j]) * (iw[i] + iw[j]);
        ny += (iw[i] - iw[j]) * (x[i] + x[j]);
        nz += (x[i] - x[j]) * (y[i] + y[j]);
    }
    if (std::fabs(nz) < 1e-6) return;  // edge on
    if (!twoSided && nz > 0) return;   // a back face: culled when drawn
    const double gx = -nx / nz, gy = -ny / nz;
    const double cellSlack = 0.5 * (std::fabs(gx) + std::fabs(gy));
    // Edges as A x + B y + C >= 0 inside.
    const double s = nz > 0 ? 1.0 : -1.0;
    double ea[kMaxCorners], eb[kMaxCorners], ec[kMaxCorners];
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        ea[i] = -s * (y[j] - y[i]);
        eb[i] = s * (x[j] - x[i]);
        ec[i] = -(ea[i] * x[i] + eb[i] * y[i]);
        // A cell lies wholly inside an edge when its centre clears the edge by this much.
        ec[i] -= 0.5 * (std::fabs(ea[i]) + std::fabs(eb[i]));
    }
    const int x0 = std::max(0, Cell(std::floor(minX), kWidth));
    const int x1 = std::min(kWidth - 1, Cell(std::ceil(maxX), kWidth) - 1);
    const int y0 = std::max(0, Cell(std::floor(minY), kHeight));
    const int y1 = std::min(kHeight - 1, Cell(std::ceil(maxY), kHeight) - 1);
    for (int cy = y0; cy <= y1; ++cy) {
        const double py = cy + 0.5;
        // The run of cells in this row that every edge keeps (the polygon is convex).
        int from = x0, to = x1;
        for (int i = 0; i < n && from <= to; ++i) {
            const double c = eb[i] * py + ec[i];  // the edge is ea * px + c >= 0 on this row
            if (ea[i] != 0) {
                // The edge crosses the row at cell centre `at`, clamped to the buffer.
                const double at = -c / ea[i] - 0.5;
                if (ea[i] > 0)
                    from = std::max(from, Cell(std::ceil(at), kWidth));
                else
                    to = std::min(to, Cell(std::floor(at), kWidth));
            } else if (c < 0) {
                to = from - 1;
            }
        }
        float* row = &inverseDepth_[cy * kWidth];
        // The farthest point of the polygon in each cell (the smallest inverse depth).
        const float first =
            static_cast<float>(iw[0] + gx * (from + 0.5 - x[0]) + gy * (py - y[0]) - cellSlack);
        const float step = static_cast<float>(gx);
        for (int k = 0; k <= to - from; ++k)
            row[from + k] = std::max(row[from + k], first + step * static_cast<float>(k));
    }
}

bool OcclusionBuffer::BoxHidden(const Vec3& lo, const Vec3& hi, const engine::Mat4& model) const {
    const engine::Mat4 mvp = viewProj_ * model;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, nearest = 1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vec4 p = Transform(mvp, c);
        if (p.w <= 0 || p.z < -p.w) return false;  // reaches the near plane: not judged
        const float sx = (p.x / p.w * 0.5f + 0.5f) * kWidth, sy = (p.y / p.w * 0.5f + 0.5f) * kHeight;
        minX = std::min(minX, sx), maxX = std::max(maxX, sx);
        minY = std::min(minY, sy), maxY = std::max(maxY, sy);
        nearest = std::min(nearest, p.w);
    }
    const int x0 = std::max(0, Cell(std::floor(minX), kWidth));
    const int x1 = std::min(kWidth - 1, Cell(std::floor(maxX), kWidth));
    const int y0 = std::max(0, Cell(std::floor(minY), kHeight));
    const int y1 = std::min(kHeight - 1, Cell(std::floor(maxY), kHeight));
    if (x0 > x1 || y0 > y1) return false;  // off the view: the frustum test's business
    for (int cy = y0; cy <= y1; ++cy) {
        const float* row = &inverseDepth_[cy * kWidth];
        for (int cx = x0; cx <= x1; ++cx) {
            if (row[cx] <= 0) return false;
            const float occluder = 1.0f / row[cx];
            if (nearest <= occluder + DepthMargin(occluder, near_)) return false;
        }
    }
    return true;
}

int OcclusionBuffer::CoveredCells() const {
    return static_cast<int>(
        std::count_if(std::begin(inverseDepth_), std::end(inverseDepth_), [](float v) { return v > 0; }));
}

void OccluderPolygonsOf(const engine::Mesh& mesh, std::vector<OccluderPolygon>& out) {
    out.clear();
    const std::size_t triangles = mesh.indices.size() / 3;
    if (triangles == 0 || triangles > kMaxOccluderTriangles) return;
    for (const std::uint32_t i : mesh.indices)
        if (i >= mesh.positions.size()) return;
    const auto corners = [&](std::size_t t, Vec3* c) {
        for (std::size_t k = 0; k < 3; ++k) c[k] = mesh.positions[mesh.indices[t * 3 + k]];
    };
    for (std::size_t t = 0; t < triangles; ++t) {
        Vec3 a[3];
        corners(t, a);
        const Vec3 normal = glm::cross(a[1] - a[0], a[2] - a[0]);
        const float area2 = glm::length(normal);
        if (!(area2 > 0)) continue;
        OccluderPolygon poly;
        poly.count = 3;
        poly.normal = normal;
        std::copy(a, a + 3, poly.p);
        if (t + 1 < triangles && JoinQuad(a, normal / area2, t + 1, corners, poly)) ++t;
        out.push_back(poly);
    }
}

}  // namespace render
