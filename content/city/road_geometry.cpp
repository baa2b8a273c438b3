/*
 * Cuts and shifts stretches of a polyline, measured by distance along it. Both functions pass over
 * bends within 1 cm of a stretch's ends, which would give near-duplicate points or sliver pieces.
 */
#include "content/city/road_geometry.h"

#include <algorithm>
#include <cmath>

namespace content::city {

namespace {

// `bend` indexes pl.points; 0 means no bend, giving a plain sideways shift at s.
Vec2 Offset(const Polyline& pl, float s, float lateral, std::size_t bend) {
    if (bend > 0 && bend + 1 < pl.points.size()) {
        const Vec2 d0 = glm::normalize(pl.points[bend] - pl.points[bend - 1]);
        const Vec2 d1 = glm::normalize(pl.points[bend + 1] - pl.points[bend]);
        Vec2 n = map::LeftOf(d0) + map::LeftOf(d1);
        const float len = glm::length(n);
        if (len > 1e-3f) {
            n /= len;
            // Dividing by the cosine of half the turn keeps both sides `lateral` away: at 90
            // degrees c is 0.707, so 2 m becomes 2.83 m. The 0.3 floor caps a hairpin's spike at
            // 3.3 times `lateral`.
            const float c = std::max(glm::dot(n, map::LeftOf(d0)), 0.3f);
            return pl.points[bend] + n * (lateral / c);
        }
    }
    // Also reached when the line doubles back and the two normals cancel.
    return pl.At(s) + map::LeftOf(pl.Direction(s)) * lateral;
}

}  // namespace

std::vector<Vec2> OffsetLine(const Polyline& pl, float s0, float s1, float lateral) {
    std::vector<Vec2> out{Offset(pl, s0, lateral, 0)};
    for (std::size_t i = 1; i + 1 < pl.cumulative.size(); ++i)
        if (pl.cumulative[i] > s0 + 0.01f && pl.cumulative[i] < s1 - 0.01f)
            out.push_back(Offset(pl, pl.cumulative[i], lateral, i));
    // The end point takes the direction of the piece it ends (At/Direction at s1 of the last piece).
    out.push_back(pl.At(s1) + map::LeftOf(pl.Direction(std::max(s0, s1 - 0.01f))) * lateral);
    return out;
}

std::vector<std::pair<float, float>> StraightPieces(const Polyline& pl, float s0, float s1) {
    std::vector<std::pair<float, float>> out;
    float a = s0;
    for (std::size_t i = 1; i + 1 < pl.cumulative.size(); ++i)
        if (pl.cumulative[i] > a + 0.01f && pl.cumulative[i] < s1 - 0.01f) {
            out.emplace_back(a, pl.cumulative[i]);
            a = pl.cumulative[i];
        }
    // If s1 is not past s0, the result is empty.
    if (s1 > a) out.emplace_back(a, s1);
    return out;
}

}  // namespace content::city
