/*
 * Starts one fixed scene load and keeps no handle to it.
 */
#include "frontend/test_game.h"

void TestGame::Start() {
    world().LoadSceneAsync("Jakarta");
}
