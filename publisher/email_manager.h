#pragma once
// The service e-mail label: asks "SetEmail", answered by "setEmail" with the mailbox name, shown
// as "客服邮箱：" + name + the publisher's mail domain. Its object takes no clicks.

#include "publisher/publisher_control.h"

class EmailManager : public PublisherControl {
    BISKOTA_COMPONENT(EmailManager, PublisherControl)
  public:
    static constexpr const char* kMailDomain = "@biskota.example";
    engine::Text* EmailNum = nullptr;
    void setEmail(std::string value) { HandleAnswer(value); }
    static void Expose(engine::Exposer& e);

  protected:
    const char* QueryMethod() const override { return "SetEmail"; }
    const char* AnswerName() const override { return "setEmail"; }
    void OnFirstEnable() override;
    void Shown(const std::string& value) override;
};
