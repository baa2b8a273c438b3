#pragma once
// A player's bus with its stairs at the kerb of a straight road (the kerb line is x = 0, traffic
// runs along +z), the traffic registry with the game's passenger templates, and helpers that build
// stops and terminals with the cities' own wiring.

#include <string>
#include <vector>

#include "../core/bus_fixture.h"
#include "content/stops/people_prefabs.h"
#include "content/stops/stop_wiring.h"
#include "passengers/halte_behaviour.h"
#include "passengers/passenger_behaviour.h"
#include "passengers/passenger_waypoint.h"
#include "passengers/terminal_behaviour.h"
#include "traffic/ai_manager.h"

namespace stopstest {

class StopsTest : public triptest::BusTest {
  protected:
    static constexpr float kLane = 3.5f;

    void SetUp() override {
        triptest::BusTest::SetUp();
        world().CreateObject("AIManager")->AddComponent<AIManager>()->passengers =
            content::PassengerTemplates();
        rig = MakeBus();
        // The bus in the kerb lane, facing along the road.
        rig.root->SetPosition({kLane * 0.5f, 0, 0});
        hull = world().CreateObject("Hull", rig.root);
        hull->tag = "Player";
        hullBox = hull->AddComponent<engine::BoxCollider>();
        const engine::Vec3 steps[4] = {
            {-1.9f, 0, 5.15f}, {-1.05f, 0.5f, 5.15f}, {-0.75f, 0.8f, 5.15f}, {-0.2f, 0.95f, 4.6f}};
        for (const engine::Vec3& at : steps) {
            auto* o = world().CreateObject("Stair", rig.root);
            o->localPosition = at;
            rig.bus->stair.push_back(o->AddComponent<PassengerWaypoint>());
        }
        for (std::size_t i = 0; i + 1 < rig.bus->stair.size(); ++i) {
            rig.bus->stair[i]->nextTargets.push_back(rig.bus->stair[i + 1]);
            rig.bus->stair[i + 1]->previousTarget.push_back(rig.bus->stair[i]);
        }
    }

    // A stop on the kerb line at z, its places on the pavement 1.2 m from the kerb, 0.8 m apart.
    HalteBehaviour* MakeStop(int places, float z = 0) {
        engine::GameObject* root = world().CreateObject("Stop");
        root->SetPosition({0, 0, z});
        std::vector<engine::GameObject*> at;
        for (int i = 0; i < places; ++i) {
            auto* o = world().CreateObject("WaitPoint", root);
            o->localPosition = {-1.2f - 0.5f * static_cast<float>(i % 2), 0,
                                -2.0f + 0.8f * static_cast<float>(i)};
            at.push_back(o);
        }
        return content::stops::WireHalte(world(), root, kLane, at);
    }

    TerminalBehaviour* MakeTerminal(const std::string& map) {
        engine::GameObject* root = world().CreateObject("Terminal");
        auto* meeting = world().CreateObject("MeetingPoint", root);
        meeting->localPosition = {-6, 0, 0};
        return content::stops::WireTerminal(world(), root, kLane, meeting, map);
    }

    std::vector<PassengerBehaviour*> Spawned(const HalteBehaviour& h) {
        std::vector<PassengerBehaviour*> out;
        for (const auto& r : h.spawnedNPC)
            if (r) out.push_back(r.get());
        return out;
    }

    bool Seated(const PassengerBehaviour& p) const {
        const engine::GameObject* parent = p.go().parent();
        return parent && parent->parent() && parent->parent()->name == "Interior" && !p.isWalk;
    }

    triptest::BusRig rig;
    engine::GameObject* hull = nullptr;
    engine::BoxCollider* hullBox = nullptr;
};

}  // namespace stopstest
