/*
 * Puts the answered mailbox name into the label; the base class does the asking and handles the
 * hiding answer "-1", which never reaches Shown.
 */
#include "publisher/email_manager.h"

#include "platform/android.h"

void EmailManager::OnFirstEnable() {
    // Every time: the label is not a button.
    if (auto* button = go().GetComponent<engine::Button>()) button->SetEnabled(false);
}

void EmailManager::Shown(const std::string& value) {
    if (EmailNum) EmailNum->text = "客服邮箱：" + value + kMailDomain;
}

void EmailManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("TestValue", &EmailManager::TestValue);
    e.Message("setEmail", &EmailManager::setEmail);
}
