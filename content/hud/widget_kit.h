#pragma once
// Small helpers that assemble interface widgets for the HUD prefab: anchored rectangles, images,
// localized labels, buttons and toggles, and bindings of their events to registered operations.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace content::hud {

using engine::Vec2;

// Where a rectangle sits: both anchors at `anchor`, `position` from it, `size` in interface units.
struct Place {
    Vec2 anchor{0.5f};
    Vec2 position{0};
    Vec2 size{100};
    bool stretch = false;  // covers the whole parent instead
};

// A rectangle stretched over its whole parent.
Place Fill();

engine::GameObject* Node(engine::World& world, engine::GameObject* parent, const std::string& name,
                         const Place& p);
engine::Image* AddImage(engine::GameObject* obj, const std::string& sprite,
                        engine::Color color = engine::Color{1});
// A label whose text follows the language: English and Indonesian.
engine::Text* Label(engine::World& world, engine::GameObject* parent, const std::string& name, const Place& p,
                    const std::string& english, const std::string& indonesian, int fontSize = 22);
// A label whose text the game writes itself (numbers, "D"/"R").
engine::Text* Readout(engine::World& world, engine::GameObject* parent, const std::string& name,
                      const Place& p, const std::string& text, int fontSize = 22);
// A button with a picture and an optional caption under it.
engine::Button* MakeButton(engine::World& world, engine::GameObject* parent, const std::string& name,
                           const Place& p, const std::string& sprite, const std::string& english = {},
                           const std::string& indonesian = {});
// A button with a rounded face of `color` and a caption in both languages over it.
engine::Button* TextButton(engine::World& world, engine::GameObject* parent, const std::string& name,
                           const Place& p, const std::string& english, const std::string& indonesian,
                           engine::Color color, int fontSize);
// A toggle with its caption beside it.
engine::Toggle* MakeToggle(engine::World& world, engine::GameObject* parent, const std::string& name,
                           const Place& p, const std::string& english, const std::string& indonesian);

// Clicking calls `op` of `target` through the operation registry.
void CallOnClick(engine::Button* button, engine::Component* target, const std::string& op,
                 engine::Value arg = {});
// Clicking calls `op` of the first active component of the class `className` in the world, found
// at the moment of the click (the bus, the camera rig, the share helper live outside the HUD).
void CallClassOnClick(engine::Button* button, const std::string& className, const std::string& op);
// A change of the toggle calls `op` with the new state.
void CallOnChange(engine::Toggle* toggle, engine::Component* target, const std::string& op);
// Switching the toggle on calls `op` with `arg`.
void CallWhenOn(engine::Toggle* toggle, engine::Component* target, const std::string& op, engine::Value arg);
// One of a set: switching one on switches the others off, and the one that is on cannot be switched
// off by clicking it again.
void MakeRadio(const std::vector<engine::Toggle*>& toggles);

}  // namespace content::hud
