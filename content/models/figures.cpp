/*
 * Builds a jointed person from simple shapes, with looks drawn from a seed and then overridden by
 * role. BuildPerson sets up the animator and the Rig's states, picks materials, stacks shared
 * meshes into a hierarchy from the hips outwards and registers the joints with the Rig. Each mesh
 * has its origin at the joint it turns about, so the part offsets in BuildPerson and the mesh
 * sizes have to change together.
 */
#include "content/models/figures.h"

#include "content/models/mesh_builder.h"
#include "content/models/painter.h"
#include "content/models/rig.h"
#include "content/models/textures.h"

namespace models {

namespace {

// Figure proportions (metres) for an adult; children are scaled down.
constexpr float kHipY = 0.95f, kShoulderY = 0.52f, kLegLen = 0.46f, kShinLen = 0.47f, kArmLen = 0.62f;

// The skirt is part of the torso mesh, so it takes the shirt's material and moves with the torso,
// not with the legs.
MeshPtr TorsoMesh(bool skirt) {
    return SharedMesh(skirt ? "torso skirt" : "torso", [skirt] {
        MeshBuilder mb("torso");
        mb.Box({-0.19f, 0.02f, -0.11f}, {0.19f, kShoulderY + 0.06f, 0.11f});
        if (skirt) mb.Box({-0.21f, -0.35f, -0.14f}, {0.21f, 0.05f, 0.14f});
        return mb.Build();
    });
}

MeshPtr HeadMesh() {
    return SharedMesh("head", [] {
        MeshBuilder mb("head");
        mb.Box({-0.05f, 0.0f, -0.05f}, {0.05f, 0.08f, 0.05f});  // neck
        mb.Sphere({0, 0.19f, 0}, 0.12f, 6, 8);
        // Eyes, so the facing reads from a distance.
        mb.SetColor(engine::Color(0.1f, 0.08f, 0.07f, 1));
        // The eyes are on the +z side, which makes +z the figure's front; visors and shoe tips
        // point the same way.
        mb.Box({-0.06f, 0.2f, 0.105f}, {-0.03f, 0.225f, 0.12f});
        mb.Box({0.03f, 0.2f, 0.105f}, {0.06f, 0.225f, 0.12f});
        return mb.Build();
    });
}

// Modelled in the head's frame and attached with no offset. The kinds must agree with the `hair`
// values and the material choice in BuildPerson; any number other than 0, 1 or 2 gets the police
// cap.
MeshPtr HairMesh(int kind) {
    return SharedMesh("hair " + std::to_string(kind), [kind] {
        MeshBuilder mb("hair");
        switch (kind) {
            case 0:  // short hair
                mb.Box({-0.125f, 0.22f, -0.13f}, {0.125f, 0.32f, 0.1f});
                break;
            case 1:  // hijab
                mb.Sphere({0, 0.2f, -0.01f}, 0.14f, 6, 8);
                mb.Box({-0.15f, -0.02f, -0.13f}, {0.15f, 0.14f, 0.09f});
                break;
            case 2:  // cap with a visor
                mb.Box({-0.13f, 0.24f, -0.13f}, {0.13f, 0.33f, 0.12f});
                mb.Box({-0.11f, 0.24f, 0.1f}, {0.11f, 0.26f, 0.22f});
                break;
            default:  // police cap with a crown
                mb.Box({-0.14f, 0.25f, -0.14f}, {0.14f, 0.36f, 0.14f});
                mb.Box({-0.12f, 0.24f, 0.1f}, {0.12f, 0.26f, 0.22f});
                break;
        }
        return mb.Build();
    });
}

// `w` is half the thickness, so 0.08 makes a leg 0.16 wide. Sizes enter the key with two decimals,
// so a new limb should differ from the existing ones by at least a centimetre to get a key of its
// own.
MeshPtr LimbMesh(float length, float w, bool shoe) {
    char key[48];
    std::snprintf(key, sizeof key, "limb %.2f %.2f %d", length, w, shoe);
    return SharedMesh(key, [=] {
        MeshBuilder mb("limb");
        // Hangs down from its joint at the origin.
        mb.Box({-w, -length, -w}, {w, 0.0f, w});
        if (shoe) {
            mb.SetColor(engine::Color(0.12f, 0.1f, 0.09f, 1));
            mb.Box({-w - 0.01f, -length - 0.03f, -w - 0.02f}, {w + 0.01f, -length + 0.05f, w + 0.1f});
        }
        return mb.Build();
    });
}

MaterialPtr Flat(const std::string& name, engine::Color c) {
    return ColorMaterial(name, c);
}

}  // namespace

// The list has five entries, and the first and last both name "Idle", so a clip's name does not
// identify a single index. Each name is also a state that BuildPerson registers.
const std::vector<std::string>& FigureClipNames() {
    static const std::vector<std::string> names{"Idle", "Walk", "Climb", "Sit", "Idle"};
    return names;
}

// Element i has ClothingColor(i), which lets BuildPerson pick a shirt by index.
std::vector<MaterialPtr> ClothingMaterials() {
    std::vector<MaterialPtr> out;
    for (int i = 0; i < kClothingColors; ++i)
        out.push_back(Flat("Clothing" + std::to_string(i), ClothingColor(i)));
    return out;
}

FigureParts BuildPerson(engine::World& world, const PersonOptions& opt, engine::GameObject* parent) {
    FigureParts f;
    const std::uint32_t s = opt.seed;
    // Draws a number from 0 to n - 1 that depends only on the seed and the salt, so the same seed
    // and role give the same person. With n = 4, a hash of 0.6 gives 2; the final % n turns a hash
    // of exactly 1 into 0 instead of 4. A new trait needs its own salt, or it will follow an
    // existing one.
    auto pick = [&](int n, std::uint32_t salt) {
        return static_cast<int>(Hash01(s, salt, 77) * static_cast<float>(n)) % n;
    };
    const bool child = opt.role == PersonRole::Child || opt.role == PersonRole::Student;
    const bool woman = opt.role == PersonRole::Woman;

    f.root = world.CreateObject("Person", parent);
    // Scaling the root shrinks all the parts and offsets below it: the hips drop from 0.95 to
    // about 0.63.
    if (child) f.root->localScale = engine::Vec3(0.66f);
    f.animator = f.root->AddComponent<engine::Animator>();
    auto* rig = f.root->AddComponent<Rig>();
    rig->kind = RigKind::Figure;
    rig->period = 1.0f;
    for (const char* st : {"Idle", "Sit", "Drive", "Wave", "Cheer", "Whistle"})
        rig->AddState(*f.animator, st, 2.0f, true);
    rig->AddState(*f.animator, "Walk", 1.0f, true);
    rig->AddState(*f.animator, "Climb", 1.2f, true);
    // Played after the states are added, since "Idle" is one of them.
    f.animator->Play("Idle");

    const engine::Color skin = SkinTone(pick(kSkinTones, 1));
    MaterialPtr shirt = ClothingMaterials()[static_cast<std::size_t>(pick(kClothingColors, 2))];
    // The three calls share salt 3 and return the same number, so this is one draw with four
    // outcomes: 0 to 3 give colours 1, 6, 9 and 11.
    engine::Color trousers = ClothingColor(pick(4, 3) == 0   ? 1
                                           : pick(4, 3) == 1 ? 6
                                           : pick(4, 3) == 2 ? 9
                                                             : 11);
    int hair = 0;
    // Roles replace only what they set. A conductor keeps the drawn trousers, a woman keeps both
    // drawn garments, and a plain child falls to the default with nothing replaced.
    switch (opt.role) {
        case PersonRole::Police:
            shirt = Flat("Police", engine::Color(0.45f, 0.33f, 0.2f, 1));
            trousers = engine::Color(0.38f, 0.27f, 0.16f, 1);
            hair = 3;
            break;
        case PersonRole::Conductor:
            shirt = Flat("Conductor", engine::Color(0.2f, 0.35f, 0.6f, 1));
            hair = 2;
            break;
        case PersonRole::Driver:
            shirt = Flat("Driver", engine::Color(0.92f, 0.92f, 0.9f, 1));
            trousers = engine::Color(0.15f, 0.15f, 0.18f, 1);
            break;
        case PersonRole::Student:
            shirt = Flat("Student", engine::Color(0.95f, 0.95f, 0.95f, 1));
            trousers = engine::Color(0.7f, 0.1f, 0.1f, 1);
            break;
        case PersonRole::Woman:
            hair = pick(2, 4) == 0 ? 1 : 0;
            break;
        default:
            break;
    }
    const MaterialPtr skinMat = Flat("Skin", skin);
    const MaterialPtr trouserMat = Flat("Trousers", trousers);
    const MaterialPtr hairMat = hair == 1   ? Flat("Hijab", ClothingColor(pick(kClothingColors, 5)))
                                : hair == 3 ? Flat("PoliceCap", engine::Color(0.3f, 0.22f, 0.12f, 1))
                                : hair == 2 ? Flat("Cap", engine::Color(0.15f, 0.2f, 0.35f, 1))
                                            : Flat("Hair", engine::Color(0.07f, 0.06f, 0.05f, 1));

    // The hips have no mesh. Torso and legs are both their children, so moving the hips carries
    // the whole body, while bending the torso leaves the legs in place.
    auto* hips = AddEmpty(world, f.root, "Hips", {0, kHipY, 0});
    auto* torso = AddPart(world, hips, "Torso", TorsoMesh(woman), shirt, {0, 0.0f, 0});
    // This renderer covers the torso alone; the sleeves share the shirt's material but have
    // renderers of their own.
    f.body = torso->GetComponent<engine::MeshRenderer>();
    // Sits on the torso's top face, 0.58 above the hips. An adult's head then ends at 0.95 + 0.58
    // + 0.31 = 1.84.
    auto* head = AddPart(world, torso, "Head", HeadMesh(), skinMat, {0, kShoulderY + 0.06f, 0});
    AddPart(world, head, "Hair", HairMesh(hair), hairMat);
    f.head = head;
    auto* armL =
        AddPart(world, torso, "ArmL", LimbMesh(kArmLen, 0.05f, false), skinMat, {-0.25f, kShoulderY, 0});
    auto* armR =
        AddPart(world, torso, "ArmR", LimbMesh(kArmLen, 0.05f, false), skinMat, {0.25f, kShoulderY, 0});
    // Short sleeves in the shirt's colour.
    AddPart(world, armL, "Sleeve", LimbMesh(0.2f, 0.065f, false), shirt);
    AddPart(world, armR, "Sleeve", LimbMesh(0.2f, 0.065f, false), shirt);
    auto* legL = AddPart(world, hips, "LegL", LimbMesh(kLegLen, 0.08f, false), trouserMat, {-0.1f, 0, 0});
    auto* legR = AddPart(world, hips, "LegR", LimbMesh(kLegLen, 0.08f, false), trouserMat, {0.1f, 0, 0});
    // The knee is at the thigh's lower end. Standing straight, 0.95 - 0.46 - 0.47 leaves the ankle
    // 0.02 above the ground, and the shoe fills the rest.
    auto* shinL =
        AddPart(world, legL, "ShinL", LimbMesh(kShinLen, 0.07f, true), trouserMat, {0, -kLegLen, 0});
    auto* shinR =
        AddPart(world, legR, "ShinR", LimbMesh(kShinLen, 0.07f, true), trouserMat, {0, -kLegLen, 0});
    // The Rig receives the joints in this order, hips first and right shin last, so keep it when
    // adding parts. Hair and sleeves are left out because they simply follow their parents.
    for (engine::GameObject* j : {hips, torso, head, armL, armR, legL, legR, shinL, shinR}) rig->AddJoint(j);
    return f;
}

}  // namespace models
