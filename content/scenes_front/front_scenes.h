#pragma once
// The scenes before driving: the first scene, the loading screen and the lobby.

#include "platform/engine.h"

namespace content {

// "Splash": the title card; its loading-screen controller moves on to the lobby after 2 s.
void BuildSplashScene(engine::World& world, engine::Scene& scene);
// "Loading": the loading card; its controller moves on to the driving scene after 2 s.
void BuildLoadingScene(engine::World& world, engine::Scene& scene);
// "Home": the lobby, for now a start-city choice: one button per city, each storing the city and
// going on through the loading screen.
void BuildHomeScene(engine::World& world, engine::Scene& scene);

// A full-screen canvas with a dark backdrop and a centred title; returns the canvas object. With
// `englishTitle` the title follows the player's language (`title` is the Indonesian text).
engine::GameObject* TitleCanvas(engine::World& world, const char* name, const char* title,
                                engine::GameObject* parent = nullptr, const char* englishTitle = nullptr);

}  // namespace content
