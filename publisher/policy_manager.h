#pragma once
// The privacy-policy button: asks "SetPolicy", answered by "setPolicy"; a click opens "Policy".

#include "publisher/publisher_control.h"

class PolicyManager : public PublisherControl {
    BISKOTA_COMPONENT(PolicyManager, PublisherControl)
  public:
    void Policy();
    void setPolicy(std::string value) { HandleAnswer(value); }
    static void Expose(engine::Exposer& e);

  protected:
    const char* QueryMethod() const override { return "SetPolicy"; }
    const char* AnswerName() const override { return "setPolicy"; }
    void Clicked() override { Policy(); }
};
