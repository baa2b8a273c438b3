/*
 * Builds roadside scenery: trees, lamps, signs, signals, barriers, shelters, pumps, booths and
 * ground. Each builder creates a root object under the given parent, asks SharedMesh and the
 * material helpers for what it needs, and hangs the pieces on the root with AddPart. A mesh's
 * string key stands for its shape, so it has to name the values its lambda depends on; seeds, sign
 * sizes and the like go into transforms instead. Builders of things that change later return a
 * struct of handles, with lamp and lenses switched off until the caller turns them on.
 */
#include "content/models/props.h"

#include <fmt/format.h>

#include <cmath>

#include "content/models/mesh_builder.h"
#include "content/models/painter.h"
#include "content/models/rig.h"
#include "content/models/textures.h"

namespace models {

namespace {

// The lambda holds references to both arguments, so it has to run before this call returns.
MaterialPtr Textured(const std::string& key, const std::function<std::shared_ptr<engine::Texture>()>& tex) {
    return SharedMaterial(key, [&] { return MakeMaterial(key, tex()); });
}

}  // namespace

// The seed sets only the root's size and turn: the second argument of Hash01 keeps the two draws
// apart, and the size runs from 0.8 up to 1.2. The meshes are keyed by kind alone, so nothing
// drawn from the seed may enter their lambdas.
engine::GameObject* BuildTree(engine::World& world, TreeKind kind, std::uint32_t seed,
                              engine::GameObject* parent) {
    auto* root = world.CreateObject("Tree", parent);
    const float h = 0.8f + 0.4f * Hash01(seed, 1, 31);
    root->localScale = engine::Vec3(h);
    root->localRotation = engine::Euler(0, Hash01(seed, 2, 31) * 360, 0);
    const MaterialPtr bark = Textured("bark", BarkTexture);
    const MaterialPtr leaves = Textured("foliage", FoliageTexture);
    const int k = static_cast<int>(kind);
    auto trunk = SharedMesh("trunk " + std::to_string(k), [kind] {
        MeshBuilder mb("trunk");
        switch (kind) {
            case TreeKind::Palm:
                // A slightly leaning trunk in three pieces.
                for (int i = 0; i < 3; ++i) {
                    // Each piece steps 0.16 along x and 2.6 up but is 2.64 long, so neighbours
                    // overlap by 0.04. The end radius of one is the start radius of the next: 0.17
                    // at the first joint, 0.14 at the second.
                    mb.Push(glm::translate(engine::Mat4(1), engine::Vec3(0.16f * static_cast<float>(i),
                                                                         2.6f * static_cast<float>(i), 0)));
                    mb.CylinderY({0, 0, 0}, 0.2f - 0.03f * static_cast<float>(i), 2.64f, 5, {0, 0, 1, 2},
                                 false, 0.17f - 0.03f * static_cast<float>(i));
                    mb.Pop();
                }
                break;
            case TreeKind::Bush:
                mb.CylinderY({0, 0, 0}, 0.08f, 0.4f, 5);
                break;
            default:
                mb.CylinderY({0, 0, 0}, 0.25f, kind == TreeKind::Cemara ? 2.0f : 3.0f, 7, {0, 0, 1, 2}, false,
                             0.18f);
                break;
        }
        return mb.Build();
    });
    auto crown = SharedMesh("crown " + std::to_string(k), [kind] {
        MeshBuilder mb("crown");
        switch (kind) {
            case TreeKind::Palm:
                // Drooping fronds, each a flat leaf seen from above and below.
                for (int i = 0; i < 8; ++i) {
                    // Read from right to left: the leaf is tilted 25 degrees, turned to its place
                    // in the ring, then lifted to the trunk's top. Eight steps of 45 make the full
                    // circle, and the tilt drops the far end, 3.2 out, by about 1.35.
                    mb.Push(glm::translate(engine::Mat4(1), engine::Vec3(0.5f, 7.8f, 0)) *
                            glm::rotate(engine::Mat4(1), glm::radians(45.0f * static_cast<float>(i)),
                                        engine::Vec3(0, 1, 0)) *
                            glm::rotate(engine::Mat4(1), glm::radians(25.0f), engine::Vec3(1, 0, 0)));
                    const engine::Vec3 a{-0.35f, 0, 0.2f}, b{0.35f, 0, 0.2f}, c{0.35f, 0, 3.2f},
                        d{-0.35f, 0, 3.2f};
                    mb.QuadFacing(a, b, c, d, {0, 1, 0}, UvRect{0, 0, 1, 2});
                    mb.QuadFacing(a, b, c, d, {0, -1, 0}, UvRect{0, 0, 1, 2});
                    mb.Pop();
                }
                break;
            case TreeKind::Cemara:
                // The cones overlap in height, 1.5 to 5.0, 3.2 to 6.2 and 4.8 to 7.2, so no gap
                // shows between the tiers.
                mb.ConeY({0, 1.5f, 0}, 1.8f, 3.5f, 6, {0, 0, 2, 2});
                mb.ConeY({0, 3.2f, 0}, 1.4f, 3.0f, 6, {0, 0, 2, 2});
                mb.ConeY({0, 4.8f, 0}, 0.9f, 2.4f, 6, {0, 0, 2, 2});
                break;
            case TreeKind::Bush:
                // The underside is at 0.6 - 0.8 = -0.2, so the bush sits a little in the ground.
                mb.Sphere({0, 0.6f, 0}, 0.8f, 4, 6, {0, 0, 2, 2});
                break;
            default:
                mb.Sphere({0, 4.2f, 0}, 2.4f, 5, 7, {0, 0, 3, 3});
                mb.Sphere({0.9f, 3.5f, 0.5f}, 1.7f, 4, 6, {0, 0, 2, 2});
                break;
        }
        return mb.Build();
    });
    AddPart(world, root, "Trunk", trunk, bark);
    AddPart(world, root, "Crown", crown, leaves);
    return root;
}

MaterialPtr SpriteMaterial() {
    // Alpha-tested rather than blended, so the renderer need not sort them.
    return SharedMaterial("sprites", [] {
        auto m = MakeMaterial("Sprite", TreeSpriteAtlas());
        m->SetFloat("_Cutoff", 0.5f);
        return m;
    });
}

engine::GameObject* BuildTreeSprite(engine::World& world, TreeKind kind, std::uint32_t seed,
                                    engine::GameObject* parent) {
    auto* root = world.CreateObject("TreeSprite", parent);
    // The same size and turn as the full tree of that seed.
    root->localScale = engine::Vec3(0.8f + 0.4f * Hash01(seed, 1, 31));
    // The Hash01 arguments must stay the same as in BuildTree, or a tree would change size and
    // turn when one form is swapped for the other.
    root->localRotation = engine::Euler(0, Hash01(seed, 2, 31) * 360, 0);
    const int k = static_cast<int>(kind);
    auto mesh = SharedMesh("tree sprite " + std::to_string(k), [k] {
        // Width and height of each kind, as the full trees stand.
        const engine::Vec2 size[4] = {{6.5f, 7.0f}, {5.5f, 9.5f}, {4.0f, 7.5f}, {2.0f, 1.6f}};
        // The number of the kind indexes both this table and the atlas, so it must lie in 0 to 3
        // and a reordered enum would need both reordered.
        const float hw = size[k].x * 0.5f, h = size[k].y;
        // The atlas is two cells by two: kind 2 gives k % 2 = 0 and k / 2 = 1, the cell that
        // starts at (0, 0.5). The inset of 0.005 on each side helps keep filtering from picking up
        // the neighbouring cell.
        const float u0 = 0.5f * static_cast<float>(k % 2), v0 = 0.5f * static_cast<float>(k / 2);
        const UvRect cell{u0 + 0.005f, v0 + 0.005f, u0 + 0.495f, v0 + 0.495f};
        MeshBuilder mb("tree sprite");
        for (int turn = 0; turn < 2; ++turn) {
            mb.Push(glm::rotate(engine::Mat4(1), glm::radians(90.0f * static_cast<float>(turn)),
                                engine::Vec3(0, 1, 0)));
            // Both faces, so the picture shows from either side.
            mb.Quad({hw, h, 0}, {-hw, h, 0}, {-hw, 0, 0}, {hw, 0, 0}, cell);
            mb.Quad({-hw, h, 0}, {hw, h, 0}, {hw, 0, 0}, {-hw, 0, 0}, cell);
            mb.Pop();
        }
        return mb.Build();
    });
    auto* part = AddPart(world, root, "Sprite", mesh, SpriteMaterial());
    part->GetComponent<engine::MeshRenderer>()->castShadows = false;
    return root;
}

StreetLampParts BuildStreetLamp(engine::World& world, engine::GameObject* parent) {
    StreetLampParts p;
    p.root = world.CreateObject("StreetLamp", parent);
    const MaterialPtr metal = ColorMaterial("LampPole", engine::Color(0.45f, 0.47f, 0.5f, 1));
    auto pole = SharedMesh("lamp pole", [] {
        MeshBuilder mb("lamp pole");
        mb.CylinderY({0, 0, 0}, 0.11f, 7.9f, 6, {}, false, 0.08f);
        mb.Box({-0.05f, 7.9f, -0.08f}, {0.05f, 8.0f, 2.2f}, MeshBuilder::BoxFaces{}, true);
        mb.Box({-0.22f, 7.75f, 1.9f}, {0.22f, 7.95f, 2.6f});
        return mb.Build();
    });
    AddPart(world, p.root, "Pole", pole, metal);
    // Centred under the head, whose z runs from 1.9 to 2.6. The bulb reaches from 7.72 down to
    // 7.68, below the head's bottom at 7.75, so the head does not hide it.
    p.lamp = AddEmpty(world, p.root, "Lamp", {0, 7.72f, 2.25f});
    auto bulb = SharedMesh("lamp bulb", [] {
        MeshBuilder mb("lamp bulb");
        mb.Box({-0.17f, -0.04f, -0.3f}, {0.17f, 0.0f, 0.3f});
        return mb.Build();
    });
    AddPart(world, p.lamp, "Bulb", bulb,
            ColorMaterial("LampGlow", engine::Color(1, 0.9f, 0.65f, 1), "unlit"));
    p.light = p.lamp->AddComponent<engine::Light>();
    p.light->type = engine::Light::Type::Point;
    p.light->color = engine::Color(1, 0.85f, 0.6f, 1);
    p.light->intensity = 1.4f;
    p.light->range = 16;
    // Bulb and light both belong to this object, so one flag switches the two together.
    p.lamp->SetActive(false);
    return p;
}

engine::GameObject* BuildSign(engine::World& world, const std::string& text, engine::Color board,
                              engine::GameObject* parent, float width, float height) {
    auto* root = world.CreateObject("Sign " + text, parent);
    auto post = SharedMesh("sign post", [] {
        MeshBuilder mb("sign post");
        mb.CylinderY({0, 0, -0.04f}, 0.04f, 1.0f, 6);
        return mb.Build();
    });
    auto* postObj =
        AddPart(world, root, "Post", post, ColorMaterial("SignPost", engine::Color(0.6f, 0.6f, 0.62f, 1)));
    // The shared post is one unit tall and is stretched here, so signs of different heights need
    // only one mesh.
    postObj->localScale = engine::Vec3(1, height, 1);
    auto board3d = SharedMesh("sign board", [] {
        MeshBuilder mb("sign board");
        // Unit board facing +z (its left is +x), textured on the front.
        mb.Quad({0.5f, 0.5f, 0.01f}, {-0.5f, 0.5f, 0.01f}, {-0.5f, -0.5f, 0.01f}, {0.5f, -0.5f, 0.01f});
        // The colour applies to what is added from here on, so the lettered front must come first
        // to stay untinted. The back stretches a tiny corner patch of the texture over the whole
        // face, so it does not repeat the lettering.
        mb.SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
        mb.Quad({-0.5f, 0.5f, -0.01f}, {0.5f, 0.5f, -0.01f}, {0.5f, -0.5f, -0.01f}, {-0.5f, -0.5f, -0.01f},
                {0.01f, 0.01f, 0.02f, 0.02f});
        return mb.Build();
    });
    // Signs with the same text and the same colour to three decimals get the same key, and so one
    // texture.
    const std::string key = fmt::format("sign {:.3f},{:.3f},{:.3f} {}", board.x, board.y, board.z, text);
    const MaterialPtr mat =
        SharedMaterial(key, [&] { return MakeMaterial("Sign", SignTexture(text, board)); });
    auto* b = AddPart(world, root, "Board", board3d, mat, {0, height, 0});
    // The board is a quarter as high as it is wide, 1.6 by 0.4 for the shelter's sign, and is
    // centred on the top of the post.
    b->localScale = engine::Vec3(width, width * 0.25f, 1);
    return root;
}

TrafficLightParts BuildTrafficLight(engine::World& world, engine::GameObject* parent) {
    TrafficLightParts p;
    p.root = world.CreateObject("TrafficLight", parent);
    auto body = SharedMesh("traffic light", [] {
        MeshBuilder mb("traffic light");
        mb.CylinderY({0, 0, 0}, 0.08f, 3.2f, 8);
        mb.Box({-0.2f, 3.2f, -0.15f}, {0.2f, 4.3f, 0.15f});
        mb.SetColor(engine::Color(0.2f, 0.2f, 0.2f, 1));
        // Dark discs at heights 4.1, 3.76 and 3.42 remain in view while a lens is off. They lie at
        // 0.152, between the box front at 0.15 and the lenses at 0.158, so that no two surfaces
        // share a depth and flicker. The lens loop below repeats the height formula; change both
        // together.
        for (int i = 0; i < 3; ++i) {
            const float y = 4.1f - 0.34f * static_cast<float>(i);
            mb.Push(glm::translate(engine::Mat4(1), engine::Vec3(0, y, 0.152f)) *
                    glm::rotate(engine::Mat4(1), glm::radians(180.0f), engine::Vec3(0, 1, 0)));
            mb.DiscZ({0, 0, 0}, 0.12f, 12);
            mb.Pop();
        }
        return mb.Build();
    });
    AddPart(world, p.root, "Body", body,
            ColorMaterial("TrafficLightBody", engine::Color(0.25f, 0.26f, 0.27f, 1)));
    auto lens = SharedMesh("traffic lens", [] {
        MeshBuilder mb("traffic lens");
        mb.Rotate(180, {0, 1, 0});
        mb.DiscZ({0, 0, 0}, 0.12f, 12);
        return mb.Build();
    });
    const engine::Color cols[3] = {{1, 0.12f, 0.08f, 1}, {1, 0.75f, 0.1f, 1}, {0.15f, 1, 0.35f, 1}};
    const char* names[3] = {"Red", "Yellow", "Green"};
    engine::GameObject** outs[3] = {&p.red, &p.yellow, &p.green};
    for (int i = 0; i < 3; ++i) {
        *outs[i] = AddPart(world, p.root, names[i], lens,
                           ColorMaterial(std::string("Lens") + names[i], cols[i], "unlit"),
                           {0, 4.1f - 0.34f * static_cast<float>(i), 0.158f});
        (*outs[i])->SetActive(false);
    }
    return p;
}

BarrierParts BuildBarrier(engine::World& world, float armLength, bool forwardLowers,
                          engine::GameObject* parent) {
    BarrierParts p;
    p.root = world.CreateObject("Barrier", parent);
    auto post = SharedMesh("barrier post", [] {
        MeshBuilder mb("barrier post");
        mb.Box({-0.25f, 0, -0.25f}, {0.25f, 1.1f, 0.25f});
        return mb.Build();
    });
    AddPart(world, p.root, "Post", post, ColorMaterial("BarrierPost", engine::Color(0.85f, 0.85f, 0.8f, 1)));
    p.animator = p.root->AddComponent<engine::Animator>();
    auto* rig = p.root->AddComponent<Rig>();
    rig->kind = RigKind::Barrier;
    rig->openAngle = 85;  // the arm reaches along +x and lifts its free end
    rig->forwardLowers = forwardLowers;
    rig->AddState(*p.animator, "Gate", 1.5f, false);
    char key[32];
    // Lengths that round to the same tenth share one mesh, so arms must differ by more than that
    // to get shapes of their own.
    std::snprintf(key, sizeof key, "barrier arm %.1f", armLength);
    auto arm = SharedMesh(key, [armLength] {
        MeshBuilder mb("barrier arm");
        // Aims at stripes of 0.6 or a little more, with at least one of each colour: length 4.0
        // gives 6 stripes of 0.67.
        const int n = std::max(2, static_cast<int>(armLength / 0.6f));
        for (int i = 0; i < n; ++i) {
            mb.SetColor(i % 2 ? engine::Color(0.85f, 0.1f, 0.1f, 1) : engine::Color(1));
            const float x0 = armLength * static_cast<float>(i) / static_cast<float>(n),
                        x1 = armLength * static_cast<float>(i + 1) / static_cast<float>(n);
            mb.Box({x0, -0.06f, -0.05f}, {x1, 0.06f, 0.05f});
        }
        return mb.Build();
    });
    // The mesh starts at x = 0, so the object's origin is the hinge. At (0.2, 1.0) it lies inside
    // the post, which reaches 0.25 across and 1.1 up.
    p.arm =
        AddPart(world, p.root, "Arm", arm, ColorMaterial("BarrierArm", engine::Color(1)), {0.2f, 1.0f, 0});
    rig->AddJoint(p.arm);
    return p;
}

engine::GameObject* BuildShelter(engine::World& world, engine::GameObject* parent) {
    auto* root = world.CreateObject("Halte", parent);
    auto frame = SharedMesh("shelter", [] {
        MeshBuilder mb("shelter");
        for (float x : {-2.4f, 2.4f})
            for (float z : {-0.9f, 0.6f}) mb.Box({x - 0.06f, 0, z - 0.06f}, {x + 0.06f, 2.6f, z + 0.06f});
        mb.SetColor(engine::Color(0.2f, 0.45f, 0.75f, 1));
        mb.Box({-2.8f, 2.6f, -1.2f}, {2.8f, 2.75f, 1.1f});
        mb.SetColor(engine::Color(0.7f, 0.72f, 0.75f, 1));
        mb.Box({-2.4f, 0.45f, -0.85f}, {2.4f, 0.52f, -0.45f});
        mb.Box({-2.4f, 0.0f, -1.0f}, {2.4f, 2.2f, -0.94f});
        mb.Box({-3.0f, 0, -1.4f}, {3.0f, 0.18f, 1.3f});
        return mb.Build();
    });
    AddPart(world, root, "Shelter", frame, ColorMaterial("ShelterFrame", engine::Color(1)));
    // The sign's post stands at x = 3.4, clear of the floor slab that ends at 3.0, and the board,
    // from 2.2 to 2.6 high, stays below the roof.
    auto* sign = BuildSign(world, "HALTE", engine::Color(0.1f, 0.35f, 0.7f, 1), root, 1.6f, 2.4f);
    sign->localPosition = {3.4f, 0, 0.8f};
    return root;
}

engine::GameObject* BuildFuelPump(engine::World& world, engine::GameObject* parent) {
    auto* root = world.CreateObject("FuelPump", parent);
    auto pump = SharedMesh("fuel pump", [] {
        MeshBuilder mb("fuel pump");
        mb.Box({-0.6f, 0, -0.4f}, {0.6f, 0.25f, 0.4f});
        mb.SetColor(engine::Color(0.9f, 0.15f, 0.15f, 1));
        mb.Box({-0.35f, 0.25f, -0.25f}, {0.35f, 1.9f, 0.25f});
        mb.SetColor(engine::Color(0.1f, 0.1f, 0.12f, 1));
        // Starts on the cabinet's front at 0.25 and stands out by 0.02, so the dark panel is not
        // buried in the red box.
        mb.Box({-0.25f, 1.3f, 0.25f}, {0.25f, 1.7f, 0.27f});
        return mb.Build();
    });
    AddPart(world, root, "Pump", pump, ColorMaterial("FuelPump", engine::Color(1)));
    return root;
}

engine::GameObject* BuildTollBooth(engine::World& world, engine::GameObject* parent) {
    auto* root = world.CreateObject("TollBooth", parent);
    auto booth = SharedMesh("toll booth", [] {
        MeshBuilder mb("toll booth");
        mb.Box({-0.8f, 0, -1.5f}, {0.8f, 0.3f, 1.5f});
        mb.SetColor(engine::Color(0.9f, 0.88f, 0.8f, 1));
        mb.Box({-0.7f, 0.3f, -1.2f}, {0.7f, 2.6f, 1.2f});
        mb.SetColor(engine::Color(0.3f, 0.45f, 0.55f, 1));
        // Wider than the walls by 0.02 on each side in x but shorter in z, so the panes show on
        // the two x sides and stay hidden within the walls at the ends.
        mb.Box({-0.72f, 1.3f, -1.0f}, {0.72f, 2.3f, 1.0f});
        mb.SetColor(engine::Color(0.1f, 0.4f, 0.2f, 1));
        mb.Box({-1.0f, 2.6f, -1.6f}, {1.0f, 2.9f, 1.6f});
        return mb.Build();
    });
    AddPart(world, root, "Booth", booth, ColorMaterial("TollBooth", engine::Color(1)));
    return root;
}

engine::GameObject* BuildGround(engine::World& world, engine::Vec2 size,
                                std::shared_ptr<engine::Texture> texture, float tile, engine::Color tint,
                                engine::GameObject* parent) {
    auto* root = world.CreateObject("Ground", parent);
    char key[64];
    std::snprintf(key, sizeof key, "ground %.1f %.1f %.2f", size.x, size.y, tile);
    auto mesh = SharedMesh(key, [=] {
        MeshBuilder mb("ground");
        const float hx = size.x * 0.5f, hz = size.y * 0.5f;
        // One texture repeat covers tile units, so 100 by 20 with tile 4 repeats 25 by 5 times.
        // This needs a texture that repeats and a tile other than 0.
        mb.Quad({-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}, {0, 0, size.x / tile, size.y / tile});
        return mb.Build();
    });
    // The mesh is shared by size and tile, but the material is made afresh on each call, since the
    // texture and tint are in no key.
    auto* part = AddPart(world, root, "Surface", mesh, MakeMaterial("Ground", std::move(texture), tint));
    part->GetComponent<engine::MeshRenderer>()->castShadows = false;
    return root;
}

}  // namespace models
