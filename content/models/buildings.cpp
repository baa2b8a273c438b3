/*
 * Turns a small spec of style, bays, floors and depth into a building made of two parts, walls and
 * roof, under one root object. BuildBuilding first brings the spec into range, then hands the same
 * adjusted copy to WallsMesh and RoofMesh, so both agree on size and on the height from
 * BuildingHeight. Each mesh is requested under a key built from that spec, while colour and signs
 * come from materials with keys of their own. A new style therefore needs a roof case, a name and
 * a choice of roof material.
 */
#include "content/models/buildings.h"

#include <algorithm>

#include "content/models/mesh_builder.h"

namespace models {

// Counts one ground floor plus the floors above it, so 2 floors give 3.6 + 3.2 = 6.8 m. Zero or
// negative counts are treated as one floor and give 3.6 m.
float BuildingHeight(int floors) {
    return kGroundFloorHeight + kFloorHeight * static_cast<float>(std::max(floors, 1) - 1);
}

namespace {

// One wall: a ground-floor band and upper-floor bands, each tiling its bays across u.
void Wall(MeshBuilder& mb, engine::Vec3 a, engine::Vec3 b, int bays, int floors) {
    // a and b are the wall's bottom ends seen from outside, left to right.
    const float nb = static_cast<float>(bays);
    // The u range runs from 0 to the number of bays, so the facade image repeats once per bay and
    // relies on a texture that wraps. The v range picks the half of the image: 0.5 to 1 for the
    // ground floor, 0 to 0.5 for the floors above.
    auto band = [&](float y0, float y1, float v0, float v1) {
        mb.Quad({a.x, y1, a.z}, {b.x, y1, b.z}, {b.x, y0, b.z}, {a.x, y0, a.z}, {0, v0, nb, v1});
    };
    band(0, kGroundFloorHeight, 0.5f, 1.0f);
    // Floor f starts where floor f - 1 ended: 3.6 m for f = 1, 6.8 m for f = 2. The last band thus
    // ends exactly at BuildingHeight, where RoofMesh begins. A single floor skips the loop.
    for (int f = 1; f < floors; ++f) {
        const float y0 = kGroundFloorHeight + kFloorHeight * static_cast<float>(f - 1);
        band(y0, y0 + kFloorHeight, 0.0f, 0.5f);
    }
}

MeshPtr WallsMesh(const BuildingSpec& s) {
    // The key has to hold each spec value that shapes the mesh. The variant is left out because it
    // changes just the facade material, so buildings in different colours still share walls.
    char key[64];
    std::snprintf(key, sizeof key, "walls %d %d %d %d", static_cast<int>(s.style), s.bays, s.floors,
                  s.depthBays);
    return SharedMesh(key, [s] {
        MeshBuilder mb("building walls");
        const float hw = kBayWidth * static_cast<float>(s.bays) * 0.5f,
                    d = kBayWidth * static_cast<float>(s.depthBays);
        Wall(mb, {hw, 0, 0}, {-hw, 0, 0}, s.bays, s.floors);         // front (+z): its left is +x
        Wall(mb, {-hw, 0, -d}, {hw, 0, -d}, s.bays, s.floors);       // back
        Wall(mb, {-hw, 0, 0}, {-hw, 0, -d}, s.depthBays, s.floors);  // left side (-x)
        Wall(mb, {hw, 0, -d}, {hw, 0, 0}, s.depthBays, s.floors);    // right side (+x)
        return mb.Build();
    });
}

MeshPtr RoofMesh(const BuildingSpec& s) {
    char key[64];
    std::snprintf(key, sizeof key, "roof %d %d %d %d", static_cast<int>(s.style), s.bays, s.floors,
                  s.depthBays);
    return SharedMesh(key, [s] {
        MeshBuilder mb("building roof");
        const float hw = kBayWidth * static_cast<float>(s.bays) * 0.5f,
                    d = kBayWidth * static_cast<float>(s.depthBays);
        const float h = BuildingHeight(s.floors);
        switch (s.style) {
            case BuildingStyle::House:
            case BuildingStyle::Market: {
                // A pitched roof with overhangs, ridge along x.
                const float o = 0.5f, rise = s.style == BuildingStyle::House ? 2.2f : 1.6f;
                // The eaves stay at wall height h but stand 0.5 m outside the walls on all four
                // sides; the ridge lies above the middle of the depth.
                const engine::Vec3 fl{-hw - o, h, o}, fr{hw + o, h, o}, bl{-hw - o, h, -d - o},
                    br{hw + o, h, -d - o};
                const engine::Vec3 rl{-hw - o, h + rise, -d * 0.5f}, rr{hw + o, h + rise, -d * 0.5f};
                const float uw = hw / 2, vd = d / 4;
                // Corners run from the viewer's top left clockwise, as in Wall. Seen from the
                // front the left is +x, so this slope starts at rr and the back one at rl.
                mb.Quad(rr, rl, fl, fr, {0, 0, uw, vd});  // front slope
                mb.Quad(rl, rr, br, bl, {0, 0, uw, vd});  // back slope
                mb.SetColor(engine::Color(0.9f, 0.85f, 0.75f, 1));
                mb.Triangle({-hw, h, 0}, {-hw, h + rise, -d * 0.5f}, {-hw, h, -d});  // gables
                mb.Triangle({hw, h, -d}, {hw, h + rise, -d * 0.5f}, {hw, h, 0});
                break;
            }
            case BuildingStyle::Mosque: {
                mb.Box({-hw, h, -d}, {hw, h + 0.3f, 0}, MeshBuilder::BoxFaces{}, true);
                // The smaller half-extent limits the dome, so it stays on the roof of a narrow or
                // shallow building: 3 by 3 bays give min(6, 6) * 0.75 = 4.5 m.
                const float r = std::min(hw, d * 0.5f) * 0.75f;
                mb.SetColor(engine::Color(0.2f, 0.55f, 0.35f, 1));
                mb.CylinderY({0, h + 0.3f, -d * 0.5f}, r, 0.6f, 12, {}, false);
                // The sphere is centred on the top of the 0.6 m drum, so its upper half forms the
                // dome and the spire can start at h + 0.9 + r.
                mb.Sphere({0, h + 0.9f, -d * 0.5f}, r, 6, 12);
                mb.SetColor(engine::Color(0.95f, 0.8f, 0.3f, 1));
                mb.CylinderY({0, h + 0.9f + r, -d * 0.5f}, 0.06f, 1.2f, 5, {}, false);
                // A minaret at the front corner.
                mb.SetColor(engine::Color(0.96f, 0.95f, 0.9f, 1));
                // The minaret stands on the ground beside the building: its centre is 1.2 m out
                // and its radius 0.9 m, which leaves 0.3 m to the side wall. The mosque is
                // therefore wider than its bays.
                mb.CylinderY({hw + 1.2f, 0, -1.2f}, 0.9f, h + 8, 8, {}, false);
                mb.SetColor(engine::Color(0.2f, 0.55f, 0.35f, 1));
                mb.ConeY({hw + 1.2f, h + 8, -1.2f}, 1.1f, 2.5f, 8);
                break;
            }
            default: {
                // Flat roof: the deck inside a parapet (its outer face, top and inner face on each
                // side), and a water tank or a machine room; nothing that only the sky would see.
                const float t = 0.25f, deck = h + 0.05f, top = h + 0.9f;
                // These are plan points, so the y of each Vec2 holds a z coordinate.
                const engine::Vec2 outer[4] = {{-hw, 0}, {hw, 0}, {hw, -d}, {-hw, -d}};
                const engine::Vec2 inner[4] = {
                    {-hw + t, -t}, {hw - t, -t}, {hw - t, -d + t}, {-hw + t, -d + t}};
                mb.QuadFacing({inner[0].x, deck, inner[0].y}, {inner[1].x, deck, inner[1].y},
                              {inner[2].x, deck, inner[2].y}, {inner[3].x, deck, inner[3].y}, {0, 1, 0});
                mb.SetColor(engine::Color(0.8f, 0.8f, 0.78f, 1));
                for (int i = 0; i < 4; ++i) {
                    const engine::Vec2 o0 = outer[i], o1 = outer[(i + 1) % 4], i0 = inner[i],
                                       i1 = inner[(i + 1) % 4];
                    const engine::Vec2 mid = (o0 + o1) * 0.5f, centre{0, -d * 0.5f};
                    // The direction from the middle of the roof to the middle of this edge points
                    // outwards; for the front edge it is (0, 0, d / 2). QuadFacing takes it,
                    // negated for the inner face, so one corner order serves all four sides.
                    const engine::Vec3 out{mid.x - centre.x, 0, mid.y - centre.y};
                    mb.QuadFacing({o0.x, top, o0.y}, {o1.x, top, o1.y}, {o1.x, h, o1.y}, {o0.x, h, o0.y},
                                  out);
                    mb.QuadFacing({o0.x, top, o0.y}, {o1.x, top, o1.y}, {i1.x, top, i1.y}, {i0.x, top, i0.y},
                                  {0, 1, 0});
                    mb.QuadFacing({i0.x, top, i0.y}, {i1.x, top, i1.y}, {i1.x, deck, i1.y},
                                  {i0.x, deck, i0.y}, -out);
                }
                mb.SetColor(engine::Color(0.55f, 0.57f, 0.6f, 1));
                // The machine room scales with the roof, but the tank has a fixed size. On the
                // narrowest building (hw = 2) the tank reaches x = 1 + 0.7 = 1.7, just inside the
                // parapet at 1.75.
                if (s.style == BuildingStyle::Office)
                    mb.Box({-hw * 0.4f, deck, -d * 0.7f}, {hw * 0.2f, h + 2.6f, -d * 0.3f},
                           MeshBuilder::BoxFaces{}, true);
                else
                    mb.CylinderY({hw * 0.5f, deck, -d * 0.6f}, 0.7f, 1.6f, 6);
                break;
            }
        }
        return mb.Build();
    });
}

}  // namespace

engine::GameObject* BuildBuilding(engine::World& world, const BuildingSpec& spec,
                                  engine::GameObject* parent) {
    BuildingSpec s = spec;
    // Clamping comes before any key is made, so a request for 20 bays shares the mesh of 8 and the
    // number of different meshes stays bounded.
    s.bays = std::clamp(s.bays, 1, 8);
    s.floors = std::clamp(s.floors, 1, 12);
    s.depthBays = std::clamp(s.depthBays, 1, 6);
    // The second modulo brings negative variants into range: -1 becomes the last variant.
    s.variant = ((s.variant % kFacadeVariants) + kFacadeVariants) % kFacadeVariants;
    // Indexed by the enum's value, so the order here must follow BuildingStyle.
    static const char* names[] = {"Shophouse", "Office", "House", "Market", "Mosque"};
    auto* root = world.CreateObject(names[static_cast<int>(s.style)], parent);
    const std::string matKey =
        "facade " + std::to_string(static_cast<int>(s.style)) + " " + std::to_string(s.variant);
    const MaterialPtr facade =
        SharedMaterial(matKey, [&] { return MakeMaterial("Facade", FacadeTexture(s.style, s.variant)); });
    AddPart(world, root, "Walls", WallsMesh(s), facade);
    // These must be the same styles that get the pitched roof in RoofMesh, or tiles would end up
    // on a flat deck.
    const bool tiled = s.style == BuildingStyle::House || s.style == BuildingStyle::Market;
    const MaterialPtr roof =
        tiled ? SharedMaterial("roof tiles", [] { return MakeMaterial("Roof", RoofTileTexture()); })
              : SharedMaterial("roof flat", [] { return MakeMaterial("Roof", ConcreteTexture()); });
    AddPart(world, root, "Roof", RoofMesh(s), roof);
    return root;
}

}  // namespace models
