/*
 * Builds the game's procedural models in a test world and checks the results: mesh soundness,
 * size, triangle budget, sharing of meshes and materials, animation and lettering. Kinds() lists
 * builders with their limits, and one test feeds each entry through SurveyModel, which in turn
 * runs ExpectWellFormed on the meshes. The other tests build a few models themselves, set animator
 * parameters or component values, step the world with Frames() where the outcome depends on
 * running updates, and compare poses, handles or offsets. Pose() and Angle() serve the animation
 * tests by sampling a rig at a given time. Models share cached meshes and materials, so the
 * repeatability test drops its world and resets the shared state before it builds again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/models/buildings.h"
#include "content/models/bus_model.h"
#include "content/models/bus_parts.h"
#include "content/models/facilities.h"
#include "content/models/figures.h"
#include "content/models/garage_stage.h"
#include "content/models/props.h"
#include "content/models/rig.h"
#include "content/models/roadside.h"
#include "content/models/strobe_patterns.h"
#include "content/models/textures.h"
#include "content/models/train.h"
#include "content/models/vehicles.h"
#include "testkit/testkit.h"

namespace {

using engine::Vec3;

// What a model's meshes add up to, and where its visible parts reach (in the world; models are
// built at the origin).
struct Survey {
    std::size_t triangles = 0;
    std::size_t renderers = 0;
    // The box starts inside out, so the first corner taken in replaces both ends. A model with no
    // visible renderer keeps it that way and reports a size of about -2e9 on each axis, which
    // falls below any minimum in Kinds().
    Vec3 min{1e9f}, max{-1e9f};
    Vec3 size() const { return max - min; }
};

// Every mesh must be drawable as it is: whole triangles, indices in range, one unit normal and
// one uv per position, colours absent or one per position, finite positions inside the bounds.
void ExpectWellFormed(const engine::Mesh& m, const std::string& where) {
    // An ASSERT leaves just this function, so after a bad mesh the caller goes on to the next one.
    // The trace names the model and the mesh, as the checks themselves print bare numbers.
    SCOPED_TRACE(where + " / " + m.name);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The array sizes are settled before the loops below, which read normals by position index and
    // positions by the mesh's indices. Moving these checks down would let a short array be read
    // past its end.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_TRUE(m.colors.empty() || m.colors.size() == m.positions.size());
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3& p = m.positions[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-3f);
        for (int k = 0; k < 3; ++k) {
            // A tenth of a millimetre of slack takes up float rounding between the stored bounds
            // and the positions. Bounds left stale after vertices moved further than that fail
            // here.
            ASSERT_GE(p[k], m.boundsMin[k] - 1e-4f);
            ASSERT_LE(p[k], m.boundsMax[k] + 1e-4f);
        }
    }
    // No degenerate (zero-area) triangles.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        // The cross product's length is twice the triangle's area. A tiny triangle with two 1 mm
        // legs still gives 1e-6 and passes, while one that repeats a vertex gives 0 and fails.
        ASSERT_GT(glm::length(glm::cross(b - a, c - a)), 1e-9f);
    }
}

// Walks the renderers under root, hidden ones included, checks their meshes and adds up the
// totals. It returns a value, and gtest's ASSERT macros need a void function, so it uses EXPECT
// and skips a renderer without a mesh by hand.
Survey SurveyModel(engine::GameObject* root, const std::string& name) {
    Survey s;
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        EXPECT_TRUE(r->mesh) << name << ": " << r->gameObject()->name << " has no mesh";
        if (!r->mesh) continue;
        // The empty test comes first, so materials[0] is read just when there is a first material.
        EXPECT_FALSE(r->materials.empty() || !r->materials[0]) << name << ": " << r->gameObject()->name;
        ExpectWellFormed(*r->mesh, name);
        ++s.renderers;
        s.triangles += r->mesh->indices.size() / 3;
        // Hidden parts have been counted by now but don't stretch the box. A bus therefore pays
        // for both of its bodies in the triangle budget, while its measured size is that of the
        // body on show.
        if (!r->gameObject()->activeInHierarchy()) continue;
        const engine::Mat4 m = r->gameObject()->localToWorld();
        const Vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
        for (int c = 0; c < 8; ++c) {
            // The three bits of c choose low or high per axis: c = 5, binary 101, gives hi.x,
            // lo.y, hi.z. All eight corners are needed because a rotated part may reach furthest
            // with any of them. For such a part the result is the extent of its turned box, which
            // can exceed that of the mesh.
            const Vec3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
            const Vec3 p = Vec3(m * engine::Vec4(corner, 1));
            s.min = glm::min(s.min, p);
            s.max = glm::max(s.max, p);
        }
    }
    return s;
}

// The share of a closed body's surface (by area) whose normals point away from its middle.
float OutwardShare(const engine::Mesh& m) {
    // The middle is that of the bounding box, not the average of the vertices, so a finely meshed
    // detail on one side doesn't pull it over.
    const Vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
    float out = 0, all = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        // The direction comes from the order of the triangle's vertices, not from the stored
        // normals, so a body wound inside out is found even if its normals look right. The length
        // is twice the area, and the factor cancels in the final share.
        const Vec3 n = glm::cross(b - a, c - a);
        const float area = glm::length(n);
        all += area;
        if (glm::dot(n, (a + b + c) / 3.0f - centre) > 0) out += area;
    }
    // A mesh without area gives 0, which fails a minimum share instead of dividing by zero.
    return all > 0 ? out / all : 0;
}

// Adds nothing to WorldTest; it gives the suite its name. The tests rely on the inherited world(),
// Frames() and, for the rebuild from scratch, world_.
class ModelsTest : public testkit::WorldTest {};

// One row of the size and budget test. The builder is stored rather than called, so the models are
// made one at a time, inside the test, in the world it passes in.
struct Kind {
    // A bare pointer, so the text has to outlive the table. String literals do; a temporary
    // std::string would not.
    const char* name;
    std::function<engine::GameObject*(engine::World&)> build;
    Vec3 minSize, maxSize;  // plausible extents of the visible model, metres
    // Compared with the count from SurveyModel, which includes hidden parts.
    std::size_t maxTriangles;
};

// The fixed entries come first, then loops add the vehicles, trees, people and buildings. A new
// kind added here gets the mesh, size and budget checks without further code.
std::vector<Kind> Kinds() {
    using namespace models;
    std::vector<Kind> k = {
        {"bus SHD",
         [](engine::World& w) { return BuildBus(w).root; },
         {2.4f, 3.3f, 11.8f},
         {2.9f, 4.2f, 12.6f},
         15000},
        {"bus SDD",
         [](engine::World& w) {
             // Both bumpers are chosen so that they show and count towards the length, hence
             // limits of 12.0 to 13.2 m against 11.8 to 12.6 m for the plain bus.
             BusOptions o;
             o.sdd = true;
             o.frontBumper = 1;
             o.rearBumper = 2;
             return BuildBus(w, o).root;
         },
         {2.4f, 3.9f, 12.0f},
         {2.9f, 4.6f, 13.2f},
         15000},
        {"AI bus",
         [](engine::World& w) {
             // Without the interior the budget drops from 15000 to 6000 triangles, while the
             // extents stay those of the full bus because the cabin lies inside the shell.
             BusOptions o;
             o.interior = false;
             return BuildBus(w, o).root;
         },
         {2.4f, 3.3f, 11.8f},
         {2.9f, 4.2f, 12.6f},
         6000},
        {"train",
         [](engine::World& w) { return BuildTrain(w, 3).root; },
         {2.8f, 3.5f, 75},
         {3.2f, 4.2f, 81},
         2000},
        {"terminal",
         [](engine::World& w) { return BuildTerminal(w, "SEMARANG", 3).root; },
         {40, 6, 15},
         {60, 9, 22},
         800},
        {"toll plaza",
         [](engine::World& w) { return BuildTollPlaza(w, 3).root; },
         {10, 5.5f, 6},
         {16, 8, 10},
         1500},
        {"fuel station",
         [](engine::World& w) { return BuildFuelStation(w, 2).root; },
         {14, 5, 9},
         {24, 8, 14},
         1200},
        {"level crossing",
         [](engine::World& w) { return BuildLevelCrossing(w, 8, 120).root; },
         {110, 2.4f, 6},
         {130, 5, 12},
         800},
        {"shelter", [](engine::World& w) { return BuildShelter(w); }, {5, 2.5f, 2}, {8, 4, 4}, 400},
        {"fuel pump",
         [](engine::World& w) { return BuildFuelPump(w); },
         {0.6f, 1.5f, 0.4f},
         {2, 2.5f, 1.5f},
         200},
        {"toll booth",
         [](engine::World& w) { return BuildTollBooth(w); },
         {1.2f, 2.5f, 2.5f},
         {2.5f, 3.5f, 4},
         200},
        {"toll barrier",
         [](engine::World& w) { return BuildBarrier(w, 3, false).root; },
         {3, 1, 0.4f},
         {4, 1.5f, 1},
         300},
        {"traffic light",
         [](engine::World& w) { return BuildTrafficLight(w).root; },
         {0.3f, 4, 0.3f},
         {1, 5, 1},
         400},
        {"street lamp",
         [](engine::World& w) { return BuildStreetLamp(w).root; },
         {0.2f, 7.5f, 2},
         {1, 9, 3.5f},
         200},
        {"sign",
         [](engine::World& w) { return BuildSign(w, "HALTE", engine::Color(0, 0, 1, 1)); },
         {1, 2.4f, 0.05f},
         {2.5f, 3.5f, 0.5f},
         100},
        {"police car",
         [](engine::World& w) { return BuildPoliceCar(w).car.root; },
         {1.5f, 1.5f, 4},
         {2, 2, 5},
         800},
        {"horn audience",
         [](engine::World& w) { return BuildHornAudience(w, 6, 9).root; },
         {3, 0.7f, 0.2f},
         {4.5f, 1.5f, 1},
         3000},
        {"ticket scene",
         [](engine::World& w) { return BuildTicketScene(w).root; },
         {2.5f, 1.5f, 4},
         {4, 2.2f, 5},
         1400},
        {"garage stage",
         [](engine::World& w) { return BuildGarageStage(w).root; },
         {27, 6.5f, 23},
         {29, 7.5f, 25},
         300},
        {"ground",
         [](engine::World& w) {
             // A 20 by 10 m slab of two triangles. It is flat, so the lowest height allowed is 0,
             // and its budget of 2 is met exactly by one rectangle.
             return BuildGround(w, {20, 10}, ConcreteTexture(), 2);
         },
         {19.9f, 0, 9.9f},
         {20.1f, 0.01f, 10.1f},
         2},
    };
    for (int i = 0; i < kVehicleKinds; ++i) {
        const auto kind = static_cast<VehicleKind>(i);
        const bool big = kind == VehicleKind::MiniBus || kind == VehicleKind::Truck;
        // The lambda copies kind because it runs long after this loop step has ended; a reference
        // would dangle. The same goes for t, r and s in the loops below.
        k.push_back({VehicleName(kind), [kind](engine::World& w) { return BuildVehicle(w, kind, 3).root; },
                     big ? Vec3{2, 2.5f, 6.5f} : Vec3{1.5f, 1.3f, 3.4f},
                     big ? Vec3{2.6f, 3.6f, 8.5f} : Vec3{2, 2.1f, 5}, 800});
    }
    // The three arrays are matched by index, so a new tree kind needs an entry at the same place
    // in each, and a higher loop limit.
    const TreeKind trees[] = {TreeKind::Round, TreeKind::Palm, TreeKind::Cemara, TreeKind::Bush};
    const char* treeNames[] = {"tree round", "tree palm", "tree cemara", "tree bush"};
    const char* spriteNames[] = {"sprite round", "sprite palm", "sprite cemara", "sprite bush"};
    for (int i = 0; i < 4; ++i) {
        const TreeKind t = trees[i];
        // A sprite may use at most 8 triangles, against 800 for the modelled tree of the same kind
        // and seed.
        k.push_back({spriteNames[i],
                     [t](engine::World& w) { return BuildTreeSprite(w, t, 5); },
                     {1.2f, 1, 1.2f},
                     {10, 12, 10},
                     8});
        k.push_back({treeNames[i],
                     [t](engine::World& w) { return BuildTree(w, t, 5); },
                     {0.5f, 0.5f, 0.5f},
                     {12, 14, 12},
                     800});
    }
    // Matched by index with roleNames, as with the trees.
    const PersonRole roles[] = {PersonRole::Adult, PersonRole::Woman, PersonRole::Child,
                                PersonRole::Conductor, PersonRole::Police};
    const char* roleNames[] = {"person adult", "person woman", "person child", "person conductor",
                               "person police"};
    for (int i = 0; i < 5; ++i) {
        const PersonRole r = roles[i];
        k.push_back({roleNames[i],
                     [r](engine::World& w) {
                         return BuildPerson(w, {r, 3}).root;
                     },
                     {0.25f, 1.0f, 0.15f},
                     {0.8f, 2.0f, 0.6f},
                     600});
    }
    // The loop casts its index to BuildingStyle, so these names have to follow the order of that
    // enum. A mismatch would not fail the test but would put the wrong name on a printed row.
    const char* styles[] = {"shophouse", "office", "house", "market", "mosque"};
    for (int s = 0; s < 5; ++s)
        k.push_back({styles[s],
                     [s](engine::World& w) {
                         return BuildBuilding(w, {static_cast<BuildingStyle>(s), 3, 3, 3, 1});
                     },
                     {11, 9, 11},
                     {16, 32, 14},
                     500});
    return k;
}

TEST_F(ModelsTest, EveryKindBuildsWellFormedMeshesOfPlausibleSizeWithinItsBudget) {
    // The column widths match those of the row printed per model. The table shows how near each
    // model comes to its limits, which helps when a limit has to move.
    std::printf("%-16s %9s %9s   size (m)\n", "model", "triangles", "renderers");
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        engine::GameObject* root = kind.build(world());
        ASSERT_NE(root, nullptr);
        const Survey s = SurveyModel(root, kind.name);
        const Vec3 size = s.size();
        std::printf("%-16s %9zu %9zu   %.2f x %.2f x %.2f\n", kind.name, s.triangles, s.renderers, size.x,
                    size.y, size.z);
        // A model with no triangles would meet any upper limit, so the lower one is checked as
        // well.
        EXPECT_GT(s.triangles, 0u);
        EXPECT_LE(s.triangles, kind.maxTriangles);
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(size[a], kind.minSize[a]) << "axis " << a;
            EXPECT_LE(size[a], kind.maxSize[a]) << "axis " << a;
        }
        world().Destroy(root);
    }
}

TEST_F(ModelsTest, ClosedBodiesFaceOutwards) {
    using namespace models;
    // The pointers are borrowed from renderers in the world, so the models must stay undestroyed
    // until the last loop has read them.
    std::vector<std::pair<std::string, engine::Mesh*>> bodies;
    BusParts bus = BuildBus(world());
    bodies.emplace_back("bus shell",
                        bus.bodySHD->Find("Shell")->GetComponent<engine::MeshRenderer>()->mesh.get());
    // (The pickup's open bed and the truck's box stand apart from the cab, so their inner walls
    // rightly face the middle; the share is read on the closed bodies.)
    for (VehicleKind kind :
         {VehicleKind::Sedan, VehicleKind::Hatchback, VehicleKind::Angkot, VehicleKind::MiniBus}) {
        const int i = static_cast<int>(kind);
        VehicleParts v = BuildVehicle(world(), kind, 0);
        bodies.emplace_back(VehicleName(static_cast<VehicleKind>(i)),
                            v.body->GetComponent<engine::MeshRenderer>()->mesh.get());
    }
    engine::GameObject* shop = BuildBuilding(world(), {BuildingStyle::Shophouse, 2, 3, 2, 0});
    bodies.emplace_back("walls", shop->Find("Walls")->GetComponent<engine::MeshRenderer>()->mesh.get());
    // A closed box wound the right way scores 1 and one turned inside out scores 0. The limit of
    // 0.9 leaves up to a tenth of the area for recesses that face the middle.
    for (const auto& [name, mesh] : bodies) EXPECT_GT(OutwardShare(*mesh), 0.9f) << name;
}

TEST_F(ModelsTest, RepeatedObjectsShareMeshesAndMaterials) {
    using namespace models;
    // Finds a named part at any depth and gives its renderer. The result isn't tested for null, so
    // the part has to exist under that name.
    auto mesh = [](engine::GameObject* o, const char* part) {
        return o->FindDeep(part)->GetComponent<engine::MeshRenderer>();
    };
    engine::GameObject* a = BuildTree(world(), TreeKind::Round, 1);
    engine::GameObject* b = BuildTree(world(), TreeKind::Round, 2);
    // Compares the handles, not the contents: both trees must point at the very same mesh, though
    // their seeds differ. An equal copy would fail.
    EXPECT_EQ(mesh(a, "Crown")->mesh, mesh(b, "Crown")->mesh);
    EXPECT_EQ(mesh(a, "Crown")->materials[0], mesh(b, "Crown")->materials[0]);
    // Flat trees of every kind draw with the one sprite material, each from its own atlas cell
    // that has both leaves and clear surroundings.
    const TexturePtr atlas = TreeSpriteAtlas();
    for (TreeKind t : {TreeKind::Round, TreeKind::Palm, TreeKind::Cemara, TreeKind::Bush}) {
        engine::MeshRenderer* r = mesh(BuildTreeSprite(world(), t, 3), "Sprite");
        EXPECT_EQ(r->materials[0], SpriteMaterial());
        // In the usual alpha test a texel is dropped when its alpha lies below the cutoff, so a
        // cutoff of 0 would drop nothing and the sprite would show as a full rectangle.
        EXPECT_GT(SpriteMaterial()->GetFloat("_Cutoff"), 0);
        // The range starts reversed, low at 1 and high at 0, so the mesh's own uvs set both ends.
        // What comes out is the atlas cell this sprite uses.
        engine::Vec2 lo{1}, hi{0};
        for (const engine::Vec2& uv : r->mesh->uvs) lo = glm::min(lo, uv), hi = glm::max(hi, uv);
        int clear = 0, opaque = 0;
        // Turns the uv range into texel rows and columns; a low end of 0.5 starts at 128. The
        // factor 256 has to match the atlas size, or the loops would look at another cell.
        for (int y = static_cast<int>(lo.y * 256); y < static_cast<int>(hi.y * 256); ++y)
            for (int x = static_cast<int>(lo.x * 256); x < static_cast<int>(hi.x * 256); ++x) {
                // Four bytes per texel, alpha last. With a width of 256, texel x = 2, y = 1 has
                // its alpha at (256 + 2) * 4 + 3 = 1035.
                const std::uint8_t alpha =
                    atlas->rgba[static_cast<std::size_t>((y * atlas->width + x) * 4 + 3)];
                // The comparison adds 0 or 1. Texels with partial alpha, such as soft edges, count
                // on neither side.
                clear += alpha == 0;
                opaque += alpha == 255;
            }
        EXPECT_GT(clear, 1000) << static_cast<int>(t);
        EXPECT_GT(opaque, 1000) << static_cast<int>(t);
    }
    engine::GameObject* s1 = BuildBuilding(world(), {BuildingStyle::Office, 2, 4, 2, 1});
    engine::GameObject* s2 = BuildBuilding(world(), {BuildingStyle::Office, 2, 4, 2, 1});
    EXPECT_EQ(mesh(s1, "Walls")->mesh, mesh(s2, "Walls")->mesh);
    EXPECT_EQ(mesh(s1, "Walls")->materials[0], mesh(s2, "Walls")->materials[0]);
    VehicleParts c1 = BuildVehicle(world(), VehicleKind::Sedan, 4),
                 c2 = BuildVehicle(world(), VehicleKind::Sedan, 4);
    EXPECT_EQ(c1.body->GetComponent<engine::MeshRenderer>()->mesh,
              c2.body->GetComponent<engine::MeshRenderer>()->mesh);
    EXPECT_EQ(c1.paint, c2.paint);
    // A different variant number must lead to a different paint; without this the equality above
    // would also hold if all sedans shared one.
    EXPECT_NE(c1.paint, BuildVehicle(world(), VehicleKind::Sedan, 5).paint);
    // Two buses share their shell and seats; each keeps its own paint for the garage to change.
    BusParts p = BuildBus(world()), q = BuildBus(world());
    EXPECT_EQ(mesh(p.bodySHD, "Shell")->mesh, mesh(q.bodySHD, "Shell")->mesh);
    // Compares seat 0 of one bus with seat 5 of the other, so it covers sharing both between buses
    // and among the seats of one bus.
    EXPECT_EQ(p.seats[0]->GetComponent<engine::MeshRenderer>()->mesh,
              q.seats[5]->GetComponent<engine::MeshRenderer>()->mesh);
    EXPECT_NE(p.liveryMaterial, q.liveryMaterial);
    // Traffic buses of one livery and rim share theirs.
    BusOptions traffic;
    traffic.interior = false;
    // This switch makes the difference: the two buses above, built with the default options, got
    // separate livery materials.
    traffic.ownMaterials = false;
    traffic.livery = 4;
    BusParts t1 = BuildBus(world(), traffic), t2 = BuildBus(world(), traffic);
    EXPECT_EQ(t1.liveryMaterial, t2.liveryMaterial);
    EXPECT_EQ(t1.velgMaterial, t2.velgMaterial);
    EXPECT_EQ(t1.liveryMaterial->mainTexture, LiveryTexture(4));
    // Only the livery changes, so the cached material must depend on it. Otherwise all traffic
    // would wear whichever livery was built first.
    traffic.livery = 5;
    EXPECT_NE(BuildBus(world(), traffic).liveryMaterial, t1.liveryMaterial);
}

// The dimensions are compared too, because images of 2 by 8 and 4 by 4 texels hold the same number
// of bytes.
bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

TEST_F(ModelsTest, GarageItemsAreAtLeastEightLiveriesAndRimsAndThreeBumpersEachWay) {
    using namespace models;
    ASSERT_GE(kLiveryCount, 8);
    ASSERT_GE(kRimCount, 8);
    ASSERT_EQ(kBumperCount, 3);
    std::set<std::string> names;
    for (int i = 0; i < kLiveryCount; ++i) {
        const TexturePtr t = LiveryTexture(i);
        // Checked with ASSERT because the alpha lookups further down index straight into this
        // array.
        ASSERT_EQ(t->rgba.size(), static_cast<std::size_t>(t->width * t->height) * 4);
        names.insert(LiveryName(i));
        // Looks at earlier liveries only, so no texture meets itself and each pair is compared
        // once: 28 pairs for 8 liveries.
        for (int j = 0; j < i; ++j) EXPECT_FALSE(SamePixels(*t, *LiveryTexture(j))) << i << " vs " << j;
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kLiveryCount));
    // Every livery's glass is see-through, the windscreen clearer than the side windows, and
    // the paint opaque.
    for (int i = 0; i < kLiveryCount; ++i) {
        const TexturePtr t = LiveryTexture(i);
        // Reads the texel under a uv by cutting off the fraction. Both u and v must stay below 1,
        // since 1 would give a column or row just past the image.
        auto alpha = [&](float u, float v) {
            const int x = static_cast<int>(u * static_cast<float>(t->width));
            const int y = static_cast<int>(v * static_cast<float>(t->height));
            return t->rgba[static_cast<std::size_t>((y * t->width + x) * 4 + 3)];
        };
        // Row 490 of an image 512 high, about 0.957 of the way along v. Written as a share, it
        // still finds the glass band if the texture is made at another size.
        const float glassV = 490.0f / 512.0f;
        EXPECT_LT(alpha(0.62f, glassV), 200) << i;  // side windows
        EXPECT_LT(alpha(0.87f, glassV), 90) << i;   // windscreen
        // The two limits above don't settle the order: alphas of 80 at the side and 85 in front
        // would pass both and fail here.
        EXPECT_LT(alpha(0.87f, glassV), alpha(0.62f, glassV)) << i;
        EXPECT_EQ(alpha(0.3f, 0.1f), 255) << i;  // the left side's paint
    }
    // Stored as pairs because std::pair has the ordering a std::set needs. The set's size then
    // shows whether two rims share a cell.
    std::set<std::pair<float, float>> offsets;
    for (int i = 0; i < kRimCount; ++i) {
        const engine::Vec2 o = RimOffset(i);
        // A rim's cell spans a quarter of the texture each way, so its offset may be at most 0.75;
        // beyond that the cell would run over the edge.
        EXPECT_TRUE(o.x >= 0 && o.y >= 0 && o.x + 0.25f <= 1 && o.y + 0.25f <= 1) << i;
        offsets.insert({o.x, o.y});
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(SamePixels(*RimSprite(i), *RimSprite(j))) << i << " vs " << j;
    }
    EXPECT_EQ(offsets.size(), static_cast<std::size_t>(kRimCount));
    // The two builders have the same signature, so one loop over function pointers covers the
    // front and the rear bumpers.
    for (auto make : {&FrontBumperMesh, &RearBumperMesh})
        for (int i = 0; i < kBumperCount; ++i) {
            ExpectWellFormed(*make(i), "bumper");
            for (int j = 0; j < i; ++j) EXPECT_NE(make(i)->positions, make(j)->positions) << i << " vs " << j;
        }
    // The bumpers sit on the ends of the 12 m body.
    EXPECT_NEAR(FrontBumperMesh(0)->boundsMin.z, 5.95f, 0.1f);
    // The nose points along +z, so the rear bumper begins where the body ends on the negative
    // side. Half of 12 m is 6 m, and the tolerance allows -6.05 to -5.85.
    EXPECT_NEAR(RearBumperMesh(0)->boundsMax.z, -5.95f, 0.1f);
}

TEST_F(ModelsTest, GarageChoicesShowOnTheBus) {
    using namespace models;
    BusOptions o;
    o.livery = 3;
    o.rim = 6;
    o.frontBumper = 2;
    BusParts bus = BuildBus(world(), o);
    EXPECT_EQ(bus.liveryMaterial->mainTexture, LiveryTexture(3));
    // The windows are part of the livery picture, so the glass material must switch to the same
    // texture as the paint. If it kept another, the glass would not match the body.
    EXPECT_EQ(bus.kacaMaterial->mainTexture, LiveryTexture(3));
    EXPECT_EQ(bus.velgMaterial->textureOffset, RimOffset(6));
    EXPECT_EQ(bus.frontBumper->mesh, FrontBumperMesh(2));
    EXPECT_TRUE(bus.frontBumper->gameObject()->activeSelf());
    // No rear bumper was chosen in the options above, so the part exists but stays hidden.
    EXPECT_FALSE(bus.rearBumper->gameObject()->activeSelf());
    EXPECT_TRUE(bus.bodySHD->activeSelf());
    EXPECT_FALSE(bus.bodySDD->activeSelf());
    EXPECT_FALSE(bus.strobo->activeSelf());
    EXPECT_FALSE(bus.lights->activeSelf());
    EXPECT_EQ(bus.strobePoints.size(), 6u);
    EXPECT_EQ(bus.seats.size(), 40u);
    EXPECT_EQ(bus.stairs.size(), 4u);
    EXPECT_NE(bus.supir, nullptr);
    EXPECT_NE(bus.lightLeft, nullptr);
    EXPECT_NE(bus.lightRight, nullptr);
    // The mirror views start hidden and look back along the body from either side.
    ASSERT_NE(bus.sideMirror, nullptr);
    EXPECT_FALSE(bus.sideMirror->activeSelf());
    const auto mirrors = bus.sideMirror->GetComponentsInChildren<engine::Camera>(true);
    ASSERT_EQ(mirrors.size(), 2u);
    for (auto* cam : mirrors) {
        // The cosine limit of 0.95 lets a mirror camera turn about 18 degrees away from straight
        // back.
        EXPECT_LT(cam->gameObject()->forward().z, -0.95f);
        EXPECT_GT(std::fabs(cam->gameObject()->position().x), 1.25f);
        EXPECT_GT(cam->depth, 0);
    }
    for (auto* w : bus.wheels) ASSERT_NE(w, nullptr);
    // The lenses map v 0.02 .. 0.42 of the lamp texture; the lit offset keeps them inside it.
    for (const engine::Vec2& uv : bus.root->Find("Lamps")->GetComponent<engine::MeshRenderer>()->mesh->uvs) {
        EXPECT_GE(uv.y, 0);
        // With lenses reaching v = 0.42 the offset may be at most 0.58.
        EXPECT_LE(uv.y + kLampLitOffset.y, 1);
    }
    // The offset must also exceed the height of the unlit band, or lit lenses would still show
    // part of it. An offset of 0.5, for example, would move 0.02 .. 0.42 to 0.52 .. 0.92, clear of
    // the old band.
    EXPECT_GT(kLampLitOffset.y, 0.42f);
}

TEST_F(ModelsTest, SwitchingTheBodyBringsItsOwnDoorCabinAndRoof) {
    using namespace models;
    BusParts bus = BuildBus(world());
    // Joints 0 and 1 are the leaves of the high-deck body, 2 and 3 those of the double deck. The
    // visibility checks below depend on that order.
    const auto* doorRig = bus.door->GetComponent<Rig>();
    ASSERT_EQ(doorRig->joints.size(), 4u);  // a pair of leaves per body
    auto shows = [](engine::GameObject* o) { return o->activeInHierarchy(); };
    // A frame has to pass before visibility is read, as the parts that belong to a body are
    // switched during an update and not at the moment the body is.
    Frames(1);
    EXPECT_TRUE(shows(bus.bodySHD->Find("Cabin")));
    EXPECT_FALSE(shows(bus.bodySDD->Find("Cabin")));
    EXPECT_TRUE(shows(doorRig->joints[0].get()));
    EXPECT_FALSE(shows(doorRig->joints[2].get()));
    const float roof = bus.strobo->localPosition.y;
    // The garage's body choice hides the high-deck body; the double deck takes over.
    bus.bodySHD->SetActive(false);
    Frames(1);
    // The test never activates this body itself; it must follow from the other one being hidden.
    EXPECT_TRUE(bus.bodySDD->activeSelf());
    EXPECT_TRUE(shows(bus.bodySDD->Find("Cabin")));
    EXPECT_FALSE(shows(doorRig->joints[0].get()));
    EXPECT_TRUE(shows(doorRig->joints[2].get()));
    // The strobe bar rides on the taller roof, just above it.
    const float sddRoof = bus.bodySDD->Find("Shell")->GetComponent<engine::MeshRenderer>()->mesh->boundsMax.y;
    // Mesh bounds are local, so the bar's parent's height is added to compare its underside with
    // the shell's roof. This holds while Bar itself sits unshifted under its parent.
    const float bar = bus.strobo->Find("Bar")->GetComponent<engine::MeshRenderer>()->mesh->boundsMin.y +
                      bus.strobo->localPosition.y;
    EXPECT_GT(bus.strobo->localPosition.y, roof + 0.5f);
    EXPECT_GT(bar, sddRoof);
    EXPECT_LT(bar, sddRoof + 0.4f);
    bus.bodySHD->SetActive(true);
    Frames(1);
    EXPECT_FALSE(bus.bodySDD->activeSelf());
    // Must return to the very height it began with, so that switching back and forth doesn't let
    // the bar creep.
    EXPECT_FLOAT_EQ(bus.strobo->localPosition.y, roof);
}

TEST_F(ModelsTest, DashboardNeedlesAndGearFollowTheValuesTheGameWrites) {
    using namespace models;
    BusParts bus = BuildBus(world());
    auto* dash = bus.dashboard->GetComponent<BusDashboard>();
    ASSERT_NE(dash, nullptr);
    Frames(1);
    // The starting rotations are read after one frame and before any value is written. The turns
    // below are measured from these, not from an unrotated needle.
    const engine::Quat speed0 = dash->speedNeedle->localRotation, rpm0 = dash->rpmNeedle->localRotation,
                       fuel0 = dash->fuelNeedle->localRotation;
    const engine::Vec2 gear0 = dash->gearMaterial->textureOffset;
    dash->speed = 60;
    dash->rpm = 2000;
    dash->fuel = 0.25f;
    dash->gear = 0;
    Frames(1);
    // Half the speed scale is half of the 240 degree sweep away from its start.
    EXPECT_NEAR(glm::degrees(glm::angle(dash->speedNeedle->localRotation * glm::inverse(speed0))), 120, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(dash->rpmNeedle->localRotation * glm::inverse(rpm0))), 120, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(dash->fuelNeedle->localRotation * glm::inverse(fuel0))), 120, 0.5f);
    EXPECT_NE(dash->gearMaterial->textureOffset, gear0);
    // Beyond the scale the needle rests at its end.
    dash->speed = 500;
    Frames(1);
    // The angle is twice the arc cosine of the quaternion's w. For 240 degrees w is cos 120 =
    // -0.5, which reads back as 240. The same rotation with its sign flipped would read as 120, so
    // the needle's quaternion has to keep its sign.
    EXPECT_NEAR(glm::degrees(glm::angle(dash->speedNeedle->localRotation * glm::inverse(speed0))), 240, 0.5f);
}

// Whether the segment from a to b passes through any triangle of the mesh (placed by `m`).
bool Blocks(const engine::Mesh& mesh, const engine::Mat4& m, Vec3 a, Vec3 b) {
    // Solves a + s * d = p0 + u * e1 + v * e2 for each triangle, the Moller-Trumbore method. The
    // direction is left unnormalised, so s runs from 0 at a to 1 at b.
    const Vec3 d = b - a;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 p0 = Vec3(m * engine::Vec4(mesh.positions[mesh.indices[t]], 1));
        const Vec3 e1 = Vec3(m * engine::Vec4(mesh.positions[mesh.indices[t + 1]], 1)) - p0;
        const Vec3 e2 = Vec3(m * engine::Vec4(mesh.positions[mesh.indices[t + 2]], 1)) - p0;
        const Vec3 pv = glm::cross(d, e2);
        const float det = glm::dot(e1, pv);
        // Near zero, the segment runs parallel to the triangle or the triangle has no area, and
        // the divisions below would blow up. The sign of det is ignored, so a triangle blocks from
        // its back as well as its front.
        if (std::fabs(det) < 1e-9f) continue;
        const Vec3 tv = a - p0;
        const float u = glm::dot(tv, pv) / det;
        const Vec3 qv = glm::cross(tv, e1);
        const float v = glm::dot(d, qv) / det, s = glm::dot(e2, qv) / det;
        // The point lies inside the triangle when u and v are not negative and add up to at most
        // 1. The margin on s ignores hits within a thousandth of either end, 1 cm on a 10 m
        // segment, so a surface touching an endpoint doesn't count.
        if (u >= 0 && v >= 0 && u + v <= 1 && s > 1e-3f && s < 1 - 1e-3f) return true;
    }
    return false;
}

TEST_F(ModelsTest, TheDriverSeesTheInstrumentsAndTheRoadAhead) {
    using namespace models;
    BusParts bus = BuildBus(world());
    const Vec3 eye = bus.cabEye->position();
    // Gathers what could stand in the way. The loop leaves out bus.supir and everything under it,
    // so its own meshes don't count as hiding the view.
    std::vector<engine::MeshRenderer*> cab;
    for (auto* r : bus.interior->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->gameObject() != bus.supir && !r->gameObject()->IsChildOf(bus.supir)) cab.push_back(r);
    // Tests the line from the eye to the target against the gathered parts and stops at the first
    // hit, naming the part in the failure. The instrument being looked at is passed as own and
    // skipped; for the road it is null, so nothing is skipped.
    auto seen = [&](Vec3 target, const engine::GameObject* own) {
        for (auto* r : cab)
            if (r->gameObject() != own && Blocks(*r->mesh, r->gameObject()->localToWorld(), eye, target)) {
                ADD_FAILURE() << r->gameObject()->name << " hides " << (own ? own->name : "the road");
                return false;
            }
        return true;
    };
    for (const char* face : {"SpeedFace", "RpmFace", "FuelFace", "Gear"}) {
        const engine::GameObject* o = bus.dashboard->Find(face);
        ASSERT_NE(o, nullptr) << face;
        // Just in front of the face, towards the driver.
        EXPECT_TRUE(seen(o->position() + glm::normalize(eye - o->position()) * 0.01f, o)) << face;
    }
    // The road 8 m ahead of the bus's nose, in the driver's lane of sight.
    EXPECT_TRUE(seen(bus.root->TransformPoint({0.62f, 0, 14}), nullptr));
}

// Samples the rig with the animator's present state and parameters, without advancing the world.
// Both components must sit on this same object. Where an object carries several rigs, look for the
// right one by kind, as the crossing test does.
std::vector<models::JointPose> Pose(const engine::GameObject* o, float time) {
    std::vector<models::JointPose> out;
    o->GetComponent<models::Rig>()->Evaluate(*o->GetComponent<engine::Animator>(), time, out);
    return out;
}

// The size of the turn from b to a in degrees, whichever axis it is about.
float Angle(const models::JointPose& a, const models::JointPose& b) {
    return glm::degrees(glm::angle(a.rotation * glm::inverse(b.rotation)));
}

TEST_F(ModelsTest, DoorOpensAndClosesWithItsClipRunningEitherWay) {
    using namespace models;
    BusParts bus = BuildBus(world());
    const auto* rig = bus.door->GetComponent<Rig>();
    ASSERT_TRUE(rig->HasState("Door"));
    // Taken before any clip plays, as the reference for all the angles below.
    const auto shut = Pose(bus.door, 0);
    bus.doorAnimator->SetFloat("speed", 1);
    bus.doorAnimator->Play("Door", 0, 0);
    // Time 0 is passed each time, yet the angles below change: the door's pose comes from how far
    // its clip has run on the animator, not from the time argument. Here playing has just begun
    // and nothing may jump.
    EXPECT_NEAR(Angle(Pose(bus.door, 0)[0], shut[0]), 0, 0.1f);
    Frames(70);  // over its 1 s length: it stays open
    EXPECT_NEAR(Angle(Pose(bus.door, 0)[0], shut[0]), rig->openAngle, 0.5f);
    EXPECT_NEAR(Angle(Pose(bus.door, 0)[1], shut[1]), rig->openAngle, 0.5f);
    bus.doorAnimator->SetFloat("speed", -1);
    // Starts at the end of the clip because it runs backwards. From 0 it would have nothing left
    // to play and the door would snap shut.
    bus.doorAnimator->Play("Door", 0, 1);
    EXPECT_NEAR(Angle(Pose(bus.door, 0)[0], shut[0]), rig->openAngle, 0.5f);
    Frames(30);
    // The limits stay 20 degrees from either end rather than asking for exactly half, so the door
    // may speed up and slow down on its way.
    const float half = Angle(Pose(bus.door, 0)[0], shut[0]);
    EXPECT_GT(half, 20);
    EXPECT_LT(half, rig->openAngle - 20);
    Frames(40);
    EXPECT_NEAR(Angle(Pose(bus.door, 0)[0], shut[0]), 0, 0.1f);
}

TEST_F(ModelsTest, WipersSweepOnlyWhileOnAndSendTheirEvents) {
    using namespace models;
    BusParts bus = BuildBus(world());
    const engine::GameObject* wipers = bus.wiperAnimator->gameObject();
    const auto* rig = wipers->GetComponent<Rig>();
    ASSERT_TRUE(rig->HasState("Wiper"));
    // Holds half a period, when the blade is at the far end of its sweep, as the check against
    // openAngle shows.
    const float quarter = rig->period * 0.5f;
    EXPECT_NEAR(Angle(Pose(wipers, quarter)[0], Pose(wipers, 0)[0]), 0, 0.01f);
    std::vector<std::string_view> events;
    rig->Events(*bus.wiperAnimator, 0, 2 * rig->period, events);
    EXPECT_TRUE(events.empty());
    bus.wiperAnimator->SetBool("BoolOn", true);
    EXPECT_NEAR(Angle(Pose(wipers, quarter)[0], Pose(wipers, 0)[0]), rig->openAngle, 0.5f);
    rig->Events(*bus.wiperAnimator, 0, 2 * rig->period, events);
    // Two periods give two strokes each way. The order counts as well, so swapped event names
    // would fail.
    EXPECT_EQ(events, (std::vector<std::string_view>{"WiperDown", "WiperUp", "WiperDown", "WiperUp"}));
}

TEST_F(ModelsTest, WinkersBlinkAndClick) {
    using namespace models;
    BusParts bus = BuildBus(world());
    for (engine::GameObject* sein : {bus.seinKiri, bus.seinKanan, bus.binarSeinKiri, bus.binarSeinKanan}) {
        ASSERT_NE(sein, nullptr);
        EXPECT_FALSE(sein->activeSelf());
        const auto* rig = sein->GetComponent<Rig>();
        // A lamp goes out by scaling its joint to nothing, so 1 is lit and 0 dark. The objects are
        // still inactive here; Pose() asks the rig directly and needs no frame to run.
        EXPECT_EQ(Pose(sein, 0.1f * rig->period)[0].scale, 1);
        EXPECT_EQ(Pose(sein, 0.8f * rig->period)[0].scale, 0);
        std::vector<std::string_view> events;
        rig->Events(*sein->GetComponent<engine::Animator>(), 0, 2 * rig->period, events);
        EXPECT_EQ(events, (std::vector<std::string_view>{"Winker2", "Winker1", "Winker2", "Winker1"}));
    }
}

TEST_F(ModelsTest, PeopleHaveTheirClipsAsAnimatorStates) {
    using namespace models;
    const auto& clips = FigureClipNames();
    ASSERT_EQ(clips.size(), 5u);
    // Pins the positions as well as the names, so reordering the list fails even if it still holds
    // the same clips.
    EXPECT_EQ(clips[1], "Walk");
    EXPECT_EQ(clips[2], "Climb");
    EXPECT_EQ(clips[3], "Sit");
    FigureParts f = BuildPerson(world(), {PersonRole::Adult, 4});
    const auto* rig = f.root->GetComponent<Rig>();
    for (const char* state : {"Idle", "Walk", "Climb", "Sit", "Drive", "Wave", "Cheer", "Whistle"})
        EXPECT_TRUE(rig->HasState(state)) << state;
    for (const std::string& clip : clips) EXPECT_TRUE(rig->HasState(clip)) << clip;
    // The states are declared on the animator with their lengths (an undeclared one gets 1 s).
    f.animator->Play("Climb");
    EXPECT_FLOAT_EQ(f.animator->GetCurrentState().length, 1.2f);
    f.animator->Play("Sit");
    EXPECT_FLOAT_EQ(f.animator->GetCurrentState().length, 2.0f);
    // Each pose differs: seated hips drop, a stride swings the legs, walking over idle too.
    f.animator->Play("Idle");
    // Sampled while Idle is playing, before another state replaces it. The later poses use the
    // same time of 0.25, so a difference comes from the state and not from the clock.
    const auto idle = Pose(f.root, 0.25f);
    f.animator->Play("Sit");
    EXPECT_LT(Pose(f.root, 0.25f)[kHips].position.y, idle[kHips].position.y - 0.3f);
    f.animator->Play("Walk", 0, 0.25f);
    EXPECT_GT(Angle(Pose(f.root, 0.25f)[kLegL], idle[kLegL]), 15);
    f.animator->Play("Climb", 0, 0.25f);
    EXPECT_GT(Angle(Pose(f.root, 0.25f)[kLegL], idle[kLegL]), 15);
    f.animator->Play("Idle");
    // The state stays Idle; the flag alone has to bring in the stride.
    f.animator->SetBool("boolWalk", true);
    EXPECT_GT(Angle(Pose(f.root, 0.25f)[kLegL], idle[kLegL]), 15);
}

TEST_F(ModelsTest, BarrierArmsFollowTheGateClipBothWays) {
    using namespace models;
    BarrierParts toll = BuildBarrier(world(), 3, false);
    // The last argument sets which way the arm rests, so the same Gate clip lifts the toll arm and
    // lowers this one. BarrierAmount is 0 for an arm that is down and 1 for one that is up.
    BarrierParts crossing = BuildBarrier(world(), 3, true);
    const auto* tollRig = toll.root->GetComponent<Rig>();
    ASSERT_TRUE(tollRig->HasState("Gate"));
    // At rest a toll arm is down and a crossing arm is up.
    EXPECT_FLOAT_EQ(tollRig->BarrierAmount(*toll.animator), 0);
    EXPECT_FLOAT_EQ(crossing.root->GetComponent<Rig>()->BarrierAmount(*crossing.animator), 1);
    for (BarrierParts* b : {&toll, &crossing}) {
        b->animator->SetFloat("multiplier", 1);
        b->animator->Play("Gate", 0, 0.1f);
    }
    // Long enough for the clip to reach its end, from which the amounts must not drift, as they
    // are compared with exactly 1 and 0.
    Frames(100);
    EXPECT_FLOAT_EQ(tollRig->BarrierAmount(*toll.animator), 1);
    EXPECT_FLOAT_EQ(crossing.root->GetComponent<Rig>()->BarrierAmount(*crossing.animator), 0);
    // The amount is just a number; this checks that the joint really turns by the full angle from
    // its rest pose.
    EXPECT_NEAR(Angle(Pose(toll.root, 0)[0], tollRig->rest[0]), tollRig->openAngle, 0.5f);
    toll.animator->SetFloat("multiplier", -1);
    toll.animator->Play("Gate", 0, 1);
    Frames(100);
    EXPECT_FLOAT_EQ(tollRig->BarrierAmount(*toll.animator), 0);
    EXPECT_NEAR(Angle(Pose(toll.root, 0)[0], tollRig->rest[0]), 0, 0.1f);
}

TEST_F(ModelsTest, CrossingLampsAlternateOnlyWhileBlinking) {
    using namespace models;
    CrossingParts c = BuildLevelCrossing(world(), 8);
    ASSERT_EQ(c.posts.size(), 2u);
    // The third argument is left out here, so this is the default spread of 200 m, not the 120
    // that Kinds() passes.
    EXPECT_NEAR(glm::distance(c.leftSide->position(), c.rightSide->position()), 200, 0.01f);
    for (const BarrierParts& post : c.posts) {
        // A post's root can carry a rig for the arm and another for the lamps, so the lamps are
        // searched for by kind rather than taking whichever GetComponent finds.
        const Rig* lamps = nullptr;
        for (auto* r : post.root->GetComponents<Rig>())
            if (r->kind == RigKind::WarningLamps) lamps = r;
        ASSERT_NE(lamps, nullptr);
        std::vector<JointPose> pose;
        lamps->Evaluate(*post.animator, 0.1f, pose);
        ASSERT_EQ(pose.size(), 2u);
        EXPECT_EQ(pose[0].scale + pose[1].scale, 0);
        post.animator->SetBool("boolBlink", true);
        for (float t : {0.1f, 0.6f}) {
            lamps->Evaluate(*post.animator, t, pose);
            // The scales are 0 or 1, so a sum of 1 means exactly one lamp is lit. The sum can't
            // tell which, hence the comparison of the two moments below.
            EXPECT_EQ(pose[0].scale + pose[1].scale, 1) << t;
        }
        std::vector<JointPose> later;
        lamps->Evaluate(*post.animator, 0.6f, later);
        lamps->Evaluate(*post.animator, 0.1f, pose);
        EXPECT_NE(pose[0].scale, later[0].scale);
    }
}

TEST_F(ModelsTest, PoliceLightsFlashAndTheChildrenCanCheer) {
    using namespace models;
    TicketSceneParts ticket = BuildTicketScene(world());
    EXPECT_EQ(ticket.root->name, "SceneTilang");
    EXPECT_TRUE(ticket.car.animator->GetBool("boolBlink"));
    const Rig* bar = ticket.car.car.root->GetComponent<Rig>();
    std::vector<JointPose> early, late;
    bar->Evaluate(*ticket.car.animator, 0.1f, early);
    // Half a period later the other lamp must be lit.
    bar->Evaluate(*ticket.car.animator, 0.1f + bar->period * 0.5f, late);
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0].scale + early[1].scale, 1);
    EXPECT_NE(early[0].scale, late[0].scale);
    EXPECT_TRUE(ticket.officer.root->GetComponent<Rig>()->HasState("Whistle"));
    // The police car wears its own paint; the white traffic sedans keep theirs.
    EXPECT_NE(ticket.car.car.paint, BuildVehicle(world(), VehicleKind::Sedan, 0).paint);

    HornAudienceParts group = BuildHornAudience(world(), 5, 3);
    ASSERT_EQ(group.children.size(), 5u);
    // Equal positions collapse into one entry, so five entries mean that no two children stand at
    // the same x.
    std::set<float> xs;
    for (const FigureParts& child : group.children) {
        EXPECT_TRUE(child.root->GetComponent<Rig>()->HasState("Cheer"));
        EXPECT_TRUE(child.root->GetComponent<Rig>()->HasState("Wave"));
        EXPECT_LT(child.root->localScale.y, 1);  // children
        xs.insert(child.root->localPosition.x);
    }
    EXPECT_EQ(xs.size(), 5u);  // side by side, not on top of each other
    // The group is capped: asking for 40 children gives 12.
    EXPECT_EQ(BuildHornAudience(world(), 40, 3).children.size(), 12u);
}

TEST_F(ModelsTest, FacilitiesGiveTheMapsTheirPlaces) {
    using namespace models;
    TollPlazaParts toll = BuildTollPlaza(world(), 4);
    EXPECT_EQ(toll.barriers.size(), 4u);
    EXPECT_EQ(toll.booths.size(), 4u);
    FuelStationParts pom = BuildFuelStation(world(), 3);
    // Each unit asked for brings two pumps, so 3 gives 6.
    EXPECT_EQ(pom.pumps.size(), 6u);
    TerminalParts terminal = BuildTerminal(world(), "BANDUNG", 4);
    EXPECT_EQ(terminal.bays.size(), 4u);
    ASSERT_NE(terminal.meetingPoint, nullptr);
    TrafficLightParts light = BuildTrafficLight(world());
    // The lit lenses are stacked red over yellow over green and start dark.
    EXPECT_GT(light.red->localPosition.y, light.yellow->localPosition.y);
    EXPECT_GT(light.yellow->localPosition.y, light.green->localPosition.y);
    for (auto* lens : {light.red, light.yellow, light.green}) EXPECT_FALSE(lens->activeSelf());
    GarageStageParts garage = BuildGarageStage(world());
    // Aims 1.5 m above the turntable, at the body of the bus rather than its wheels. The limit of
    // 0.99 below allows the view about 8 degrees of error.
    const Vec3 toBus =
        glm::normalize(garage.turntable->position() + Vec3(0, 1.5f, 0) - garage.viewPoint->position());
    EXPECT_GT(glm::dot(garage.viewPoint->forward(), toBus), 0.99f);
    TrainParts train = BuildTrain(world(), 4);
    EXPECT_EQ(train.cars.size(), 5u);
    // Asking for 4 gives 5 cars, trailing along -z from the front one. The last must therefore lie
    // more than four car lengths behind the origin.
    EXPECT_LT(train.lastCart->position().z, -4 * kTrainCarLength);
    for (int i = 0; i < kVehicleKinds; ++i) {
        VehicleParts v = BuildVehicle(world(), static_cast<VehicleKind>(i), i);
        // Wheel 0 of an axle is the left one at negative x and wheel 1 the right one. Forward is
        // +z, so front wheels have a positive z and rear wheels a negative one.
        EXPECT_GT(v.frontWheels[0]->localPosition.z, 0);
        EXPECT_LT(v.rearWheels[1]->localPosition.z, 0);
        EXPECT_LT(v.frontWheels[0]->localPosition.x, 0);
        EXPECT_GT(v.frontWheels[1]->localPosition.x, 0);
        EXPECT_EQ(v.extraWheels[0] != nullptr, static_cast<VehicleKind>(i) == VehicleKind::Truck);
        EXPECT_GT(v.sensor->localPosition.z, v.frontWheels[0]->localPosition.z);
        EXPECT_FALSE(v.brakeLights->activeSelf());
        // The glass sits in the upper body, above the bonnet and the wheels.
        const auto& glass = v.body->Find("Glass")->GetComponent<engine::MeshRenderer>()->mesh;
        EXPECT_GT(glass->boundsMin.y, 0.9f) << VehicleName(static_cast<VehicleKind>(i));
        EXPECT_GT(glass->boundsMax.z, v.frontWheels[0]->localPosition.z - 1.5f)
            << VehicleName(static_cast<VehicleKind>(i));
    }
}

TEST_F(ModelsTest, EveryStrobeVariationFlashesAndEndsEachLoopDark) {
    using namespace models;
    std::set<std::size_t> shapes;
    for (int v = 0; v < kStrobeVariations; ++v) {
        SCOPED_TRACE(v);
        const StrobePattern& p = StrobePatternFor(v);
        ASSERT_FALSE(p.cues.empty());
        // Which sides are lit after each cue: every flash goes dark again within the loop.
        bool left = false, right = false, flashed = false;
        float last = 0;
        for (const StrobeCue& c : p.cues) {
            // Cues must be in time order and lie before the end of the loop; a cue exactly at
            // p.length would belong to the next round.
            EXPECT_GE(c.at, last);
            EXPECT_LT(c.at, p.length);
            last = c.at;
            if (c.action == StrobeAction::Display) {
                // Side 1 lights the left alone, side 2 the right alone, and any other value both.
                left |= c.side != 2;
                right |= c.side != 1;
                flashed = true;
            }
            // Hiding hides the whole display whatever the side.
            if (c.action == StrobeAction::Hide || c.action == StrobeAction::HideAll) left = right = false;
        }
        EXPECT_TRUE(flashed);
        EXPECT_FALSE(left || right);
        // Two and a half loops give each cue two or three times, in time order.
        std::vector<StrobeCue> cues;
        // The window opens just before 0, so a cue at time 0 falls inside whether or not the start
        // itself counts. With 6 cues, two and a half loops give between 12 and 18.
        StrobeCues(v, -1e-4f, 2.5f * p.length, cues);
        EXPECT_GE(cues.size(), 2 * p.cues.size());
        EXPECT_LE(cues.size(), 3 * p.cues.size());
        EXPECT_EQ(cues.front().action, p.cues.front().action);
        // Packs cue count and length into one number: 12 cues over 1.5 s give 12150. All
        // variations must differ in this number, so a new one needs a cue count or a length of its
        // own.
        shapes.insert(p.cues.size() * 1000 + static_cast<std::size_t>(p.length * 100));
    }
    EXPECT_EQ(shapes.size(), static_cast<std::size_t>(kStrobeVariations));
    std::vector<StrobeCue> none;
    // A negative variation stands for no strobe and yields no cues.
    StrobeCues(-1, 0, 10, none);
    EXPECT_TRUE(none.empty());
    BusParts bus = BuildBus(world());
    EXPECT_TRUE(bus.stroboAnimator->IsInState("Strobe"));
}

// Whether every upright, textured face of the mesh shows its picture unmirrored and upright to
// someone looking at its front (u growing to the viewer's right, v, counted from the image's top,
// growing downwards). Faces whose texture rect is a speck (plain colour) are left out.
void ExpectReadable(const engine::Mesh& m, const std::string& what) {
    // Counts the faces that were really compared. If all were skipped the loop would pass without
    // having looked at anything, so the final check asks for at least one.
    int checked = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const std::uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
        const Vec3 e1 = m.positions[i1] - m.positions[i0], e2 = m.positions[i2] - m.positions[i0];
        const engine::Vec2 d1 = m.uvs[i1] - m.uvs[i0], d2 = m.uvs[i2] - m.uvs[i0];
        const float det = d1.x * d2.y - d2.x * d1.y;
        const Vec3 n = glm::normalize(glm::cross(e1, e2));
        // Skips triangles with hardly any area in the texture, which would also make the divisions
        // below unstable, and faces whose normal rises or dips more than 30 degrees, as 0.5 is the
        // sine of 30.
        if (std::fabs(det) < 1e-4f || std::fabs(n.y) > 0.5f) continue;
        // Solves for the directions in space along which u and v grow, from e1 = d1.x * U + d1.y *
        // V and the same for e2. With d1 = (1, 0) and d2 = (0, 1) it gives just e1 and e2.
        const Vec3 alongU = (e1 * d2.y - e2 * d1.y) / det, alongV = (e2 * d1.x - e1 * d2.x) / det;
        // The viewer looks along -n. For a face with normal (0, 0, -1) he looks along +z, and the
        // cross product gives +x, his right in this frame.
        const Vec3 viewerRight = glm::cross(Vec3(0, 1, 0), -n);  // our frame is left-handed
        EXPECT_GT(glm::dot(alongU, viewerRight), 0) << what << " triangle " << t / 3;
        EXPECT_LT(alongV.y, 0) << what << " triangle " << t / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0) << what;
}

TEST_F(ModelsTest, LetteringReadsTheRightWayRound) {
    using namespace models;
    auto mesh = [](engine::GameObject* o, const char* part) {
        return o->FindDeep(part)->GetComponent<engine::MeshRenderer>()->mesh;
    };
    ExpectReadable(*mesh(BuildSign(world(), "HALTE", engine::Color(0, 0, 1, 1)), "Board"), "sign");
    ExpectReadable(*mesh(BuildTollPlaza(world(), 2).root, "Board"), "toll plaza board");
    ExpectReadable(*mesh(BuildTerminal(world(), "DAGO").root, "Board"), "terminal board");
    ExpectReadable(*mesh(BuildGarageStage(world()).root, "Sign"), "garage sign");
    BusParts bus = BuildBus(world());
    ExpectReadable(*mesh(bus.bodySHD, "Shell"), "bus livery");
    ExpectReadable(*mesh(bus.bodySDD, "Shell"), "double-deck livery");
    ExpectReadable(*mesh(bus.bodySHD, "Frame"), "door leaf");
    ExpectReadable(*mesh(BuildBuilding(world(), {BuildingStyle::Shophouse, 2, 2, 2, 1}), "Walls"),
                   "shop signs");
}

TEST_F(ModelsTest, SignsDifferByTheirWholeTextAndBothColours) {
    using namespace models;
    // The texts built from it share their first 90 characters and differ in the last, so a cache
    // key that cut long texts short would hand out the wrong sign.
    const std::string stem(90, 'A');
    const engine::Color blue{0, 0, 1, 1}, green{0, 0.5f, 0, 1}, white{1, 1, 1, 1}, yellow{1, 1, 0, 1};
    EXPECT_NE(SignTexture(stem + "B", blue), SignTexture(stem + "C", blue));
    // Here just the second colour differs, so the key has to include it along with the text and
    // the background.
    EXPECT_NE(SignTexture("TOL", blue, white), SignTexture("TOL", blue, yellow));
    EXPECT_NE(SignTexture("TOL", blue), SignTexture("TOL", green));
    EXPECT_EQ(SignTexture("TOL", blue), SignTexture("TOL", blue));
    auto board = [](engine::GameObject* o) {
        return o->Find("Board")->GetComponent<engine::MeshRenderer>()->materials[0];
    };
    EXPECT_NE(board(BuildSign(world(), stem + "B", blue)), board(BuildSign(world(), stem + "C", blue)));
    EXPECT_NE(ColorMaterial(stem + "x", white), ColorMaterial(stem + "y", white));
}

// A fingerprint of every mesh and texture under a model.
std::uint64_t Fingerprint(engine::GameObject* root) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        // Xor followed by a multiplication makes the result depend on the order of the bytes, not
        // just on which occur. The unsigned product wraps round, which is well defined.
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // Hidden parts are included, and they are mixed in the order they are found, so the same parts
    // in another order give a different print.
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Mesh& m = *r->mesh;
        mix(m.positions.data(), m.positions.size() * sizeof(Vec3));
        mix(m.indices.data(), m.indices.size() * sizeof(std::uint32_t));
        for (const auto& mat : r->materials) {
            // Hashes the raw bytes of floats, so a colour or position that differs in its last bit
            // counts as a change. A build has to repeat exactly, not nearly.
            mix(&mat->color, sizeof mat->color);
            if (mat->mainTexture) mix(mat->mainTexture->rgba.data(), mat->mainTexture->rgba.size());
        }
        const engine::Vec3 p = r->gameObject()->position();
        const engine::Vec3 s = r->gameObject()->lossyScale();
        mix(&p, sizeof p);
        mix(&s, sizeof s);
    }
    return h;
}

TEST_F(ModelsTest, SameSeedBuildsTheSameModelsFromScratch) {
    using namespace models;
    // Calls world() anew at each use, so the second run builds in the replacement world. The
    // prints are compared one by one, which is why the build order is fixed.
    auto buildAll = [this] {
        std::vector<std::uint64_t> prints;
        BusOptions o;
        o.livery = 5;
        o.rim = 2;
        o.frontBumper = 1;
        prints.push_back(Fingerprint(BuildBus(world(), o).root));
        for (std::uint32_t seed : {1u, 2u, 3u, 40u}) {
            prints.push_back(Fingerprint(BuildPerson(world(), {PersonRole::Woman, seed}).root));
            prints.push_back(Fingerprint(BuildTree(world(), TreeKind::Round, seed)));
        }
        prints.push_back(Fingerprint(BuildBuilding(world(), {BuildingStyle::Market, 4, 2, 3, 2})));
        return prints;
    };
    // Plain numbers, not handles, so they remain usable after the world and the caches are gone.
    const auto first = buildAll();
    // Fresh caches and a fresh world: everything is painted and built again.
    world_.reset();
    // The old world goes first, so none of its objects are left when the shared state is cleared,
    // and the new world is made after that.
    testkit::ResetAll();
    world_ = std::make_unique<engine::World>(12345);
    EXPECT_EQ(buildAll(), first);
    // And the seeds matter: people and trees of different seeds are not all alike.
    std::set<std::uint64_t> people, trees;
    // Twelve seeds need give only four distinct prints, as different seeds may well pick the same
    // variant.
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        people.insert(Fingerprint(BuildPerson(world(), {PersonRole::Adult, seed}).root));
        trees.insert(Fingerprint(BuildTree(world(), TreeKind::Palm, seed)));
    }
    EXPECT_GT(people.size(), 3u);
    EXPECT_GT(trees.size(), 3u);
}

}  // namespace
