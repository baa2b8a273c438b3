/*
 * Builds the people of the trip: twelve passenger templates and the conductor on the player's bus.
 * Each template is a recipe holding a role and a seed, and a figure is made only when the recipe
 * is run. Both kinds of figure are assembled while inactive and switched on last, so their
 * behaviours start with animator and references set. The conductor also gets a linked chain of
 * waypoints fixed to the bus.
 */
#include "content/stops/people_prefabs.h"

#include <fmt/format.h>

#include "content/models/figures.h"
#include "core/bus_element_assistant.h"
#include "passengers/kernek_behaviour.h"
#include "passengers/npc_animation.h"
#include "passengers/passenger_behaviour.h"
#include "passengers/passenger_waypoint.h"

namespace content {

namespace {

constexpr int kLooks = 12;

engine::GameObject* BuildPassenger(engine::World& w, models::PersonRole role, std::uint32_t seed) {
    models::PersonOptions po;
    po.role = role;
    po.seed = seed;
    const models::FigureParts f = models::BuildPerson(w, po);
    // Wired while inactive, so that the components' first enabling sees their scene data.
    f.root->SetActive(false);
    f.root->name = "Passenger";
    auto* anim = f.root->AddComponent<NPCAnimation>();
    anim->clipName = models::FigureClipNames();
    anim->anim = f.animator;
    // The queueing ray's target: a slim upright volume on the "Passenger" layer that only other
    // passengers' rays look for (the ground, the shelter and the bus are never in the way).
    engine::GameObject* body = w.CreateObject("QueueBody", f.root);
    body->localPosition = {0, 0.9f, 0};
    body->layer = w.NameToLayer("Passenger");
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    // A trigger, so it can be detected without pushing anyone. Centred at 0.9 with height 1.6, it
    // spans 0.1 to 1.7 above the feet.
    capsule->SetTrigger(true);
    capsule->SetRadius(0.22f);
    capsule->SetHeight(1.6f);
    engine::GameObject* ray = w.CreateObject("RayPos", f.root);
    // At 0.25 ahead this point lies just outside the passenger's own capsule, whose radius is
    // 0.22, and its height of 1.1 falls within the span of other passengers' capsules.
    ray->localPosition = {0, 1.1f, 0.25f};
    auto* p = f.root->AddComponent<PassengerBehaviour>();
    p->anim = anim;
    p->col = capsule;
    p->renderer = f.body;
    p->mat = models::ClothingMaterials();
    p->rayPos = ray;
    p->tightRayLength = 0.5f;
    p->npcMask = w.GetMask({"Passenger"});
    p->walkSpeed = kPassengerWalkSpeed;
    p->stairSpeed = kPassengerStairSpeed;
    f.root->SetActive(true);
    return f.root;
}

}  // namespace

const std::vector<const engine::Prefab*>& PassengerTemplates() {
    static const std::vector<engine::Prefab> prefabs = [] {
        std::vector<engine::Prefab> v;
        const models::PersonRole roles[] = {models::PersonRole::Adult,   models::PersonRole::Woman,
                                            models::PersonRole::Student, models::PersonRole::Adult,
                                            models::PersonRole::Woman,   models::PersonRole::Child};
        for (int i = 0; i < kLooks; ++i) {
            const models::PersonRole role = roles[i % 6];
            // The six roles repeat after six looks, but the seed keeps growing: looks 0 and 6 are
            // both adults, with seeds 101 and 323.
            const auto seed = static_cast<std::uint32_t>(101 + 37 * i);
            v.push_back({fmt::format("Passenger{}", i),
                         [role, seed](engine::World& w) { return BuildPassenger(w, role, seed); }});
        }
        return v;
    }();
    // Takes addresses only after the prefab vector is complete, since growing it would move the
    // elements. Both statics stay unchanged afterwards, so the pointers remain valid as pool keys.
    static const std::vector<const engine::Prefab*> pointers = [] {
        std::vector<const engine::Prefab*> v;
        for (const engine::Prefab& p : prefabs) v.push_back(&p);
        return v;
    }();
    return pointers;
}

engine::GameObject* BuildConductor(engine::World& w, BusElementAssistant& bus) {
    engine::GameObject* root = bus.gameObject();
    // His chain, linked both ways: the foot of the steps (0), the middle step (1), inside at the door
    // (2), a little behind the passengers' path.
    const engine::Vec3 at[3] = {{-2.1f, 0, 4.3f}, {-1.0f, 0.5f, 4.55f}, {-0.55f, 0.95f, 4.1f}};
    PassengerWaypoint* chain[3] = {};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* o = w.CreateObject(fmt::format("KernekStep{}", i), root);
        o->localPosition = at[i];
        chain[i] = o->AddComponent<PassengerWaypoint>();
    }
    // Two passes join three points: 0 with 1, then 1 with 2. The foot keeps no previous point and
    // the inside one no next.
    for (int i = 0; i < 2; ++i) {
        chain[i]->nextTargets.push_back(chain[i + 1]);
        chain[i + 1]->previousTarget.push_back(chain[i]);
    }
    models::PersonOptions po;
    po.role = models::PersonRole::Conductor;
    po.seed = 23;
    const models::FigureParts f = models::BuildPerson(w, po, root);
    f.root->SetActive(false);
    f.root->name = "Kernek";
    // He is a child of the bus, so this is a bus-local position: he starts at the inside end of
    // the chain and rides along.
    f.root->localPosition = at[2];
    f.root->localRotation = engine::Euler(0, -90, 0);
    auto* anim = f.root->AddComponent<NPCAnimation>();
    anim->clipName = models::FigureClipNames();
    anim->anim = f.animator;
    anim->defaultClip = KernekBehaviour::kClipInside;
    auto* k = f.root->AddComponent<KernekBehaviour>();
    k->anim = anim;
    // Both fields take the middle step, from which the links lead to either end.
    k->stairWaypoint = chain[1];
    k->doorWaypoint = chain[1];
    f.root->SetActive(true);
    return f.root;
}

}  // namespace content
