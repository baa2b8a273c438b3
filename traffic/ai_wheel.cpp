/*
 * Turns a wheel each frame, taking its car from the parents if none is set.
 */
#include "traffic/ai_wheel.h"

#include "traffic/simple_ai.h"

void AIWheel::Awake() {
    if (!ai) ai = go().GetComponentInParent<SimpleAI>();
}

void AIWheel::Update() {
    if (ai && ai->canMove) go().Rotate(rotation * ai->speed);
}
