/*
 * Builds the city's materials and fixed meshes once and hands out the same instances afterwards.
 * The first call of Assets() runs MakeAssets(), which pairs colours with textures painted in code
 * and shapes meshes through MeshBuilder; later calls return the stored set. BuildingWalls() works
 * beside it with its own cache, making a mesh the first time a size is asked for. Since callers
 * share the objects behind the pointers, changing a material or mesh changes it wherever it is
 * used.
 */
#include "content/city/city_assets.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/city/city_textures.h"
#include "content/models/mesh_builder.h"

namespace content::city {

using engine::Vec2;
using engine::Vec3;
using models::MeshBuilder;

namespace {

using engine::Color;

MaterialPtr Make(const char* name, Color color, std::shared_ptr<engine::Texture> tex = nullptr,
                 const char* shader = "standard") {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->color = color;
    m->mainTexture = std::move(tex);
    m->shader = shader;
    return m;
}

MeshPtr UnitBox() {
    MeshBuilder b("unit-box");
    b.BlockBox({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
    return b.Finish();
}

// A prism with its ridge along x: 1 wide, 1 deep, 1 high.
MeshPtr PitchedRoof() {
    MeshBuilder b("pitched-roof");
    const Vec3 fl{-0.5f, 0, 0.5f}, fr{0.5f, 0, 0.5f}, bl{-0.5f, 0, -0.5f}, br{0.5f, 0, -0.5f};
    const Vec3 rl{-0.5f, 1, 0}, rr{0.5f, 1, 0};
    // The slope climbs 1 while going in 0.5, along (0, 1, -0.5). Its dot product with (0, 0.5, 1)
    // is 0.5 - 0.5 = 0, so this is the true normal of the unscaled roof.
    b.Quad(fl, fr, rr, rl, glm::normalize(Vec3{0, 0.5f, 1}), {0, 0}, {1, 0}, {1, 1}, {0, 1});
    b.Quad(br, bl, rl, rr, glm::normalize(Vec3{0, 0.5f, -1}), {0, 0}, {1, 0}, {1, 1}, {0, 1});
    b.Triangle(fl, rl, bl, -engine::kRight, {0, 0}, {0.5f, 1}, {1, 0});
    b.Triangle(fr, br, rr, engine::kRight, {0, 0}, {1, 0}, {0.5f, 1});
    return b.Finish();
}

// A ring-and-cone solid: `rings` of (height, radius) from the bottom, `sides` facets.
MeshPtr Lathe(const char* name, std::initializer_list<std::pair<float, float>> rings, int sides) {
    MeshBuilder b(name);
    const std::vector<std::pair<float, float>> r(rings);
    const float step = 6.2831853f / static_cast<float>(sides);
    // Each pair of neighbouring rings makes one band of `sides` faces, so a single ring gives
    // nothing. The crown's 4 rings and 7 sides make 14 quads and 7 triangles. No end caps are
    // added: the trunk stays open at both ends.
    for (std::size_t k = 0; k + 1 < r.size(); ++k)
        for (int i = 0; i < sides; ++i) {
            const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
            auto p = [&](std::size_t ring, float a) {
                return Vec3{r[ring].second * std::cos(a), r[ring].first, r[ring].second * std::sin(a)};
            };
            // One normal, taken at the facet's middle angle, serves all its corners and keeps the
            // facet flat-shaded. The upward 0.3 is the same for each band, whatever its slope.
            const Vec3 n = glm::normalize(Vec3{std::cos((a0 + a1) / 2), 0.3f, std::sin((a0 + a1) / 2)});
            const float u0 = static_cast<float>(i) / static_cast<float>(sides);
            const float u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
            const float v0 = static_cast<float>(k) / static_cast<float>(r.size() - 1);
            const float v1 = static_cast<float>(k + 1) / static_cast<float>(r.size() - 1);
            // The points of a ring of radius 0 coincide, so a quad would have a zero-length side;
            // a triangle to the tip replaces it. The test looks at the upper ring alone, so a tip
            // belongs last in the list.
            if (r[k + 1].second < 1e-4f)
                b.Triangle(p(k, a0), p(k, a1), p(k + 1, a0), n, {u0, v0}, {u1, v0}, {u0, v1});
            else
                b.Quad(p(k, a0), p(k, a1), p(k + 1, a1), p(k + 1, a0), n, {u0, v0}, {u1, v0}, {u1, v1},
                       {u0, v1});
        }
    return b.Finish();
}

CityAssets MakeAssets() {
    CityAssets a;
    a.asphalt = Make("asphalt", Color(1), AsphaltTexture());
    a.pavement = Make("pavement", Color(1), PavementTexture());
    a.kerb = Make("kerb", Color(1), KerbTexture());
    a.grass = Make("grass", Color(1), GrassTexture());
    a.gravel = Make("gravel", Color(1), GravelTexture());
    a.markingWhite = Make("marking-white", Color{0.95f, 0.95f, 0.93f, 1});
    a.markingYellow = Make("marking-yellow", Color{0.95f, 0.78f, 0.15f, 1});
    a.concrete = Make("concrete", Color{0.72f, 0.71f, 0.68f, 1});
    a.metal = Make("metal", Color{0.55f, 0.57f, 0.6f, 1});
    a.glass = Make("glass", Color{0.5f, 0.65f, 0.75f, 0.6f}, nullptr, "transparent");
    a.wood = Make("wood", Color{0.45f, 0.3f, 0.18f, 1});
    a.rail = Make("rail", Color{0.35f, 0.33f, 0.32f, 1});
    a.shelterRoof = Make("shelter-roof", Color{0.15f, 0.35f, 0.65f, 1});
    a.canopyRed = Make("canopy-red", Color{0.85f, 0.12f, 0.1f, 1});
    a.canopyWhite = Make("canopy-white", Color{0.95f, 0.95f, 0.95f, 1});
    a.barrierStripe = Make("barrier", Color(1), KerbTexture());
    a.signGreen = Make("sign-green", Color(1), SignTexture({0.05f, 0.45f, 0.2f, 1}));
    a.signBlue = Make("sign-blue", Color(1), SignTexture({0.1f, 0.25f, 0.65f, 1}));
    a.signTerminal = Make("sign-terminal", Color(1), SignTexture({0.65f, 0.1f, 0.1f, 1}));
    a.signFuel = Make("sign-fuel", Color(1), SignTexture({0.85f, 0.15f, 0.1f, 1}));
    a.lampPole = Make("lamp-pole", Color{0.4f, 0.42f, 0.45f, 1});
    a.lampGlow = Make("lamp-glow", Color{1.0f, 0.93f, 0.75f, 1}, nullptr, "unlit");
    a.lightHousing = Make("light-housing", Color{0.1f, 0.1f, 0.1f, 1});
    a.lightRed = Make("light-red", Color{0.9f, 0.1f, 0.05f, 1}, nullptr, "unlit");
    a.lightAmber = Make("light-amber", Color{0.95f, 0.65f, 0.05f, 1}, nullptr, "unlit");
    a.lightGreen = Make("light-green", Color{0.1f, 0.85f, 0.3f, 1}, nullptr, "unlit");
    a.treeTrunk = Make("tree-trunk", Color{0.4f, 0.28f, 0.18f, 1});
    a.treeCrown = Make("tree-crown", Color{0.2f, 0.5f, 0.18f, 1});
    a.childShirt = Make("child-shirt", Color{0.95f, 0.95f, 0.95f, 1});
    a.childSkin = Make("child-skin", Color{0.6f, 0.42f, 0.3f, 1});
    // The order must follow the values of map::Style, because `s` is both the index here and the
    // style cast below. The 4 variants match the wall colours FacadeTexture() holds per style.
    static const char* styleNames[5] = {"shophouse", "office", "house", "market", "mosque"};
    for (int s = 0; s < 5; ++s) {
        for (int v = 0; v < 4; ++v)
            a.facade[s][v] = Make(styleNames[s], Color(1), FacadeTexture(static_cast<map::Style>(s), v));
        a.roof[s] = Make("roof", Color(1), RoofTexture(static_cast<map::Style>(s)));
    }
    a.unitBox = UnitBox();
    // The trunk ends at 2.2 and the crown starts at 1.8, so at the same origin and scale they
    // overlap by 0.4 and the trunk's open top is inside the crown.
    a.trunk = Lathe("tree-trunk", {{0, 0.18f}, {2.2f, 0.12f}}, 6);
    a.crown = Lathe("tree-crown", {{1.8f, 0.6f}, {2.6f, 2.0f}, {4.2f, 1.8f}, {5.6f, 0.0f}}, 7);
    a.dome = Lathe("dome", {{0, 1.0f}, {0.45f, 0.92f}, {0.8f, 0.6f}, {1.0f, 0.0f}}, 10);
    a.pitchedRoof = PitchedRoof();
    return a;
}

}  // namespace

const CityAssets& Assets() {
    static const CityAssets assets = MakeAssets();
    return assets;
}

MeshPtr BuildingWalls(int bays, int floors, int depthBays) {
    static std::map<std::tuple<int, int, int>, MeshPtr> cache;
    // Looking up a new size inserts a null pointer, which marks the mesh as not yet built. `slot`
    // refers into the map, so the assignment at the end fills the cache without a second lookup.
    auto& slot = cache[{bays, floors, depthBays}];
    if (slot) return slot;
    const float hw = static_cast<float>(bays) * kBay * 0.5f, hd = static_cast<float>(depthBays) * kBay * 0.5f;
    const float h = static_cast<float>(floors) * kFloor;
    const float fb = static_cast<float>(bays), fd = static_cast<float>(depthBays),
                ff = static_cast<float>(floors);
    MeshBuilder b("building-walls");
    const Vec3 fl{-hw, 0, hd}, fr{hw, 0, hd}, bl{-hw, 0, -hd}, br{hw, 0, -hd}, up{0, h, 0};
    // Texture coordinates count bays and floors, so they pass 1 and rely on the texture repeating.
    // With 3 bays, 2 floors and 4 depth bays, this wall is 12 wide and 6.4 high with coordinates
    // up to (3, 2), and the side walls go up to (4, 2).
    b.Quad(fr, fl, fl + up, fr + up, engine::kForward, {0, 0}, {fb, 0}, {fb, ff}, {0, ff});
    b.Quad(bl, br, br + up, bl + up, -engine::kForward, {0, 0}, {fb, 0}, {fb, ff}, {0, ff});
    b.Quad(fl, bl, bl + up, fl + up, -engine::kRight, {0, 0}, {fd, 0}, {fd, ff}, {0, ff});
    b.Quad(br, fr, fr + up, br + up, engine::kRight, {0, 0}, {fd, 0}, {fd, ff}, {0, ff});
    slot = b.Finish();
    return slot;
}

}  // namespace content::city
