#include "content/stops/stop_wiring.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "content/city/city_assets.h"
#include "content/city/city_objects.h"
#include "passengers/halte_behaviour.h"
#include "passengers/human_spawn_point.h"
#include "passengers/passenger_waypoint.h"
#include "passengers/terminal_behaviour.h"
#include "traffic/player_detector.h"

namespace content::stops {

namespace {

constexpr float kAreaHeight = 4;

engine::BoxCollider* TriggerVolume(engine::GameObject* o, engine::Vec3 size) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return box;
}

// Every third place waits standing straight (clip 4); the others idle, turned a little (clip 0).
int WaitingClip(int index) {
    return index % 3 == 2 ? 4 : 0;
}

}  // namespace

HalteBehaviour* WireHalte(engine::World& w, engine::GameObject* root, float laneWidth,
                          const std::vector<engine::GameObject*>& places) {
    engine::GameObject* area = w.CreateObject("Halte", root);
    area->SetActive(false);
    area->localPosition = {laneWidth * 0.5f, kAreaHeight * 0.5f, 0};
    // Columns: local X along -z (backwards), local Y along -x (the pavement), local Z up.
    const glm::mat3 axes(engine::Vec3{0, 0, -1}, engine::Vec3{-1, 0, 0}, engine::Vec3{0, 1, 0});
    area->localRotation = glm::quat_cast(axes);
    TriggerVolume(area, {kStopAreaLength, laneWidth, kAreaHeight});
    auto* halte = area->AddComponent<HalteBehaviour>();
    halte->speedThreshold = kSpeedThreshold;
    halte->checkIteration = kCheckIteration;
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto* sp = places[i]->AddComponent<HumanSpawnPoint>();
        sp->defaultAnimation = WaitingClip(static_cast<int>(i));
        halte->spawnPoint.push_back(sp);
    }
    area->SetActive(true);

    // The bus's hull may report more than once; the stop is filled on the first entry and emptied
    // when the last one has left.
    engine::GameObject* approach = w.CreateObject("Approach", root);
    approach->localPosition = {0, kAreaHeight * 0.5f, 0};
    approach->layer = engine::kIgnoreRaycastLayer;
    TriggerVolume(approach, {40, kAreaHeight * 2, kApproachLength});
    auto* detector = approach->AddComponent<PlayerDetector>();
    detector->showGizmos = false;
    auto inside = std::make_shared<int>(0);
    engine::Ref<HalteBehaviour> ref(halte);
    detector->OnPlayerEnter.AddBound([ref, inside] {
        if (++*inside == 1 && ref) ref->Populate();
    });
    detector->OnPlayerExit.AddBound([ref, inside] {
        if (*inside > 0 && --*inside == 0 && ref) ref->RecycleNPC();
    });
    return halte;
}

TerminalBehaviour* WireTerminal(engine::World& w, engine::GameObject* root, float laneWidth,
                                engine::GameObject* meetingPoint, const std::string& map) {
    const city::CityAssets& a = city::Assets();
    engine::GameObject* area = w.CreateObject("Terminal", root);
    area->SetActive(false);
    area->localPosition = {laneWidth * 0.5f, kAreaHeight * 0.5f, 0};
    TriggerVolume(area, {laneWidth, kAreaHeight, kTerminalAreaLength});
    auto* terminal = area->AddComponent<TerminalBehaviour>();
    terminal->speedThreshold = kSpeedThreshold;
    terminal->checkIteration = kCheckIteration;
    terminal->map = map;
    terminal->rendevouzPoint = meetingPoint->AddComponent<PassengerWaypoint>();
    // A green post with a board high over the kerb lane, seen from afar.
    engine::GameObject* marker =
        city::Child(w, root, "Instruction", {laneWidth * 0.5f, 0, -kTerminalAreaLength * 0.5f});
    city::Part(w, marker, "Post", a.unitBox, a.signGreen, {-laneWidth * 0.5f - 0.4f, 0, 0},
               {0.2f, 7.5f, 0.2f});
    city::Part(w, marker, "Board", a.unitBox, a.signGreen, {0, 6.0f, 0}, {laneWidth + 1.0f, 1.2f, 0.12f});
    terminal->instruction = marker;
    area->SetActive(true);
    return terminal;
}

}  // namespace content::stops
