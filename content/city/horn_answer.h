#pragma once
// AI vehicles answering the player's Parumba horn: for the traffic templates.

#include "platform/engine.h"

class AIParumba;

namespace content {

// Makes a vehicle answer the player's Parumba horn a second later with one of its horn tunes, while
// it is in use: it listens from when it is enabled (the pool hands it out) until it is disabled
// (recycled). Call it on the vehicle's root while the template is built.
AIParumba* AddParumbaAnswer(engine::GameObject& vehicle);

}  // namespace content
