#pragma once
// Tweening: move an object to a place over a duration of game time, then run a completion action.
// The move advances with the scaled frame time while the object is active; a new move of the same
// object replaces the running one (whose completion then never runs), and Kill stops it where it is.

#include <functional>

#include "platform/engine.h"

namespace tween {

// A 3D object to a world position.
void MoveTo(engine::GameObject& obj, engine::Vec3 target, float duration,
            std::function<void()> onComplete = {});
// An interface widget (with a RectTransform) until the centre of its rectangle is on the centre of
// `target`'s rectangle on the screen, as both stand when the move starts.
void MoveToWidget(engine::GameObject& obj, const engine::GameObject& target, float duration,
                  std::function<void()> onComplete = {});
bool IsMoving(const engine::GameObject& obj);
void Kill(engine::GameObject& obj);

}  // namespace tween
