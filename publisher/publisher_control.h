#pragma once
// A control that the publisher's layer decides to show or hide. When enabled it asks the layer with
// (its own object's name, the answer's name, TestValue); the layer answers that message to the object,
// and "-1" hides it. With no layer nothing answers and the control keeps its scene state.

#include <string>

#include "platform/engine.h"

class PublisherControl : public engine::Component {
    BISKOTA_COMPONENT(PublisherControl, engine::Component)
  public:
    std::string TestValue = "-1";
    bool FirstEnable = false;  // set once the button's click action is in place

    void OnEnable() override;

  protected:
    // The layer's method that asks, and the message it answers with.
    virtual const char* QueryMethod() const = 0;
    virtual const char* AnswerName() const = 0;
    // The button's click, added the first time the control is enabled; controls without one (the
    // e-mail label) do their own enabling work here instead.
    virtual void OnFirstEnable();
    virtual void Clicked() {}
    // The layer's answer: "-1" hides the object (with a log line); subclasses show other values.
    void HandleAnswer(const std::string& value);
    virtual void Shown(const std::string& value) {}
};
