#pragma once
// The more-games button: asks "SetMoreGame", answered by "setMoreGame"; a click opens "MoreGame".

#include "publisher/publisher_control.h"

class MoreGameManager : public PublisherControl {
    BISKOTA_COMPONENT(MoreGameManager, PublisherControl)
  public:
    void MoreGame();
    void setMoreGame(std::string value) { HandleAnswer(value); }
    static void Expose(engine::Exposer& e);

  protected:
    const char* QueryMethod() const override { return "SetMoreGame"; }
    const char* AnswerName() const override { return "setMoreGame"; }
    void Clicked() override { MoreGame(); }
};
