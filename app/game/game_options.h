#pragma once
// The `biskota` program's command line.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct GameOptions {
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool vsync = true;
    int fpsCap = 0;  // most frames per second; 0: the display's refresh rate, else 60
    std::string dataDir;
    std::uint64_t seed = 1;
    std::string city;            // start straight in this scene (a city, or "TestDrive")
    float screenshotAfter = -1;  // seconds of game time; < 0: no screenshot
    std::string screenshotFile;
    float fixedDt = 0;                  // > 0: every frame advances this much time (reproducible runs)
    int quality = -1;                   // 0..2 forces a graphics quality; -1: the game's own
    std::string timeOfDay;              // "noon", "dusk", "night": where the clock starts; empty: its own
    std::string weather;                // "rain": rain from the start; empty or "clear": the weather's own
    bool preferEs = false;              // ask for OpenGL ES 3.0 first
    bool showFps = false;               // the frame-rate label on the HUD
    bool showStats = false;             // print frame statistics every second
    std::vector<std::string> bindings;  // "Action=key[,key]" to save before starting
    bool listKeys = false;
    bool autopilot = false;  // the route autopilot drives trips in `city` until a key is pressed
    int view = -1;       // camera view to start with (0 behind, 1 cab, 2 orbit, 4 cabin); -1: the game's own
    std::string script;  // console commands run in the window once the first scene is loaded
    std::string publisher;  // the desktop publisher layer: off (default), simulate or script
    std::string record;     // write the drive's start and input to this file
    std::string replay;     // play the drive of this file (its start options replace the flags')
};

// Parses the arguments. Returns an exit code when the program should stop now (0 after --help,
// 2 after a bad flag, with the message written to `err`), or nothing to go on.
std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& out, std::ostream& outStream,
                                    std::ostream& err);

}  // namespace game
