// Prefabs beside the kerb lane: bus stops, terminals, fuel stations and horn audiences. Each root
// stands on the kerb line facing the direction of travel: local -x is the pavement, +x the road.
#include <fmt/format.h>

#include <algorithm>

#include "content/city/city_objects.h"
#include "content/city/lesson_trigger.h"
#include "content/city/placement_prefabs.h"
#include "content/models/figures.h"
#include "content/models/props.h"
#include "content/stops/stop_wiring.h"
#include "core/audio_source.h"
#include "passengers/halte_behaviour.h"
#include "platform/audio.h"
#include "presentation/tutorial_manager.h"
#include "road/parumba_crowd.h"
#include "road/parumba_group.h"
#include "road/pom_behaviour.h"
#include "road/spbu_manager.h"
#include "world/audio_behaviour.h"

namespace content::city {

namespace {

using engine::Vec3;

constexpr float kKerbHeight = 0.15f;

float PavementTop(const CityContext& ctx, const RoadSpot& spot) {
    const map::RoadKind k = ctx.net.road(spot.road).kind;
    return k == map::RoadKind::Street || k == map::RoadKind::Avenue ? kKerbHeight : 0.0f;
}

// A lettered sign on its post, facing the oncoming traffic (local -z).
void Sign(engine::World& w, engine::GameObject* parent, const char* name, const std::string& text,
          engine::Color board, Vec3 at, float width = 1.6f, float height = 2.4f) {
    engine::GameObject* sign = Child(w, parent, name, at, 180);
    models::BuildSign(w, text, board, sign, width, height);
    StaticBox(w, sign, "Post", {0, 0, 0}, {0.1f, height, 0.1f});
}

const engine::Color kStopBlue{0.1f, 0.35f, 0.7f, 1};
const engine::Color kTerminalRed{0.65f, 0.1f, 0.1f, 1};
const engine::Color kFuelRed{0.85f, 0.15f, 0.1f, 1};

}  // namespace

void BuildStop(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    engine::GameObject* root = PlacementRoot(ctx, p, spot.Kerb(), spot.dir);
    engine::World& w = ctx.world;
    const float g = PavementTop(ctx, spot);
    const float x = -spot.pavement + 1.0f;  // the shelter's middle, near the back of the pavement

    // The shelter opens towards the road.
    engine::GameObject* shelter = Child(w, root, "Shelter", {x, g, 0}, 90);
    models::BuildShelter(w, shelter);
    StaticBox(w, shelter, "Back", {0, 0, -0.97f}, {4.8f, 2.2f, 0.1f});
    StaticBox(w, shelter, "Bench", {0, 0, -0.65f}, {4.8f, 0.5f, 0.4f});
    Sign(w, root, "Sign", p.Text("name"), kStopBlue, {-0.5f, g, 5});

    // Passengers wait on the pavement in front of the shelter; the bus counts as stopped inside the
    // stop's area over the kerb lane (see stop_wiring.h).
    std::vector<engine::GameObject*> places;
    const int count = std::max(0, static_cast<int>(p.Number("places", 8)));
    for (int i = 0; i < count; ++i) {
        const float t = count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1);
        places.push_back(Child(w, root, fmt::format("WaitPoint {}", i),
                               {x + 0.3f + 0.5f * static_cast<float>(i % 2), g, -2.5f + 5 * t}));
    }
    Child(w, root, "DoorPoint", {-0.4f, g, 3.5f});
    // The stop's area (its speed-check volume) also starts the stop lesson.
    if (HalteBehaviour* halte = stops::WireHalte(w, root, spot.laneWidth, places))
        AddLessonTrigger(&halte->go(), &TutorialManager::HalteTutorial);
}

void BuildTerminal(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    engine::GameObject* root = PlacementRoot(ctx, p, spot.Kerb(), spot.dir);
    engine::World& w = ctx.world;
    const CityAssets& a = ctx.assets;
    const float g = PavementTop(ctx, spot);
    const float pave = spot.pavement;

    // A raised concourse behind the pavement, the hall behind it, a canopy over the platform.
    SolidBox(w, root, "Concourse", a.pavement, {-(pave + 2), 0, 0}, {4, std::max(g, 0.05f), 40});
    SolidBox(w, root, "Hall", a.facade[static_cast<int>(map::Style::Market)][1], {-(pave + 8), 0, 0},
             {8, 6, 30});
    Part(w, root, "HallRoof", a.unitBox, a.roof[static_cast<int>(map::Style::Office)], {-(pave + 8), 6, 0},
         {8.4f, 0.3f, 30.4f});
    engine::GameObject* canopy = Child(w, root, "Canopy", {-(pave + 4) * 0.5f, g, 0});
    Part(w, canopy, "Roof", a.unitBox, a.shelterRoof, {0, 3.2f, 0}, {pave + 4, 0.2f, 36});
    for (int i = 0; i < 5; ++i)
        SolidBox(w, canopy, "Post", a.metal,
                 {-(pave + 4) * 0.5f + 0.5f, 0, -15 + 7.5f * static_cast<float>(i)}, {0.2f, 3.2f, 0.2f});
    engine::GameObject* board = Child(w, root, "Sign", {-(pave + 3.9f), g + 2.2f, 0}, 90);
    models::BuildSign(w, p.Text("name"), kTerminalRed, board, 8, 2.6f);

    Child(w, root, "DoorPoint", {-0.4f, g, 3.5f});
    // Where alighted passengers walk to: into the hall through the concourse.
    engine::GameObject* meeting = Child(w, root, "MeetingPoint", {-(pave + 4), std::max(g, 0.05f), 0});
    stops::WireTerminal(w, root, spot.laneWidth, meeting, p.Text("map", p.Text("name")));
}

void BuildFuel(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    engine::GameObject* root = PlacementRoot(ctx, p, spot.Kerb(), spot.dir);
    engine::World& w = ctx.world;
    const CityAssets& a = ctx.assets;
    const float g = PavementTop(ctx, spot);
    const float pave = spot.pavement;

    Part(w, root, "Forecourt", a.unitBox, a.concrete, {-(pave + 7), 0, 0}, {14, 0.02f, 34});
    for (float z : {-4.0f, 4.0f}) {
        engine::GameObject* pump = Child(w, root, "Pump", {-1.0f, g, z}, 90);
        models::BuildFuelPump(w, pump);
        StaticBox(w, pump, "Body", {0, 0, 0}, {1.2f, 1.8f, 0.8f});
    }
    // The canopy spans the kerb lane; its posts stand on the pavement, clear of the lane.
    const float x0 = -(pave + 6), x1 = spot.laneWidth + 0.5f;
    Part(w, root, "Canopy", a.unitBox, a.canopyWhite, {(x0 + x1) * 0.5f, 5.2f, 0}, {x1 - x0, 0.3f, 20});
    Part(w, root, "Fascia", a.unitBox, a.canopyRed, {(x0 + x1) * 0.5f, 4.9f, 0},
         {x1 - x0 + 0.2f, 0.35f, 20.2f});
    for (float z : {-8.0f, 8.0f})
        SolidBox(w, root, "Post", a.canopyWhite, {-pave + 0.3f, g, z}, {0.4f, 5.2f - g, 0.4f});
    SolidBox(w, root, "Kiosk", a.facade[static_cast<int>(map::Style::Shophouse)][1], {-(pave + 10), 0, 0},
             {6, 3.2f, 10});
    Sign(w, root, "Totem", "SPBU", kFuelRed, {-(pave + 1), 0, 14}, 1.6f, 4.5f);

    // The forecourt's speed check. Its local -y is the way the bus must face the pumps (towards the
    // road, the root's +x): the box is turned a quarter about z, so its height runs along local x.
    engine::GameObject* area = Child(w, root, "FuelArea", {spot.laneWidth * 0.5f, 0, 0});
    area->localRotation = glm::angleAxis(glm::radians(90.0f), Vec3{0, 0, 1});
    auto* box = area->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({4, spot.laneWidth, 16});
    box->SetCenter({2, 0, 0});
    auto* pom = area->AddComponent<PomBehaviour>();
    pom->manager = ctx.spbu;
    pom->pricePerLitre = static_cast<int>(p.Number("price", SPBUManager::kDefaultPricePerLitre));
    AddLessonTrigger(area, &TutorialManager::SPBUTutorial);
    Child(w, root, "PumpPoint", {-1.0f, g, 0});
}

namespace {
// How near the bus comes before a horn group starts calling, metres.
constexpr float kHornAudienceRadius = 28;
}  // namespace

void BuildHorn(CityContext& ctx, const map::Placement& p) {
    const RoadSpot spot = SpotOf(ctx, p);
    engine::GameObject* root = PlacementRoot(ctx, p, spot.Kerb(), spot.dir);
    engine::World& w = ctx.world;
    const float g = PavementTop(ctx, spot);
    const int children = std::max(1, static_cast<int>(p.Number("children", 5)));
    // The group stands in the middle of the pavement and turns to face the bus; the children stand
    // side by side in two rows, so that turning keeps them on the pavement.
    engine::GameObject* group = Child(w, root, "Children", {-spot.pavement * 0.5f, g, 0});
    group->SetActive(false);
    auto* crowd = group->AddComponent<ParumbaCrowd>();
    const int perRow = (children + 1) / 2;
    for (int i = 0; i < children; ++i) {
        const int row = i / perRow, col = i % perRow;
        const float x =
            (static_cast<float>(col) - static_cast<float>(perRow - 1) * 0.5f) * 0.6f + 0.15f * row;
        engine::GameObject* place = Child(w, group, fmt::format("Child {}", i), {x, 0, 0.35f - 0.6f * row});
        models::PersonOptions who;
        who.role = models::PersonRole::Child;
        who.seed = static_cast<std::uint32_t>(p.line * 31 + i);
        const models::FigureParts fig = models::BuildPerson(w, who, place);
        if (fig.animator) crowd->children.push_back(fig.animator);
    }
    // The bus coming within this sphere sets the children calling for the horn; leaving it ends the
    // chant.
    auto* area = group->AddComponent<engine::SphereCollider>();
    area->SetTrigger(true);
    area->SetRadius(kHornAudienceRadius);
    group->layer = engine::kIgnoreRaycastLayer;
    auto* chant = group->AddComponent<AudioSource>();
    chant->clip = std::string(audio::kChildrenChant);
    chant->loop = true;
    group->AddComponent<AudioBehaviour>();
    auto* audience = group->AddComponent<ParumbaGroup>();
    audience->audio = chant;
    audience->OnPlayerEnter.AddBound([audience] { audience->Activate(); });
    audience->OnPlayerExit.AddBound([audience] { audience->Boo(); });
    crowd->group = audience;
    group->SetActive(true);
}

}  // namespace content::city
