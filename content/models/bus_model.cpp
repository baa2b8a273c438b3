/*
 * Assembles a complete bus as a tree of objects and returns handles to the parts that other code
 * switches or repaints. Both bodies are built, with one of them active, and AlternateBody knows
 * the pair, so changing decks needs no rebuild. Moving parts follow one pattern: an Animator holds
 * the state and a Rig on the same object holds the joints. Order matters in places: the bodies
 * must exist before the door leaves are hung on them, and AlternateBody runs after the strobe rig
 * is attached. Headlights, winkers, strobes and mirror cameras start hidden.
 */
#include "content/models/bus_model.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "content/models/bus_body.h"
#include "content/models/bus_parts.h"
#include "content/models/figures.h"
#include "content/models/mesh_builder.h"
#include "content/models/rig.h"
#include "content/models/textures.h"
#include "core/line_render_smoke.h"

namespace models {

using namespace bus;

namespace {

// The two points must differ, or normalize divides by zero, and the line between them must not be
// vertical, since up would then be parallel to the view.
engine::Quat LookRotation(engine::Vec3 from, engine::Vec3 to) {
    return glm::quatLookAtLH(glm::normalize(to - from), engine::Vec3(0, 1, 0));
}

}  // namespace

engine::Color StrobeBarColor(int variation) {
    const engine::Color c[kStrobeVariations] = {
        {1, 0.15f, 0.1f, 1}, {0.15f, 0.35f, 1, 1}, {1, 0.8f, 0.1f, 1}, {0.9f, 0.9f, 1, 1}};
    // Wraps in both directions, so stepping down from 0 to -1 gives the last entry.
    return c[((variation % kStrobeVariations) + kStrobeVariations) % kStrobeVariations];
}

BusParts BuildBus(engine::World& world, const BusOptions& opt, engine::GameObject* root) {
    BusParts parts;
    // A root passed in is filled with the parts; without one a new object is created.
    parts.root = root ? root : world.CreateObject("Bus");
    engine::GameObject* bus = parts.root;
    const BodyShape shd = Shape(false), sdd = Shape(true);

    // Materials of this bus: its own, for the garage and the lights to change, or (traffic
    // buses) the ones every bus of the same livery and rim shares, so they draw instanced.
    const std::string look = std::to_string(opt.livery) + "/" + std::to_string(opt.rim);
    // With ownMaterials each call makes a fresh material, so repainting touches this bus alone.
    // Otherwise the key joins part name, livery and rim, for example "bus livery 2/1", and a
    // change to that material shows on each bus sharing it.
    auto material = [&](const std::string& key, const std::function<MaterialPtr()>& make) {
        return opt.ownMaterials ? make() : SharedMaterial("bus " + key + " " + look, make);
    };
    parts.liveryMaterial = material("livery", [&] {
        auto m = MakeMaterial("Livery", LiveryTexture(opt.livery));
        m->SetFloat("_Specular", 0.35f);
        return m;
    });
    // The glass uses the livery texture too, because kGlassUv and kScreenUv point to patches in
    // it; the transparent mode is what sets this material apart from the paint.
    parts.kacaMaterial = material("kaca", [&] {
        auto m = MakeMaterial("Kaca", LiveryTexture(opt.livery), engine::Color(1), "transparent");
        m->SetFloat("_Specular", 0.8f);
        return m;
    });
    parts.velgMaterial = material("velg", [&] {
        auto m = MakeMaterial("Velg", RimAtlas());
        // Shifts the rim mesh's quarter-size coordinates to the cell of the chosen design.
        m->textureOffset = RimOffset(opt.rim);
        m->SetFloat("_Specular", 0.6f);
        return m;
    });
    parts.lampMaterial = material("lamp", [] {
        auto m = MakeMaterial("Lamp", LampTexture());
        m->SetFloat("_Emission", 0.85f);
        return m;
    });
    parts.strobeBarMaterial = material("strobe", [] {
        auto m = MakeMaterial("StrobeList", nullptr, StrobeBarColor(0));
        m->SetFloat("_Emission", 0.5f);
        return m;
    });
    // White, because the mesh brings its own dark colour.
    const MaterialPtr dark = ColorMaterial("Underbody", engine::Color(1));

    // Bodies.
    parts.bodySHD = AddEmpty(world, bus, "BodySHD");
    AddPart(world, parts.bodySHD, "Shell", ShellMesh(false), parts.liveryMaterial);
    AddPart(world, parts.bodySHD, "Glass", GlassMesh(false), parts.kacaMaterial);
    parts.bodySDD = AddEmpty(world, bus, "BodySDD");
    AddPart(world, parts.bodySDD, "Shell", ShellMesh(true), parts.liveryMaterial);
    AddPart(world, parts.bodySDD, "Glass", GlassMesh(true), parts.kacaMaterial);
    parts.bodySHD->SetActive(!opt.sdd);
    parts.bodySDD->SetActive(opt.sdd);
    // Set up in two stages: the bodies now, the strobe rig once it exists further down.
    auto* alt = bus->AddComponent<AlternateBody>();
    alt->primary = parts.bodySHD;
    alt->alternate = parts.bodySDD;
    AddPart(world, bus, "Underbody", UnderbodyMesh(), dark);
    AddPart(world, bus, "Lamps", LampMesh(), parts.lampMaterial);

    // Bumpers.
    const MaterialPtr bumperMat = SharedMaterial("bumper", [] {
        auto m = MakeMaterial("Bumper", nullptr, engine::Color(0.55f, 0.56f, 0.58f, 1));
        m->SetFloat("_Specular", 0.7f);
        return m;
    });
    // A negative option means no bumper. Mesh 0 is still built and then hidden, so the renderer
    // handle is there when a bumper is fitted later.
    auto* fb = AddPart(world, bus, "FrontBumper", FrontBumperMesh(std::max(opt.frontBumper, 0)), bumperMat);
    auto* rb = AddPart(world, bus, "RearBumper", RearBumperMesh(std::max(opt.rearBumper, 0)), bumperMat);
    parts.frontBumper = fb->GetComponent<engine::MeshRenderer>();
    parts.rearBumper = rb->GetComponent<engine::MeshRenderer>();
    fb->SetActive(opt.frontBumper >= 0);
    rb->SetActive(opt.rearBumper >= 0);

    // Door: two leaves hinged at the ends of the opening, a pair for each body (each pair shows
    // with its body); one animator swings them all.
    parts.door = AddEmpty(world, bus, "Door");
    parts.doorAnimator = parts.door->AddComponent<engine::Animator>();
    auto* doorRig = parts.door->AddComponent<Rig>();
    doorRig->kind = RigKind::Door;
    doorRig->openAngle = 95;
    doorRig->AddState(*parts.doorAnimator, "Door", 1.0f, false);
    // The leaves hang under their body's object and so show and hide with it, yet all four are
    // joints of the one door rig. They are added front leaf first in each pair.
    for (bool sddLeaves : {false, true}) {
        const BodyShape& body = sddLeaves ? sdd : shd;
        engine::GameObject* holder = sddLeaves ? parts.bodySDD : parts.bodySHD;
        for (bool front : {true, false}) {
            // The leaf's origin is its hinge at one end of the doorway, so a rotation of the
            // object swings it. It sits 3 cm outside the side face, half the thickness of the
            // frame.
            auto* leaf = AddEmpty(world, holder, front ? "LeafFront" : "LeafRear",
                                  {-kHalfW - 0.03f, 0, front ? kDoorZ1 : kDoorZ0});
            AddPart(world, leaf, "Frame", DoorLeafMesh(false, body.doorTop, body.top, front),
                    parts.liveryMaterial);
            AddPart(world, leaf, "Glass", DoorLeafMesh(true, body.doorTop, body.top, front),
                    parts.kacaMaterial);
            doorRig->AddJoint(leaf);
        }
    }

    // Wipers.
    auto* wipers = AddEmpty(world, bus, "Wipers", {0, shd.screenY0 + 0.05f, kHalfL + 0.03f});
    // One set serves both bodies, because their windscreens start at the same height of 1.3 m. The
    // pivots are 18 mm in front of the glass.
    parts.wiperAnimator = wipers->AddComponent<engine::Animator>();
    auto* wiperRig = wipers->AddComponent<Rig>();
    wiperRig->kind = RigKind::Wiper;
    wiperRig->openAngle = 78;
    wiperRig->period = 1.3f;
    wiperRig->AddState(*parts.wiperAnimator, "Wiper", wiperRig->period, true);
    parts.wiperAnimator->Play("Wiper");
    const MaterialPtr black = ColorMaterial("Wiper", engine::Color(1));
    // Each arm reaches 0.95 m towards -x, so at rest they cover -1.0 to -0.05 and 0.07 to 1.02
    // without touching.
    for (float x : {-0.05f, 1.02f}) {
        auto* arm =
            AddPart(world, wipers, x < 0 ? "WiperLeft" : "WiperRight", WiperArmMesh(), black, {x, 0, 0});
        wiperRig->AddJoint(arm);
    }

    // Headlight set: beams and flares.
    parts.lights = AddEmpty(world, bus, "Lights");
    const MaterialPtr flareMat = SharedMaterial("flare", [] {
        return MakeMaterial("Flare", GlowTexture(), engine::Color(1, 0.95f, 0.8f, 0.9f), "additive");
    });
    // Beam and flare share x and y with the centre of the headlamp lens in LampMesh: x = 0.72 and
    // y = (0.72 + 0.98) / 2 = 0.85. Moving the lenses means moving these as well.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -0.72f : 0.72f;
        // The beam tilts down by 7 degrees, so its centre meets a flat road about 0.85 / tan 7 =
        // 6.9 m ahead.
        auto* beamObj = AddEmpty(world, parts.lights, i == 0 ? "LightLeft" : "LightRight",
                                 {x, 0.85f, kHalfL + 0.05f}, engine::Euler(7, 0, 0));
        auto* beam = beamObj->AddComponent<engine::BeamProjector>();
        beam->farClipPlane = 50;
        beam->fieldOfView = 46;
        beam->intensity = 1.2f;
        (i == 0 ? parts.lightLeft : parts.lightRight) = beam;
        auto* flare = AddPart(world, parts.lights, i == 0 ? "LightFlare1" : "LightFlare2", FlareMesh(),
                              flareMat, {x, 0.85f, kHalfL + 0.08f});
        flare->localScale = engine::Vec3(1.1f);
        // A glow has no solid body, so it must not throw a shadow.
        flare->GetComponent<engine::MeshRenderer>()->castShadows = false;
        (i == 0 ? parts.lightFlare1 : parts.lightFlare2) = flare;
    }
    // Hides both beams and both flares at once; showing this one object turns the headlights on.
    parts.lights->SetActive(false);

    // Winkers: lamps that blink while their object is shown.
    const MaterialPtr amber = SharedMaterial(
        "winker", [] { return MakeMaterial("Sein", nullptr, engine::Color(1, 0.62f, 0.1f, 1), "unlit"); });
    // The two sides are separate objects with their own animators, so either can be shown alone or
    // both together.
    for (bool right : {false, true}) {
        auto* sein = AddEmpty(world, bus, right ? "SeinKanan" : "SeinKiri");
        auto* blink = sein->AddComponent<engine::Animator>();
        auto* rig = sein->AddComponent<Rig>();
        rig->kind = RigKind::Blink;
        rig->period = 0.8f;
        rig->AddState(*blink, "Blink", rig->period, true);
        // The state has to be added before it can be played.
        blink->Play("Blink");
        rig->AddJoint(AddPart(world, sein, "Lamp", WinkerMesh(right), amber));
        sein->SetActive(false);
        (right ? parts.seinKanan : parts.seinKiri) = sein;
    }

    // Strobe rig on the roof front.
    parts.strobo = AddEmpty(world, bus, "Strobo");
    parts.stroboAnimator = parts.strobo->AddComponent<engine::Animator>();
    parts.stroboAnimator->AddState("Strobe", 1.0f, true);
    parts.stroboAnimator->Play("Strobe");
    // Built on the high-deck roof; the body switch lifts it onto the double deck's.
    AddPart(world, parts.strobo, "Bar", StrobeBarMesh(shd.top + 0.25f), parts.strobeBarMaterial);
    // The points lie 3 cm in front of the bar, at about half its height.
    auto* display = AddEmpty(world, parts.strobo, "StrobeParticles", {0, shd.top + 0.3f, 5.95f});
    for (int i = 0; i < 6; ++i) {
        // Six points spread evenly from -0.8 to 0.8; the first three flash red, the others blue.
        const float x = -0.8f + 0.32f * static_cast<float>(i);
        auto* point = AddEmpty(world, display, "Point" + std::to_string(i), {x, 0, 0});
        auto* e = point->AddComponent<engine::ParticleEmitter>();
        e->kind = engine::ParticleEmitter::Kind::Flash;
        e->size = 0.3f;
        e->color = i < 3 ? engine::Color(1, 0.1f, 0.1f, 1) : engine::Color(0.1f, 0.3f, 1, 1);
        parts.strobePoints.push_back(e);
    }
    parts.strobo->SetActive(false);
    alt->roofRider = parts.strobo;
    // The difference between the roofs, 4.05 - 3.45 = 0.6 m, is how far the strobe rig rises on
    // the double deck.
    alt->alternateRise = sdd.top - shd.top;
    // Called by hand once all four fields are set, so the component works on them now instead of
    // waiting for the first frame.
    alt->LateUpdate();

    // Wheels.
    const float zs[4] = {kFrontAxle, kFrontAxle, kRearAxle, kRearAxle};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const MaterialPtr rubber = ColorMaterial("Tyre", engine::Color(1));
    // The order is front left, front right, rear left, rear right, so odd indices are on the
    // right; parts.wheels keeps this order.
    for (int i = 0; i < 4; ++i) {
        const bool right = i % 2 == 1;
        // The centre is one radius above the ground, so the tyre touches y = 0. Half the tyre's
        // 0.34 m width puts its outer side at 1.06 + 0.17 = 1.23, just inside the body's 1.25.
        auto* w = AddEmpty(world, bus, names[i], {right ? 1.06f : -1.06f, kWheelR, zs[i]});
        AddPart(world, w, "Tyre", WheelTyreMesh(), rubber);
        // The disc has the tyre's full radius and lies 5 mm outside its flank (0.175 against
        // 0.17), so the rim picture covers the whole side.
        AddPart(world, w, "Rim", RimFaceMesh(right, kWheelR, 0.175f), parts.velgMaterial);
        parts.wheels[i] = w;
    }

    // Exhaust smoke.
    parts.exhaust = AddEmpty(world, bus, "Exhaust", {-0.9f, 0.38f, -kHalfL - 0.05f});
    auto* line = parts.exhaust->AddComponent<engine::LineRenderer>();
    line->material = SharedMaterial(
        "exhaust", [] { return MakeMaterial("Exhaust", nullptr, engine::Color(1), "transparent"); });
    // The trail widens from 0.12 to 0.9 m while its opacity falls from 0.55 to 0, so it thins out
    // with no visible end.
    line->startWidth = 0.12f;
    line->endWidth = 0.9f;
    line->startColor = engine::Color(0.35f, 0.35f, 0.36f, 0.55f);
    line->endColor = engine::Color(0.6f, 0.6f, 0.62f, 0.0f);
    parts.exhaust->AddComponent<LineRenderSmoke>();

    // Camera places.
    const engine::Vec3 cab{0.62f, 2.15f,
                           4.75f};  // the driver's eyes, looking down at the road and the gauges
    // The x of 0.62 matches the driver figure placed below, so both must move together.
    parts.cabEye = AddEmpty(world, bus, "CabEye", cab, engine::Euler(12, 0, 0));
    const engine::Vec3 doorCam{-5.2f, 2.7f, 1.6f};
    // Looks from outside on the left at the middle of the doorway.
    parts.doorView = AddEmpty(world, bus, "DoorView", doorCam, LookRotation(doorCam, {-1.25f, 1.3f, 5.1f}));
    const engine::Vec3 chase{0, 4.8f, -16};
    // Stands 10 m behind the rear face and aims at a point ahead of the bus's centre.
    parts.chaseView = AddEmpty(world, bus, "ChaseView", chase, LookRotation(chase, {0, 1.8f, 3}));

    // Side-mirror views for the cab: a camera on each mirror looking back along the body, drawn
    // in a small frame at the top corners of the screen; hidden until the cab view shows them.
    parts.sideMirror = AddEmpty(world, bus, "SideMirror");
    for (float sx : {-1.0f, 1.0f}) {
        // The camera sits 5 cm behind the mirror, at half its height, so the housing doesn't block
        // the view. Its target lies 0.17 m further out and 26 m back, which turns it slightly away
        // from the body.
        const engine::Vec3 at{sx * 1.38f, 2.3f, 6.15f};
        auto* view = AddEmpty(world, parts.sideMirror, sx < 0 ? "MirrorLeft" : "MirrorRight", at,
                              LookRotation(at, {sx * 1.55f, 1.4f, -20}));
        auto* cam = view->AddComponent<engine::Camera>();
        cam->fieldOfView = 28;
        cam->nearClipPlane = 0.2f;
        cam->farClipPlane = 250;
        cam->depth = 1;
        // The frames mirror each other: the left one spans 0.02 to 0.22 of the screen width, the
        // right one 0.78 to 0.98.
        cam->viewport =
            sx < 0 ? engine::Vec4(0.02f, 0.72f, 0.2f, 0.24f) : engine::Vec4(0.78f, 0.72f, 0.2f, 0.24f);
    }
    parts.sideMirror->SetActive(false);

    // Door steps, outside to inside.
    const engine::Vec3 steps[4] = {
        {-1.9f, 0, 5.15f}, {-1.05f, 0.5f, 5.15f}, {-0.75f, 0.8f, 5.15f}, {-0.2f, kFloor, 4.6f}};
    // The list is in climbing order, with heights 0, 0.5, 0.8 and 1.1. The first three lie at z =
    // 5.15, the middle of the doorway, and the last turns back into the cabin.
    for (int i = 0; i < 4; ++i)
        parts.stairs.push_back(AddEmpty(world, bus, "Stair" + std::to_string(i), steps[i]));

    // This comes last, so BuildBusInterior receives parts with the body, door and cameras already
    // filled in. With an interior, the driver option isn't looked at here.
    if (opt.interior) {
        BuildBusInterior(world, parts, opt);
    } else if (opt.driver) {
        // A traffic bus still shows its driver through the windscreen.
        PersonOptions po;
        po.role = PersonRole::Driver;
        // A fixed seed gives these buses the same driver options each time.
        po.seed = 11;
        FigureParts driver = BuildPerson(world, po, bus);
        // The figure is a child of the bus, so this is a place in the bus's frame, with its origin
        // at floor height.
        driver.root->localPosition = {0.62f, kFloor, 4.55f};
        driver.animator->Play("Drive");
        parts.supir = driver.root;
    }
    return parts;
}

}  // namespace models
