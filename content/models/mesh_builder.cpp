/*
 * Collects transformed vertices in parallel arrays, with an index list on top, and copies them
 * into a mesh at the end. The shape functions work in local space and break their surfaces into
 * triangles and quads, which apply the current transform and tint as they are added; later changes
 * of either leave existing vertices alone. There are two kinds of face: those without a given
 * normal take it from their winding and own their vertices, while those with a given normal take
 * their winding from it and share corners.
 */
#include "content/models/mesh_builder.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace models {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
}  // namespace

// The new matrix is multiplied on the right, so it acts on points first, inside the frame set up
// so far. Translate, Rotate and Scale change the top matrix without saving it; Push before them if
// Pop is to undo them.
void MeshBuilder::Push(const Mat4& m) {
    stack_.push_back(top_);
    top_ = top_ * m;
}

void MeshBuilder::Pop() {
    // An extra Pop is ignored and leaves the current transform as it is, including changes made
    // without a Push.
    if (stack_.empty()) return;
    top_ = stack_.back();
    stack_.pop_back();
}

void MeshBuilder::Translate(const Vec3& t) {
    top_ = glm::translate(top_, t);
}
void MeshBuilder::Rotate(float degrees, const Vec3& axis) {
    top_ = glm::rotate(top_, glm::radians(degrees), axis);
}
void MeshBuilder::Scale(const Vec3& s) {
    top_ = glm::scale(top_, s);
}

Vec3 MeshBuilder::P(const Vec3& p) const {
    // With w = 1 the translation applies; the resulting w is dropped, so the transforms must be
    // affine.
    return Vec3(top_ * engine::Vec4(p, 1));
}

Vec3 MeshBuilder::N(const Vec3& n) const {
    // The inverse transpose keeps a normal perpendicular to its face under uneven scaling. With
    // Scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, still at right
    // angles to the edge (1, -1, 0), which became (2, -1, 0).
    const Vec3 t = glm::transpose(glm::inverse(glm::mat3(top_))) * n;
    const float l = glm::length(t);
    return l > 1e-9f ? t / l : Vec3(0, 1, 0);
}

// Takes a position and normal that are already transformed. The four arrays must grow together,
// because one index addresses all of them.
void MeshBuilder::Vertex(const Vec3& p, const Vec3& n, Vec2 uv) {
    positions_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(uv);
    colors_.push_back(color_);
    // Colours are stored even while all are white, since a tint may first appear later in the
    // mesh; the flag tells Build whether to keep them.
    if (color_ != Color(1)) anyColor_ = true;
}

void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua, Vec2 ub, Vec2 uc) {
    const Vec3 pa = P(a), pb = P(b), pc = P(c);
    // The normal is taken after the transform, so it needs no correction for scaling. Its length
    // is twice the triangle's area; triangles with next to none are dropped before any vertex is
    // added, which lets callers pass quads with coinciding corners.
    Vec3 n = glm::cross(pb - pa, pc - pa);
    const float l = glm::length(n);
    if (l < 1e-12f) return;
    n /= l;
    const auto base = static_cast<std::uint32_t>(positions_.size());
    Vertex(pa, n, ua);
    Vertex(pb, n, ub);
    Vertex(pc, n, uc);
    // A mirroring transform flips the winding; keep the face pointing where the caller meant.
    if ((glm::determinant(glm::mat3(top_)) < 0) != inverted_) {
        normals_[base] = normals_[base + 1] = normals_[base + 2] = -n;
        indices_.insert(indices_.end(), {base, base + 2, base + 1});
    } else {
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
    }
}

void MeshBuilder::Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, UvRect uv) {
    const Vec2 t0{uv.u0, uv.v0}, t1{uv.u1, uv.v0}, t2{uv.u1, uv.v1}, t3{uv.u0, uv.v1};
    // The quad is split along p0 to p2, and each half gets its own normal, so a quad that is not
    // flat shows a crease there.
    Triangle(p0, p1, p2, t0, t1, t2);
    Triangle(p0, p2, p3, t0, t2, t3);
}

void MeshBuilder::QuadFacing(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                             const Vec3& outward, UvRect uv) {
    // The cross product points out of the front face, so a negative dot product means the corners
    // run the wrong way round. In that case p0 gets (u1, v1) instead of (u0, v0), so faces with
    // text should list their corners clockwise from the front, as the garage sign does.
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), outward) >= 0)
        Quad(p0, p1, p2, p3, uv);
    else
        Quad(p3, p2, p1, p0, {uv.u1, uv.v0, uv.u0, uv.v1});
}

void MeshBuilder::Box(const Vec3& mn, const Vec3& mx, UvRect uv) {
    Box(mn, mx, BoxFaces{uv, uv, uv, uv, uv, uv});
}

// Each corner of mn must be below that of mx: with one axis swapped the faces would point inwards.
// Side faces start at their top-left corner as seen from outside, so pictures are upright on all
// four.
void MeshBuilder::Box(const Vec3& mn, const Vec3& mx, const BoxFaces& f, bool skipBottom) {
    // Front (+z), seen from outside: its left is +x.
    Quad({mx.x, mx.y, mx.z}, {mn.x, mx.y, mx.z}, {mn.x, mn.y, mx.z}, {mx.x, mn.y, mx.z}, f.front);
    Quad({mn.x, mx.y, mn.z}, {mx.x, mx.y, mn.z}, {mx.x, mn.y, mn.z}, {mn.x, mn.y, mn.z}, f.back);
    Quad({mx.x, mx.y, mn.z}, {mx.x, mx.y, mx.z}, {mx.x, mn.y, mx.z}, {mx.x, mn.y, mn.z}, f.right);
    Quad({mn.x, mx.y, mx.z}, {mn.x, mx.y, mn.z}, {mn.x, mn.y, mn.z}, {mn.x, mn.y, mx.z}, f.left);
    Quad({mn.x, mx.y, mx.z}, {mx.x, mx.y, mx.z}, {mx.x, mx.y, mn.z}, {mn.x, mx.y, mn.z}, f.top);
    if (!skipBottom)
        Quad({mx.x, mn.y, mx.z}, {mn.x, mn.y, mx.z}, {mn.x, mn.y, mn.z}, {mx.x, mn.y, mn.z}, f.bottom);
}

void MeshBuilder::CylinderX(const Vec3& c, float r, float length, int segs, UvRect side, UvRect cap,
                            bool caps) {
    // c is the middle of the axis, not an end, so the cylinder reaches half the length to each
    // side.
    const float x0 = c.x - length * 0.5f, x1 = c.x + length * 0.5f;
    auto ring = [&](int i, float x) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segs);
        return Vec3(x, c.y + r * std::cos(a), c.z + r * std::sin(a));
    };
    const Vec2 cc{(cap.u0 + cap.u1) * 0.5f, (cap.v0 + cap.v1) * 0.5f};
    const Vec2 ch{(cap.u1 - cap.u0) * 0.5f, (cap.v1 - cap.v0) * 0.5f};
    for (int i = 0; i < segs; ++i) {
        const Vec3 a0 = ring(i, x0), a1 = ring(i + 1, x0), b0 = ring(i, x1), b1 = ring(i + 1, x1);
        const float u0 = side.u0 + (side.u1 - side.u0) * static_cast<float>(i) / static_cast<float>(segs);
        const float u1 = side.u0 + (side.u1 - side.u0) * static_cast<float>(i + 1) / static_cast<float>(segs);
        // Outward: the ring advances from +y towards +z; seen from outside that runs right to left.
        Quad(a1, b1, b0, a0, {u1, side.v0, u0, side.v1});
        if (caps) {
            auto capUv = [&](const Vec3& p, float sign) {
                // Offsets from the axis, divided by r, run from -1 to 1 and are scaled to the
                // cap's rect. For a full 0..1 rect the topmost point gets (0.5, 0). The sign swaps
                // left and right between the ends: the point at z = +r gets u = 1 on the +x end
                // and u = 0 on the other, so neither picture is mirrored.
                return Vec2(cc.x + sign * (p.z - c.z) / r * ch.x, cc.y - (p.y - c.y) / r * ch.y);
            };
            Triangle({x1, c.y, c.z}, b0, b1, cc, capUv(b0, 1), capUv(b1, 1));
            Triangle({x0, c.y, c.z}, a1, a0, cc, capUv(a1, -1), capUv(a0, -1));
        }
    }
}

void MeshBuilder::CylinderY(const Vec3& base, float r, float h, int segs, UvRect side, bool caps,
                            float topR) {
    // A negative top radius means a straight cylinder. Zero is allowed and gives a point: the
    // triangles that collapse there are dropped by Triangle.
    if (topR < 0) topR = r;
    auto ring = [&](int i, float y, float rad) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segs);
        return Vec3(base.x + rad * std::cos(a), y, base.z + rad * std::sin(a));
    };
    const float y0 = base.y, y1 = base.y + h;
    for (int i = 0; i < segs; ++i) {
        const Vec3 a0 = ring(i, y0, r), a1 = ring(i + 1, y0, r), b0 = ring(i, y1, topR),
                   b1 = ring(i + 1, y1, topR);
        // The last panel uses i + 1 = segs without wrapping to 0, so u runs on to side.u1. With 4
        // segments over 0..1 it covers 0.75 to 1.
        const float u0 = side.u0 + (side.u1 - side.u0) * static_cast<float>(i) / static_cast<float>(segs);
        const float u1 = side.u0 + (side.u1 - side.u0) * static_cast<float>(i + 1) / static_cast<float>(segs);
        Quad(b1, b0, a0, a1, {u1, side.v0, u0, side.v1});
        if (caps) {
            // Cap corners all use the middle of the side's rect, so a cap shows a single point of
            // the texture.
            const Vec2 m{(side.u0 + side.u1) * 0.5f, (side.v0 + side.v1) * 0.5f};
            Triangle({base.x, y1, base.z}, b1, b0, m, m, m);
            Triangle({base.x, y0, base.z}, a0, a1, m, m, m);
        }
    }
}

// The ring starts on +x, so four segments give a pyramid whose base corners lie on the x and z
// axes.
void MeshBuilder::ConeY(const Vec3& base, float r, float h, int segs, UvRect uv) {
    const Vec3 tip{base.x, base.y + h, base.z};
    for (int i = 0; i < segs; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segs);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segs);
        const Vec3 p0{base.x + r * std::cos(a0), base.y, base.z + r * std::sin(a0)};
        const Vec3 p1{base.x + r * std::cos(a1), base.y, base.z + r * std::sin(a1)};
        const float u0 = uv.u0 + (uv.u1 - uv.u0) * static_cast<float>(i) / static_cast<float>(segs);
        const float u1 = uv.u0 + (uv.u1 - uv.u0) * static_cast<float>(i + 1) / static_cast<float>(segs);
        // The tip has its own u per segment, halfway between the two base corners, so the texture
        // narrows evenly towards it.
        Triangle(tip, p1, p0, {(u0 + u1) * 0.5f, uv.v0}, {u1, uv.v1}, {u0, uv.v1});
        Triangle(base, p0, p1, {u0, uv.v1}, {u0, uv.v1}, {u1, uv.v1});
    }
}

void MeshBuilder::Sphere(const Vec3& c, float r, int rings, int segs, UvRect uv) {
    // Remembers where this sphere's vertices begin, so that the smoothing below leaves earlier
    // shapes alone.
    const std::size_t first = positions_.size();
    auto point = [&](int ring, int seg) {
        const float th = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
        const float ph = kTau * static_cast<float>(seg) / static_cast<float>(segs);
        return c + r * Vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
    };
    auto tex = [&](int ring, int seg) {
        return Vec2(uv.u0 + (uv.u1 - uv.u0) * static_cast<float>(seg) / static_cast<float>(segs),
                    uv.v0 + (uv.v1 - uv.v0) * static_cast<float>(ring) / static_cast<float>(rings));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segs; ++j) {
            const Vec3 a = point(i, j), b = point(i, j + 1), cc = point(i + 1, j + 1), d = point(i + 1, j);
            // Ring 0 is the +y pole, where a and b coincide, and in the last ring d and cc
            // coincide at the other pole, so one triangle is left out in each. With 4 rings and 6
            // segments that gives 36 triangles instead of 48.
            if (i > 0) Triangle(a, d, b, tex(i, j), tex(i + 1, j), tex(i, j + 1));
            if (i < rings - 1) Triangle(b, d, cc, tex(i, j + 1), tex(i + 1, j), tex(i + 1, j + 1));
        }
    // Smooth shading reads better on round things.
    for (std::size_t k = first; k < positions_.size(); ++k) {
        // The direction from the transformed centre replaces the flat normal. It is exact under
        // rotation, translation and equal scaling of the axes.
        const Vec3 local = positions_[k] - P(c);
        const float l = glm::length(local);
        if (l > 1e-6f) normals_[k] = local / l;
    }
}

void MeshBuilder::DiscZ(const Vec3& c, float r, int segs, UvRect uv) {
    const Vec2 mid{(uv.u0 + uv.u1) * 0.5f, (uv.v0 + uv.v1) * 0.5f};
    const Vec2 half{(uv.u1 - uv.u0) * 0.5f, (uv.v1 - uv.v0) * 0.5f};
    for (int i = 0; i < segs; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segs);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segs);
        const Vec3 p0 = c + r * Vec3(std::cos(a0), std::sin(a0), 0);
        const Vec3 p1 = c + r * Vec3(std::cos(a1), std::sin(a1), 0);
        // Faces -z (towards a viewer standing in front of it looking along +z).
        Triangle(c, p1, p0, mid, mid + Vec2(std::cos(a1), -std::sin(a1)) * half,
                 mid + Vec2(std::cos(a0), -std::sin(a0)) * half);
    }
}

void MeshBuilder::ExtrudeZ(const std::vector<Vec2>& outline, float z0, float z1, UvRect sideUv, bool caps,
                           UvRect capUv) {
    const std::size_t n = outline.size();
    // Fewer than three corners enclose no area, so nothing is added.
    if (n < 3) return;
    Vec2 centre{0};
    float perimeter = 0;
    for (std::size_t i = 0; i < n; ++i) {
        centre += outline[i];
        perimeter += glm::length(outline[(i + 1) % n] - outline[i]);
    }
    centre /= static_cast<float>(n);
    float run = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo closes the outline from the last corner to the first. A repeated corner adds
        // no face, but it does shift the average used as the centre.
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        const float len = glm::length(b - a);
        // The texture's v follows the distance walked round the outline, while u follows z. For a
        // 2 by 1 rectangle with v from 0 to 1 the perimeter is 6, so a first edge of length 2 gets
        // 0 to 0.333 and the next 0.333 to 0.5.
        const float va = sideUv.v0 + (sideUv.v1 - sideUv.v0) * run / perimeter;
        const float vb = sideUv.v0 + (sideUv.v1 - sideUv.v0) * (run + len) / perimeter;
        run += len;
        const Vec2 mid = (a + b) * 0.5f;
        // Seen from outside, z grows to one side; pick the order whose normal points out.
        Vec3 q0{a.x, a.y, z1}, q1{a.x, a.y, z0}, q2{b.x, b.y, z0}, q3{b.x, b.y, z1};
        const Vec3 nrm = glm::cross(q1 - q0, q2 - q0);
        // The outline may run either way round, but the average of its corners must lie on the
        // inner side of every edge; convex outlines meet this, deeply notched ones may not. The
        // caps, fanned out from the same point, need it too.
        const bool outward = glm::dot(Vec2(nrm.x, nrm.y), mid - centre) > 0;
        if (outward)
            Quad(q0, q1, q2, q3, {sideUv.u1, va, sideUv.u0, vb});
        else
            Quad(q3, q2, q1, q0, {sideUv.u1, vb, sideUv.u0, va});
    }
    if (!caps) return;
    Vec2 lo = outline[0], hi = outline[0];
    for (auto& p : outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
    auto cuv = [&](Vec2 p) {
        // The outline's bounding box is stretched over the cap's rect, with the highest y at v0.
        // The lower limit avoids dividing by zero for an outline without width or height.
        const Vec2 t = (p - lo) / glm::max(hi - lo, Vec2(1e-6f));
        return Vec2(capUv.u0 + (capUv.u1 - capUv.u0) * t.x, capUv.v1 + (capUv.v0 - capUv.v1) * t.y);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        for (float z : {z0, z1}) {
            const Vec3 pc{centre.x, centre.y, z}, pa{a.x, a.y, z}, pb{b.x, b.y, z};
            const Vec3 nrm = glm::cross(pa - pc, pb - pc);
            // The cap at z1 faces +z and the other -z, so z0 must be the smaller of the two for
            // both to face outwards.
            const bool wantPlus = z == z1;
            if ((nrm.z > 0) == wantPlus)
                Triangle(pc, pa, pb, cuv(centre), cuv(a), cuv(b));
            else
                Triangle(pc, pb, pa, cuv(centre), cuv(b), cuv(a));
        }
    }
}

void MeshBuilder::Corners(std::initializer_list<Vec3> ps, const Vec3& normal,
                          std::initializer_list<Vec2> uvs) {
    // Under the identity transform the normal is stored as given, so callers must pass unit
    // length; N normalises it otherwise. There must be at least as many uvs as points, because the
    // loop advances both together.
    const Vec3 n = top_ == Mat4(1.0f) ? normal : N(normal);
    auto uv = uvs.begin();
    for (const Vec3& p : ps) Vertex(P(p), n, *uv++);
}

void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal, Vec2 ua, Vec2 ub,
                           Vec2 uc) {
    const auto base = static_cast<std::uint32_t>(positions_.size());
    Corners({a, b, c}, normal, {ua, ub, uc});
    // Taken only after Corners has appended, since growing the vector may move its storage.
    const Vec3* p = &positions_[base];
    // Positions and normal are both transformed by now, so a mirroring transform needs no case of
    // its own. The given normal alone decides the side; SetInverted plays no part here.
    if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normals_[base]) < 0)
        indices_.insert(indices_.end(), {base, base + 2, base + 1});
    else
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal,
                       Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    const auto base = static_cast<std::uint32_t>(positions_.size());
    Corners({a, b, c, d}, normal, {ua, ub, uc, ud});
    const Vec3* p = &positions_[base];
    // Only the first three corners are tested, so the four must lie in one plane and in order
    // around the quad. Four vertices and six indices are added.
    if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), normals_[base]) < 0)
        indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Ribbon(const std::vector<Vec2>& left, const std::vector<Vec2>& right, float y,
                         float uvMetres) {
    const std::size_t n = std::min(left.size(), right.size());
    float along = 0;
    // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty line. Points
    // beyond the shorter line are ignored.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float width0 = glm::distance(left[i], right[i]) / uvMetres;
        const float width1 = glm::distance(left[i + 1], right[i + 1]) / uvMetres;
        const float step =
            glm::distance((left[i] + right[i]) * 0.5f, (left[i + 1] + right[i + 1]) * 0.5f) / uvMetres;
        // Across the ribbon u is the width in repeats, and v runs on along the middle line from
        // piece to piece. With uvMetres 3, a piece 6 wide and 4.5 long spans u 0 to 2 and v 0 to
        // 1.5.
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
        // Skipping very short pieces avoids dividing by a length near zero below.
        if (len < 1e-4f) continue;
        // The direction turned a quarter to the left: a piece (3, 4) has length 5 and gives (-0.8,
        // 0.6). The factor outwards goes straight into the normal, so it should be exactly 1 or
        // -1.
        const Vec2 left{-d.y / len, d.x / len};
        const Vec3 normal = At(left * outwards);
        const float step = len / uvMetres;
        Quad(At(line[i], y0), At(line[i], y1), At(line[i + 1], y1), At(line[i + 1], y0), normal, {along, 0},
             {along, h}, {along + step, h}, {along + step, 0});
        along += step;
    }
}

void MeshBuilder::DiscUp(Vec2 centre, float radius, float y, int segments, float uvMetres) {
    const float step = kTau / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const Vec2 a = centre + radius * Vec2{std::cos(step * i), std::sin(step * i)};
        const Vec2 b = centre + radius * Vec2{std::cos(step * (i + 1)), std::sin(step * (i + 1))};
        // Texture coordinates come from the map position, not from the disc, so the patterns of
        // neighbouring discs with the same uvMetres line up.
        Triangle(At(centre, y), At(a, y), At(b, y), engine::kUp, centre / uvMetres, a / uvMetres,
                 b / uvMetres);
    }
}

void MeshBuilder::BlockBox(const Vec3& lo, const Vec3& hi) {
    // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order. The side
    // faces start with two bottom corners, so v is 0 at the bottom and 1 at the top.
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

// All arrays are cleared together because new indices are counted from the number of positions.
// The transform stack, the tint and the inverted flag carry over to the next mesh.
std::shared_ptr<engine::Mesh> MeshBuilder::Finish() {
    auto m = Build();
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    anyColor_ = false;
    return m;
}

// Copies the arrays, so the builder can go on adding and build again without changing a mesh it
// has already returned.
std::shared_ptr<engine::Mesh> MeshBuilder::Build() const {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name_;
    m->positions = positions_;
    m->normals = normals_;
    m->uvs = uvs_;
    // An all-white mesh gets no colour array, as white means untinted.
    if (anyColor_) m->colors = colors_;
    m->indices = indices_;
    m->RecalculateBounds();
    m->version = 1;
    return m;
}

}  // namespace models
