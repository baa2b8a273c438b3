#pragma once
// The traffic registry: the templates of traffic vehicles, passengers and the police officer, their
// pools (made at the city's first frame), and the traffic vehicles handed out while fewer than
// `maxAI` are on the road, counted back as each recycles itself. The limit follows the HUD's
// quality level.

#include <vector>

#include "platform/engine.h"

class AIWheelDrive;
class Waypoint;

class AIManager : public engine::Component {
    BISKOTA_COMPONENT(AIManager, engine::Component)
  public:
    static inline engine::StaticRef<AIManager> Instance;

    // Traffic vehicle templates (each builds an object with an AIWheelDrive on its root); entries 0
    // and 1 come up rarely. Scene data.
    std::vector<const engine::Prefab*> ais;
    // The police officer's template; scene data.
    const engine::Prefab* polisiTilang = nullptr;
    // Passenger templates (each builds an object with a PassengerBehaviour); scene data.
    std::vector<const engine::Prefab*> passengers;

    int spawnedAI = 0;  // handed out by AI and not yet counted back
    int maxAI = 10;
    int maxBus = 2;

    // A pooled traffic vehicle (active, at the origin, no waypoint yet) and one more on the count, or
    // null when the limit is reached or there is no registry.
    static AIWheelDrive* AI();
    // A vehicle of index [1, count) (bus) or [2, count) (not), outside the count and the limit.
    static AIWheelDrive* GetAI(bool bus);
    // A passenger template drawn uniformly (its pool made ready), or null when there is no registry or
    // no template.
    static const engine::Prefab* Passenger();
    static const engine::Prefab* Polisi();
    // Every active traffic vehicle back to the pool; the count back to 0.
    void Recycle();
    static void OnRecycle();
    // 10 for level 0, 15 for level 1, 20 otherwise.
    void SetMaxAI(int quality);
    static void ResignAIRemoval() {}

    // Places a vehicle from AI on `w`, facing a successor that becomes its waypoint; null when the
    // limit is reached (or `w` is null).
    static AIWheelDrive* SpawnOn(Waypoint* w);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Expose(engine::Exposer& e);

  private:
    AIWheelDrive* Take(std::size_t index);
};
