/*
 * Builds the parts of the bus as shared meshes from one table of proportions. Shape gives the
 * heights for a body, and SideWindows and EndWindows turn them into openings. ShellMesh leaves
 * these openings free through FillAround, while GlassMesh puts a pane over each of the same
 * openings, so shell and glass can't drift apart. Texture coordinates on the painted faces are
 * computed from the position on the body, which lets the livery run unbroken across separate
 * pieces and onto the door leaves. Mesh keys must tell apart the arguments that change the
 * geometry.
 */
#include "content/models/bus_body.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "content/models/mesh_builder.h"

namespace models::bus {

namespace {

// Rows of the livery texture (see textures.h), as v coordinates.
constexpr float kRow = 1.0f / 512.0f;
// Glass, windscreen and roof are three patches side by side in the rows below the end faces, with
// gaps between them that keep filtering from picking up a neighbour's colour.
const UvRect kGlassUv{0.51f, 472 * kRow, 0.74f, 510 * kRow};
const UvRect kScreenUv{0.76f, 472 * kRow, 0.99f, 510 * kRow};
const UvRect kRoofUv{0.02f, 474 * kRow, 0.48f, 508 * kRow};

// Side face texture rows: top of the body at the first row of the side's band.
float SideV(float y, float top, bool right) {
    // The full height from top to skirt is stretched over 198 rows, so one livery fits both
    // bodies. On the high deck (top 3.45) y = 1.05 gives t = 2.4 / 3.0 = 0.8, which is row 158.4
    // on the left and 358.4 on the right.
    const float t = (top - y) / (top - kSkirt);
    return (right ? 200 * kRow : 0.0f) + std::clamp(t, 0.0f, 1.0f) * 198 * kRow;
}
// LeftU and RightU run in opposite directions along z, so that u grows to the viewer's right on
// both sides and lettering isn't mirrored. At z = 3 the left side gives 0.25 and the right side
// 0.75.
float LeftU(float z) {
    return (kHalfL - z) / (2 * kHalfL);
}  // 0 at the front
float RightU(float z) {
    return (z + kHalfL) / (2 * kHalfL);
}  // 0 at the rear

void SideQuad(MeshBuilder& mb, bool right, float z0, float z1, float y0, float y1, float top,
              float inset = 0) {
    // Empty or reversed ranges draw nothing, so callers can pass strips that have shrunk to zero.
    if (z1 <= z0 || y1 <= y0) return;
    const float x = right ? kHalfW - inset : -kHalfW + inset;
    // The corner order starts at the viewer's top left, which is the rear end on the right side
    // and the front end on the left side. Swapping it would turn the face inwards.
    if (right)
        mb.Quad({x, y1, z0}, {x, y1, z1}, {x, y0, z1}, {x, y0, z0},
                {RightU(z0), SideV(y1, top, true), RightU(z1), SideV(y0, top, true)});
    else
        mb.Quad({x, y1, z1}, {x, y1, z0}, {x, y0, z0}, {x, y0, z1},
                {LeftU(z1), SideV(y1, top, false), LeftU(z0), SideV(y0, top, false)});
}

// Quads on the front (+z) or back face: u runs across the face as its viewer sees it.
void EndQuad(MeshBuilder& mb, bool front, float x0, float x1, float y0, float y1, float top) {
    if (x1 <= x0 || y1 <= y0) return;
    const float z = front ? kHalfL : -kHalfL;
    // The end faces use rows 401 to 469, below the two side bands.
    auto v = [&](float y) { return (401 + 68 * (top - y) / (top - kSkirt)) * kRow; };
    // The front takes the left half of the texture and the back the right half. On the front x =
    // 1.25 maps to 0 and x = -1.25 to 0.5; on the back x = -1.25 maps to 0.5 and x = 1.25 to 1.
    auto u = [&](float x) { return front ? 0.25f - x / (4 * kHalfW) : 0.75f + x / (4 * kHalfW); };
    if (front)
        mb.Quad({x1, y1, z}, {x0, y1, z}, {x0, y0, z}, {x1, y0, z}, {u(x1), v(y1), u(x0), v(y0)});
    else
        mb.Quad({x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {x0, y0, z}, {u(x0), v(y1), u(x1), v(y0)});
}

}  // namespace

// The values fill BodyShape by position, so they must follow the order of its fields. Window rows
// go from the lowest up, because SideWindows treats row 0 as the one beside the door and the
// driver. The 0, 0 of the high deck means that it has no upper windscreen.
BodyShape Shape(bool sdd) {
    if (sdd) return {4.05f, 2.5f, {{1.5f, 2.4f}, {2.75f, 3.75f}}, 1.3f, 2.45f, 2.75f, 3.8f, 2.75f, 3.75f};
    return {3.45f, 3.05f, {{1.75f, 3.05f}}, 1.3f, 3.1f, 0, 0, 2.2f, 3.1f};
}

// Cuts the face into horizontal bands at the openings' lower and upper edges, then walks along
// each band and emits the stretches between openings. For a face of 10 by 3 with one opening from
// 2 to 4 along and 1 to 2 up, that gives a full strip below, two pieces beside the opening and a
// full strip above.
void FillAround(float a0, float a1, float b0, float b1, const std::vector<Opening>& holes,
                const std::function<void(float, float, float, float)>& emit) {
    // Slivers thinner than 0.1 mm are dropped, so edges that differ by rounding alone don't
    // produce extra quads.
    constexpr float kEps = 1e-4f;
    std::vector<float> cuts{b0, b1};
    for (const Opening& h : holes)
        for (float b : {h.y0, h.y1})
            if (b > b0 + kEps && b < b1 - kEps) cuts.push_back(b);
    // Sorting has to come first, since unique compares neighbours and the test y - x assumes
    // rising values.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float x, float y) { return y - x < kEps; }),
               cuts.end());
    std::vector<const Opening*> across;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const float ba = cuts[k], bb = cuts[k + 1];
        across.clear();
        // No cut lies inside a band, so an opening either spans it fully or misses it. Openings
        // that stick out beyond the face still count here.
        for (const Opening& h : holes)
            if (h.y0 <= ba + kEps && h.y1 >= bb - kEps && h.z1 > a0 && h.z0 < a1) across.push_back(&h);
        std::sort(across.begin(), across.end(),
                  [](const Opening* x, const Opening* y) { return x->z0 < y->z0; });
        float a = a0;
        for (const Opening* h : across) {
            if (h->z0 > a + kEps) emit(a, h->z0, ba, bb);
            // Taking the maximum keeps the position from moving back when openings overlap or one
            // lies within another, as a window may with the door.
            a = std::max(a, h->z1);
        }
        if (a < a1 - kEps) emit(a, a1, ba, bb);
    }
}

std::vector<Opening> SideWindows(const BodyShape& s, bool right) {
    std::vector<Opening> out;
    auto panes = [&](float z0, float z1, float y0, float y1) {
        const float gap = 0.14f;
        // Picks the number of panes that brings their width closest to 1.3 m, but at least one.
        // The upper row is 11.5 m long: 11.5 / 1.3 rounds to 9 panes, and after 8 gaps of 0.14 m
        // each is about 1.15 m wide.
        const int n = std::max(1, static_cast<int>(std::lround((z1 - z0) / 1.3f)));
        const float w = (z1 - z0 - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            const float a = z0 + static_cast<float>(i) * (w + gap);
            out.push_back({a, a + w, y0, y1});
        }
    };
    for (std::size_t r = 0; r < s.windowRows.size(); ++r) {
        const auto [y0, y1] = s.windowRows[r];
        const bool lower = r == 0;
        if (!right) {
            // On the left, the lower row ends 0.2 m before the door. The row above passes over the
            // door and runs the full length.
            panes(-kHalfL + 0.25f, lower ? kDoorZ0 - 0.2f : kHalfL - 0.25f, y0, y1);
        } else {
            // On the right, the lower row stops at 4.5, which leaves a 0.15 m pillar before the
            // driver's window.
            panes(-kHalfL + 0.25f, lower ? 4.5f : kHalfL - 0.25f, y0, y1);
            if (lower) panes(4.65f, kHalfL - 0.15f, y0, y1);  // the driver's window
        }
    }
    return out;
}

std::vector<Opening> EndWindows(const BodyShape& s, bool front) {
    if (!front) return {{-1.1f, 1.1f, s.rearY0, s.rearY1}};
    std::vector<Opening> out{{-1.15f, 1.15f, s.screenY0, s.screenY1}};
    // An upper edge of 0 marks a body without an upper windscreen.
    if (s.upperScreenY1 > 0) out.push_back({-1.15f, 1.15f, s.upperScreenY0, s.upperScreenY1});
    return out;
}

MeshPtr ShellMesh(bool sdd) {
    return SharedMesh(sdd ? "bus shell sdd" : "bus shell shd", [sdd] {
        const BodyShape s = Shape(sdd);
        MeshBuilder mb("bus shell");
        // Upper body, above the wheel arches, open at the windows and (on the left) the door.
        for (bool right : {true, false}) {
            std::vector<Opening> holes = SideWindows(s, right);
            // This opening starts at the arch top, where the upper body begins. The rest of the
            // doorway, down to the skirt, is left free by the two left-hand skirt strips below.
            if (!right) holes.push_back({kDoorZ0, kDoorZ1, kArchTop, s.doorTop});
            FillAround(-kHalfL, kHalfL, kArchTop, s.top, holes, [&](float z0, float z1, float y0, float y1) {
                SideQuad(mb, right, z0, z1, y0, y1, s.top);
            });
        }
        // Skirt between the arches.
        const float arches[4] = {kRearAxle - kArchHalf, kRearAxle + kArchHalf, kFrontAxle - kArchHalf,
                                 kFrontAxle + kArchHalf};
        for (bool right : {true, false}) {
            // The arches span -4.08 to -2.72 and 2.92 to 4.28, and the strips fill the lengths
            // between and beyond them. On the left the front strip is split again, at 4.55 and
            // 5.75, for the door.
            SideQuad(mb, right, -kHalfL, arches[0], kSkirt, kArchTop, s.top);
            SideQuad(mb, right, arches[1], arches[2], kSkirt, kArchTop, s.top);
            if (right) {
                SideQuad(mb, right, arches[3], kHalfL, kSkirt, kArchTop, s.top);
            } else {
                SideQuad(mb, right, arches[3], kDoorZ0, kSkirt, kArchTop, s.top);
                SideQuad(mb, right, kDoorZ1, kHalfL, kSkirt, kArchTop, s.top);
            }
        }
        // Front and back faces, open at the windscreen and the rear window; the roof and its air
        // conditioner.
        for (bool front : {true, false})
            FillAround(
                -kHalfW, kHalfW, kSkirt, s.top, EndWindows(s, front),
                [&](float x0, float x1, float y0, float y1) { EndQuad(mb, front, x0, x1, y0, y1, s.top); });
        // The corners start at the front left and go round so that the roof faces up.
        mb.Quad({-kHalfW, s.top, kHalfL}, {kHalfW, s.top, kHalfL}, {kHalfW, s.top, -kHalfL},
                {-kHalfW, s.top, -kHalfL}, kRoofUv);
        mb.Box({-0.8f, s.top, -1.6f}, {0.8f, s.top + 0.24f, 1.4f}, kRoofUv);
        // The underside of the body over the arches, seen from low views.
        for (int a = 0; a < 4; a += 2)
            mb.Quad({kHalfW, kArchTop, arches[a + 1]}, {-kHalfW, kArchTop, arches[a + 1]},
                    {-kHalfW, kArchTop, arches[a]}, {kHalfW, kArchTop, arches[a]}, kRoofUv);
        return mb.Build();
    });
}

MeshPtr GlassMesh(bool sdd) {
    return SharedMesh(sdd ? "bus glass sdd" : "bus glass shd", [sdd] {
        const BodyShape s = Shape(sdd);
        MeshBuilder mb("bus glass");
        for (bool right : {true, false}) {
            // Panes sit 12 mm outside the shell, because surfaces in the same plane would flicker.
            // Lamps are 14 mm out and the front and rear winkers 16 mm, which keeps the layers
            // apart.
            const float x = right ? kHalfW + 0.012f : -kHalfW - 0.012f;
            // The direction {x, 0, 0} points outwards on either side, so one corner order does for
            // both; {0, 0, z} does the same for the ends.
            for (const Opening& w : SideWindows(s, right))
                mb.QuadFacing({x, w.y1, w.z0}, {x, w.y1, w.z1}, {x, w.y0, w.z1}, {x, w.y0, w.z0}, {x, 0, 0},
                              kGlassUv);
        }
        for (bool front : {true, false}) {
            const float z = front ? kHalfL + 0.012f : -kHalfL - 0.012f;
            for (const Opening& w : EndWindows(s, front))
                mb.QuadFacing({w.z1, w.y1, z}, {w.z0, w.y1, z}, {w.z0, w.y0, z}, {w.z1, w.y0, z}, {0, 0, z},
                              front ? kScreenUv : kGlassUv);
        }
        return mb.Build();
    });
}

MeshPtr UnderbodyMesh() {
    return SharedMesh("bus underbody", [] {
        MeshBuilder mb("bus underbody");
        mb.SetColor(Color(0.08f, 0.08f, 0.09f, 1));
        // The box reaches 2 cm above the lower edge of the skirt, so no gap shows between them.
        mb.Box({-1.2f, 0.3f, -kHalfL + 0.1f}, {1.2f, kSkirt + 0.02f, kHalfL - 0.1f});
        // Wheel wells, seen through the arches.
        mb.SetInverted(true);
        // The wells are drawn inside out, because they are looked into through the arches. They
        // end 1 cm inside the side faces.
        for (float z : {kFrontAxle, kRearAxle})
            mb.Box({-kHalfW + 0.01f, 0.3f, z - kArchHalf}, {kHalfW - 0.01f, kArchTop, z + kArchHalf}, {},
                   true);
        // Needed before the mirrors, which are seen from outside like ordinary boxes.
        mb.SetInverted(false);
        // Side mirrors on their arms.
        for (float sx : {-1.0f, 1.0f}) {
            mb.Box({sx * 1.25f - 0.03f, 2.6f, 5.9f}, {sx * 1.25f + 0.03f, 2.65f, 6.25f});
            mb.Box({sx * 1.3f - 0.09f, 2.0f, 6.2f}, {sx * 1.3f + 0.09f, 2.6f, 6.3f});
        }
        return mb.Build();
    });
}

MeshPtr LampMesh() {
    return SharedMesh("bus lamps", [] {
        MeshBuilder mb("bus lamps");
        const float zf = kHalfL + 0.014f, zb = -kHalfL - 0.014f;
        // Picks one of four columns of the lamp texture, with a margin of 0.02 at either side:
        // column 1 spans 0.27 to 0.48.
        auto col = [](int c, float v0, float v1) {
            return UvRect{0.25f * static_cast<float>(c) + 0.02f, v0,
                          0.25f * static_cast<float>(c + 1) - 0.02f, v1};
        };
        // In spite of their names these are v values, the top and bottom of the rows.
        const float u0 = 0.02f, u1 = 0.42f;  // unlit rows; the lit rows are 0.56 further down
        for (float sx : {-1.0f, 1.0f}) {
            const float x = sx * 0.72f;
            mb.Quad({x + 0.21f, 0.98f, zf}, {x - 0.21f, 0.98f, zf}, {x - 0.21f, 0.72f, zf},
                    {x + 0.21f, 0.72f, zf}, col(0, u0, u1));
            const float xb = sx * 0.98f;
            mb.Quad({xb - 0.1f, 1.32f, zb}, {xb + 0.1f, 1.32f, zb}, {xb + 0.1f, 0.72f, zb},
                    {xb - 0.1f, 0.72f, zb}, col(1, u0, u1));
            const float xr = sx * 0.7f;
            mb.Quad({xr - 0.09f, 0.9f, zb}, {xr + 0.09f, 0.9f, zb}, {xr + 0.09f, 0.74f, zb},
                    {xr - 0.09f, 0.74f, zb}, col(2, u0, u1));
            // Roof markers.
            mb.Quad({sx * 1.0f + 0.08f, 3.4f, zf}, {sx * 1.0f - 0.08f, 3.4f, zf},
                    {sx * 1.0f - 0.08f, 3.32f, zf}, {sx * 1.0f + 0.08f, 3.32f, zf}, col(3, u0, u1));
        }
        return mb.Build();
    });
}

// One mesh holds the front, rear and side lamp of one direction, so a single object can blink all
// three.
MeshPtr WinkerMesh(bool right) {
    return SharedMesh(right ? "winker right" : "winker left", [right] {
        MeshBuilder mb("winker");
        const float sx = right ? 1.0f : -1.0f;
        const float zf = kHalfL + 0.016f, zb = -kHalfL - 0.016f;
        const float x = sx * 1.08f;
        mb.Quad({x + 0.08f, 0.98f, zf}, {x - 0.08f, 0.98f, zf}, {x - 0.08f, 0.72f, zf},
                {x + 0.08f, 0.72f, zf});
        mb.Quad({x - 0.08f, 1.5f, zb}, {x + 0.08f, 1.5f, zb}, {x + 0.08f, 1.36f, zb}, {x - 0.08f, 1.36f, zb});
        const float xs = sx * (kHalfW + 0.014f);
        // As in SideQuad, the corners swap along z with the side so that the lamp faces outwards.
        if (right)
            mb.Quad({xs, 1.28f, 2.55f}, {xs, 1.28f, 2.75f}, {xs, 1.18f, 2.75f}, {xs, 1.18f, 2.55f});
        else
            mb.Quad({xs, 1.28f, 2.75f}, {xs, 1.28f, 2.55f}, {xs, 1.18f, 2.55f}, {xs, 1.18f, 2.75f});
        return mb.Build();
    });
}

MeshPtr WheelTyreMesh() {
    return SharedMesh("bus tyre", [] {
        MeshBuilder mb("tyre");
        mb.SetColor(Color(0.1f, 0.1f, 0.11f, 1));
        mb.CylinderX({0, 0, 0}, kWheelR, 0.34f, 20, {}, {}, true);
        return mb.Build();
    });
}

MeshPtr RimFaceMesh(bool right, float radius, float offset) {
    char key[64];
    // Sizes go into the key with two decimals, so rims that should differ need sizes that still
    // differ after rounding.
    std::snprintf(key, sizeof key, "rim face %d %.2f %.2f", right ? 1 : 0, radius, offset);
    return SharedMesh(key, [=] {
        MeshBuilder mb("rim face");
        // The disc is made at -z and turned a quarter to its side, so -offset ends up as +offset
        // along x on the right and as -offset on the left.
        mb.Rotate(right ? -90.0f : 90.0f, {0, 1, 0});
        // The coordinates cover one quarter by one quarter of the rim atlas; the material's
        // texture offset then selects the design.
        mb.DiscZ({0, 0, -offset}, radius, 20, {0, 0, 0.25f, 0.25f});
        return mb.Build();
    });
}

MeshPtr DoorLeafMesh(bool glass, float doorTop, float top, bool front) {
    char key[64];
    // The height top affects the paint but isn't in the key. This works while each door height
    // belongs to one body: 3.05 goes with top 3.45 and 2.50 with 4.05.
    std::snprintf(key, sizeof key, "door leaf %d %.2f %d", glass ? 1 : 0, doorTop, front ? 1 : 0);
    return SharedMesh(key, [=] {
        MeshBuilder mb("door leaf");
        // The leaf hangs from its hinge (the object's origin) towards the other leaf.
        const float w = (kDoorZ1 - kDoorZ0) * 0.5f - 0.01f;
        // The front leaf extends backwards from its hinge at 5.75, the rear one forwards from
        // 4.55. Each is 0.59 m wide, so closed leaves leave a 2 cm gap.
        const float za = front ? -w : 0, zb = front ? 0 : w;
        const float hingeZ = front ? kDoorZ1 : kDoorZ0;
        if (glass) {
            const UvRect g = kGlassUv;
            // Two quads, 4 cm apart and facing opposite ways, make the pane visible from outside
            // and from the cabin.
            mb.Quad({-0.02f, doorTop - 0.12f, zb}, {-0.02f, doorTop - 0.12f, za}, {-0.02f, 1.4f, za},
                    {-0.02f, 1.4f, zb}, g);
            mb.Quad({0.02f, doorTop - 0.12f, za}, {0.02f, doorTop - 0.12f, zb}, {0.02f, 1.4f, zb},
                    {0.02f, 1.4f, za}, g);
            return mb.Build();
        }
        // Frame: paint taken from the side where the door sits, so stripes run through it.
        auto uv = [&](float y0, float y1, float z0, float z1) {
            // Adding hingeZ turns leaf coordinates back into body coordinates. Heights need no
            // change, because the leaf is placed at y = 0.
            return UvRect{LeftU(hingeZ + z1), SideV(y1, top, false), LeftU(hingeZ + z0),
                          SideV(y0, top, false)};
        };
        auto slab = [&](float y0, float y1, float z0, float z1) {
            MeshBuilder::BoxFaces f{uv(y0, y1, z0, z1), uv(y0, y1, z0, z1), uv(y0, y1, z0, z1),
                                    uv(y0, y1, z0, z1), uv(y0, y1, z0, z1), uv(y0, y1, z0, z1)};
            mb.Box({-0.03f, y0, z0}, {0.03f, y1, z1}, f);
        };
        // The frame is a lower panel, a top rail and two 6 cm uprights around the glass, which
        // runs from 1.4 m to 0.12 m below the door's top.
        slab(kSkirt + 0.05f, 1.4f, za, zb);
        slab(doorTop - 0.12f, doorTop, za, zb);
        slab(1.4f, doorTop - 0.12f, za, za + 0.06f);
        slab(1.4f, doorTop - 0.12f, zb - 0.06f, zb);
        return mb.Build();
    });
}

MeshPtr WiperArmMesh() {
    return SharedMesh("wiper arm", [] {
        MeshBuilder mb("wiper");
        mb.SetColor(Color(0.05f, 0.05f, 0.05f, 1));
        // The origin is the pivot and the arm points to -x; the second box, twice as high, is the
        // blade.
        mb.Box({-0.95f, -0.015f, 0.0f}, {0.0f, 0.015f, 0.03f});
        mb.Box({-0.93f, -0.03f, 0.0f}, {-0.25f, 0.03f, 0.02f});
        return mb.Build();
    });
}

MeshPtr FlareMesh() {
    return SharedMesh("flare", [] {
        MeshBuilder mb("flare");
        // A square of 1 m facing +z and centred on the origin, so the object's scale is the
        // flare's size in metres.
        mb.Quad({0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0});
        return mb.Build();
    });
}

MeshPtr StrobeBarMesh(float top) {
    char key[32];
    std::snprintf(key, sizeof key, "strobe bar %.2f", top);
    return SharedMesh(key, [top] {
        MeshBuilder mb("strobe bar");
        // The bar is placed in the bus's frame, height included, which is why top is part of the
        // key.
        mb.Box({-0.95f, top, 5.72f}, {0.95f, top + 0.09f, 5.92f});
        return mb.Build();
    });
}

}  // namespace models::bus
