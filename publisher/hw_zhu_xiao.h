#pragma once
// The account-deregistration button: asks "SetZhuXiao", answered by "setZhuXiao"; a click asks the
// gateway to clear the app's data.

#include "publisher/publisher_control.h"

class HWZhuXiao : public PublisherControl {
    BISKOTA_COMPONENT(HWZhuXiao, PublisherControl)
  public:
    void setZhuXiao(std::string value) { HandleAnswer(value); }
    static void Expose(engine::Exposer& e);

  protected:
    const char* QueryMethod() const override { return "SetZhuXiao"; }
    const char* AnswerName() const override { return "setZhuXiao"; }
    void Clicked() override;
};
