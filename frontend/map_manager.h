#pragma once
// The map loader of the driving scene: adds city scenes to it in the background, showing the
// loading canvas meanwhile, and removes them again. It remembers which maps were requested, so a map
// is never added twice.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

class MapManager : public engine::Component {
    BISKOTA_COMPONENT(MapManager, engine::Component)
  public:
    static inline engine::StaticRef<MapManager> _Instance;
    // Maps requested and not removed since the loader was last disabled.
    static engine::StaticValue<std::vector<std::string>> loadedMap;

    bool loadMap = true;  // enabling the loader loads the start map
    // The maps a trip can start in (scene data); a saved start city not among them is replaced by the
    // default one. Empty: any scene name is taken.
    std::vector<std::string> cities;
    bool start = false;  // the map requested last was the start map
    std::string startMap;
    std::string targetMap = "BDG";
    std::string lastMap;
    std::shared_ptr<engine::AsyncOperation> asyncOP;
    int derekCount = 1;
    engine::GameObject* vi = nullptr;
    // The loading canvas, up while the start map loads. A map added on the way (a town connector)
    // loads behind the drive with no canvas.
    engine::GameObject* canv = nullptr;

    // The start map of the live loader (empty when there is none).
    static std::string StartMap();
    static void AddScene(std::string name, bool isStart);
    // Unloads the scene in the background (whether or not it is listed) and forgets it.
    static void RemoveScene(std::string name);
    // Puts the bus back at the saved position, resets the camera behind it and recycles the traffic.
    void MoveBusPosition();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Expose(engine::Exposer& e);

  private:
    engine::Routine LoadingRoutine();
    struct Request {
        std::string name;
        bool isStart = false;
    };
    // Requests whose load has not started yet, oldest first: each loading routine takes its own.
    std::deque<Request> pending_;
    int loadingStart_ = 0;  // start-map loads under way (the canvas is up meanwhile)
};
