// biskota: the game window.
#include <iostream>

#include "app/game/game_app.h"
#include "app/game/game_options.h"

// Parses the options and runs the app; a code returned by parsing becomes the exit status instead.
int main(int argc, char** argv) {
    game::GameOptions options;
    if (auto code = game::ParseGameOptions(argc, argv, options, std::cout, std::cerr)) return *code;
    game::GameApp app(std::move(options));
    return app.Run();
}
