/*
 * Sends "Policy" to the activity, from the button's click or the exposed operation;
 * PublisherControl handles visibility.
 */
#include "publisher/policy_manager.h"

#include "platform/android.h"

void PolicyManager::Policy() {
    android::CallActivity(world(), "Policy");
}

void PolicyManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("TestValue", &PolicyManager::TestValue);
    e.Op("Policy", &PolicyManager::Policy);
    e.Message("setPolicy", &PolicyManager::setPolicy);
}
