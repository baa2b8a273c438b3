/*
 * Sends "MoreGame" to the activity, either from the button's click or through the exposed
 * operation; PublisherControl handles visibility.
 */
#include "publisher/more_game_manager.h"

#include "platform/android.h"

void MoreGameManager::MoreGame() {
    android::CallActivity(world(), "MoreGame");
}

void MoreGameManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("TestValue", &MoreGameManager::TestValue);
    e.Op("MoreGame", &MoreGameManager::MoreGame);
    e.Message("setMoreGame", &MoreGameManager::setMoreGame);
}
