// biskota-sim: runs the game's scenes with no window, driven by console commands.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/flag_checks.h"
#include "app/game/game_session.h"
#include "app/sim/console.h"
#include "app/version.h"
#include "content/scenes.h"
#include "platform/data_dir.h"
#include "platform/desktop/publisher.h"
#include "platform/store/player_stores.h"

int main(int argc, char** argv) {
    CLI::App app{"biskota-sim: the game's scenes without a window, driven by console commands"};
    std::string scene;
    std::string script;
    std::uint64_t seed = 1;
    float frameDt = 1.0f / 60.0f;
    bool demo = false;
    std::string dataDir;
    bool playerData = false;
    std::string publisher;
    std::string replay;
    app.add_option("--scene", scene, "scene to load first (see the 'scenes' command)");
    app.add_option("--script", script,
                   "file of commands to run ('-' for standard input); default: standard input");
    app.add_option("--seed", seed, "seed of the world's random generator")->check(flags::SeedCheck());
    app.add_option("--frame-dt", frameDt, "seconds per frame")->check(flags::FiniteRange(0.001, 0.5));
    app.add_option("--publisher", publisher,
                   "publisher layer: script (default here), simulate or off; else the setting PublisherLayer")
        ->check(CLI::IsMember({"script", "simulate", "off"}));
    app.add_option("--replay", replay,
                   "play the drive recorded by `biskota --record FILE` and print where the bus ended")
        ->type_name("FILE");
    app.add_flag("--demo", demo, "run the built-in demo scene and show what happened");
    app.add_option("--data-dir", dataDir, "keep the save, settings and log in this folder");
    app.add_flag("--player-data", playerData, "use the player's own data folder (default: stores in memory)");
    app.set_version_flag("--version", std::string("biskota-sim ") + BISKOTA_VERSION,
                         "print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    // A replay brings its own stores (in memory), options and clock.
    if (!replay.empty()) return game::RunReplayHeadless(replay, std::cout, std::cerr);

    // Without a data folder the run leaves no trace: both stores live in memory.
    if (!dataDir.empty() || playerData) {
        if (!dataDir.empty()) store::SetDataDir(dataDir);
        // A damaged store is moved aside and reported by the store itself, on stderr and in the log.
        store::OpenPlayerStores(store::DataDir());
    }

    engine::World world(seed);
    content::RegisterScenes(world);
    desktop::InstallPublisher(world,
                              *desktop::ChoosePublisherMode(publisher, desktop::PublisherMode::Script));
    sim::Console console(world, std::cout);
    console.context().frameDt = frameDt;

    if (demo) {
        std::istringstream in(content::DemoScript());
        return console.Run(in, std::cerr, true) == 0 ? 0 : 1;
    }
    if (!scene.empty()) {
        std::string error;
        if (!console.Execute("load " + scene, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
    }
    if (script.empty() || script == "-") {
        // Interactive when standard input is a terminal: keep going after an error.
        const bool scriptMode = !script.empty() || !isatty(0);
        return console.Run(std::cin, std::cerr, scriptMode) == 0 ? 0 : 1;
    }
    // Only a regular file: a folder reads as nothing, a device or a pipe may never end.
    std::error_code ec;
    const auto status = std::filesystem::status(script, ec);
    if (std::filesystem::is_directory(status)) {
        std::cerr << "error: the script '" << script << "' is a folder, not a file of commands\n";
        return 2;
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::cerr << "error: the script '" << script << "' is not a regular file\n";
        return 2;
    }
    std::ifstream file(script);
    if (!file) {
        std::cerr << "error: cannot open script '" << script << "'\n";
        return 2;
    }
    return console.Run(file, std::cerr, true) == 0 ? 0 : 1;
}
