/*
 * Builds two ready-posed groups of people for roadside events. Each function makes a root object,
 * parents the people (and the car) to it and starts their animators, so a caller moves the whole
 * scene by its root and drives the animators through the returned parts.
 */
#include "content/models/roadside.h"

#include <algorithm>

#include "content/models/painter.h"

namespace models {

HornAudienceParts BuildHornAudience(engine::World& world, int count, std::uint32_t seed,
                                    engine::GameObject* parent) {
    HornAudienceParts g;
    // Child places below are relative to this root and centred on it: three children stand at x =
    // -0.6, 0 and 0.6.
    g.root = world.CreateObject("HornAudience", parent);
    count = std::clamp(count, 1, 12);
    const float spacing = 0.6f;
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        PersonOptions po;
        // The last number differs for each trait, so role, offset and turn are drawn separately
        // from one seed.
        po.role = Hash01(seed, k, 41) < 0.3f ? PersonRole::Student : PersonRole::Child;
        po.seed = seed * 31 + k;
        FigureParts f = BuildPerson(world, po, g.root);
        const float jitter = (Hash01(seed, k, 42) - 0.5f) * 0.3f;
        f.root->localPosition = {(static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing, 0,
                                 jitter};
        f.root->localRotation = engine::Euler(0, (Hash01(seed, k, 43) - 0.5f) * 30, 0);
        f.animator->Play("Idle");
        g.children.push_back(f);
    }
    return g;
}

TicketSceneParts BuildTicketScene(engine::World& world, engine::GameObject* parent) {
    TicketSceneParts t;
    t.root = world.CreateObject("SceneTilang", parent);
    t.car = BuildPoliceCar(world, t.root);
    // The bool that a WarningLamps rig reads; while it is unset, such a rig keeps its lamps dark.
    t.car.animator->SetBool("boolBlink", true);
    PersonOptions po;
    po.role = PersonRole::Police;
    po.seed = 5;
    t.officer = BuildPerson(world, po, t.root);
    t.officer.root->localPosition = {1.3f, 0, 0.6f};
    t.officer.animator->Play("Idle");
    return t;
}

}  // namespace models
