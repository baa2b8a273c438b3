/*
 * Adds a connected map scene and removes it after a delay. The flag removing_ marks a removal that
 * is scheduled but has not run, which LoadMap cancels instead of adding the scene twice.
 */
#include "road/town_detector.h"

#include "frontend/map_manager.h"

void TownDetector::Awake() {
    col_ = go().GetComponent<engine::BoxCollider>();
}

void TownDetector::LoadMap() {
    if (removing_) {
        // Back within the grace: the map is still there.
        CancelInvoke("RemoveMap");
        removing_ = false;
        return;
    }
    MapManager::AddScene(connectionScene, false);
}

void TownDetector::RemovingMap() {
    removing_ = true;
    Invoke("RemoveMap", kRemoveDelay);
}

void TownDetector::RemoveMap() {
    MapManager::RemoveScene(connectionScene);
    // Cleared so that the next LoadMap adds the scene again.
    removing_ = false;
}

void TownDetector::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("LoadMap", &TownDetector::LoadMap);
    e.Op("RemovingMap", &TownDetector::RemovingMap);
    e.Op("RemoveMap", &TownDetector::RemoveMap);
    e.Field("connectionScene", &TownDetector::connectionScene);
    e.Field("removing", &TownDetector::removing_, false);
}
