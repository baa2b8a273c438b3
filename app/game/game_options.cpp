/*
 * Turns the command line into GameOptions, or into an exit code with a message. The parser checks
 * single values while it reads them; what depends on several flags, or needs converting, is
 * settled afterwards. Those later steps work on local variables such as size, shot and view, and
 * write to the options only when their flag was given.
 */
#include "app/game/game_options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <ostream>

#include "app/flag_checks.h"
#include "app/version.h"

namespace game {

namespace {

// A screenshot run waits at most a day of game time.
constexpr float kMaxScreenshotAfter = 86400;

bool ParseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    // An x in first or last place would leave one side empty, as in x720 or 1280x. A second x ends
    // up in the height and fails the digit test.
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    const std::string ws = s.substr(0, x), hs = s.substr(x + 1);
    if (ws.find_first_not_of("0123456789") != std::string::npos ||
        hs.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Five digits are enough for the largest side, 16384, and keep std::stoi from overflowing.
    // Leading zeros count too, so 001280 is refused.
    if (ws.size() > 5 || hs.size() > 5) return false;
    w = std::stoi(ws);
    h = std::stoi(hs);
    // w and h are already written when this fails, so after false they may hold a refused size;
    // the caller then gives up.
    return w >= 160 && h >= 120 && w <= 16384 && h <= 16384;
}

}  // namespace

// An empty result means that the game should start. Otherwise it is the exit code: 0 after help or
// version, 2 for a refused command line, in which case o may be partly filled.
std::optional<int> ParseGameOptions(int argc, char** argv, GameOptions& o, std::ostream& out,
                                    std::ostream& err) {
    CLI::App app{"biskota: drive a city bus from terminal to terminal"};
    bool windowed = false;
    std::string size;
    std::vector<std::string> shot;
    app.add_flag("--windowed", windowed, "play in a window (the default)");
    app.add_flag("--fullscreen", o.fullscreen, "play full screen");
    app.add_option("--size", size, "window size in pixels, WxH (default 1280x720)");
    bool noVsync = false;
    app.add_flag("--vsync", o.vsync, "wait for the display's refresh (the default)");
    app.add_flag("--no-vsync", noVsync, "do not wait for the display's refresh (frames stay capped)");
    // 0 is allowed and means no cap of its own: FramePacer::ChooseRate then falls back to the
    // display's rate, or 60.
    app.add_option("--fps-cap", o.fpsCap, "most frames per second (default: the display's rate, else 60)")
        ->check(CLI::Range(0, 1000));
    app.add_option("--data-dir", o.dataDir, "keep the save, settings, log and screenshots in this folder");
    app.add_option("--seed", o.seed, "seed of the world's random generator")->check(flags::SeedCheck());
    app.add_option("--city", o.city, "start driving in this city at once (or TestDrive, the test street)");
    // Takes exactly two values, so once parsing has succeeded shot is either empty or holds the
    // seconds and the file name.
    app.add_option("--screenshot-after", shot, "write a PNG screenshot after SECONDS of game time, then exit")
        ->expected(2)
        ->type_name("SECONDS FILE");
    // Zero cannot be given here, and PlayFrames takes a value above 0 as the sign to use a fixed
    // step.
    app.add_option("--fixed-dt", o.fixedDt, "advance every frame by this many seconds (reproducible runs)")
        ->check(flags::FiniteRange(0.001, 0.25));
    app.add_option("--quality", o.quality, "graphics quality 0 (low), 1 (medium) or 2 (high)")
        ->check(CLI::Range(0, 2));
    app.add_option("--time", o.timeOfDay, "start the day/night clock at noon, dusk or night")
        ->check(CLI::IsMember({"noon", "dusk", "night"}));
    app.add_option("--weather", o.weather, "start with clear sky or rain (rain falls at any quality then)")
        ->check(CLI::IsMember({"clear", "rain"}));
    app.add_flag("--gles", o.preferEs, "ask for OpenGL ES 3.0 before desktop OpenGL");
    app.add_flag("--fps", o.showFps, "show the frame-rate label on the driving screen");
    app.add_flag("--stats", o.showStats, "print frame rate, draw calls and triangles every second");
    app.add_option("--bind", o.bindings,
                   "bind keys to an action and save it, ACTION=KEY[,KEY] (see --list-keys)");
    app.add_flag("--list-keys", o.listKeys, "print every action with its keys and exit");
    app.add_flag("--autopilot", o.autopilot,
                 "the autopilot drives trips in the --city, stopping at the stops, until a key is pressed");
    std::string view;
    app.add_option("--view", view,
                   "camera view to start with: behind, cab, orbit or cabin (back along the aisle)")
        ->check(CLI::IsMember({"behind", "cab", "orbit", "cabin"}));
    app.add_option("--publisher", o.publisher,
                   "publisher layer: off (the default here: its calls are logged, nothing shows) or simulate "
                   "(a countdown screen for each advertisement); else the setting PublisherLayer")
        ->check(CLI::IsMember({"off", "simulate"}));
    app.add_option("--script", o.script,
                   "run the console commands of FILE (as biskota-sim does) once the first scene is loaded")
        ->type_name("FILE");
    app.add_option("--record", o.record, "write the drive (seed, start, every input and frame time) to FILE")
        ->type_name("FILE");
    app.add_option("--replay", o.replay, "play the drive recorded in FILE, then print where the bus ended")
        ->type_name("FILE");
    app.set_version_flag("--version", std::string("biskota ") + BISKOTA_VERSION,
                         "print the version and exit");
    app.get_formatter()->column_width(34);
    // CLI11 throws help and version requests as kinds of ParseError, so they must be caught first;
    // otherwise they would be reported as errors with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& v) {
        out << v.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "biskota: " << e.what() << "\n"
            << "Run with --help for the options.\n";
        return 2;
    }
    // The check on --view leaves only four names, so the last branch can only be cabin, which is
    // 4, not 3. Without the flag o.view stays as it was.
    if (!view.empty()) o.view = view == "behind" ? 0 : view == "cab" ? 1 : view == "orbit" ? 2 : 4;
    if (o.autopilot && o.city.empty()) {
        err << "biskota: --autopilot wants a city to drive in (--city NAME)\n";
        return 2;
    }
    if (!o.record.empty() && !o.replay.empty()) {
        err << "biskota: --record and --replay exclude each other\n";
        return 2;
    }
    // Applied after parsing, so --no-vsync wins over --vsync in whichever order they were given.
    if (noVsync) o.vsync = false;
    if (windowed && o.fullscreen) {
        err << "biskota: --windowed and --fullscreen exclude each other\n";
        return 2;
    }
    if (!size.empty() && !ParseSize(size, o.width, o.height)) {
        err << "biskota: --size wants WIDTHxHEIGHT in pixels (160x120 up to 16384x16384), not '" << size
            << "'\n";
        return 2;
    }
    if (!shot.empty()) {
        try {
            std::size_t used = 0;
            o.screenshotAfter = std::stof(shot[0], &used);
            // std::stof stops at the first character it cannot use: 5s gives 5 with one character
            // used out of two, and is refused here. The throw leads to the same message as the
            // exceptions std::stof raises itself.
            if (used != shot[0].size() || !std::isfinite(o.screenshotAfter) || o.screenshotAfter < 0 ||
                o.screenshotAfter > kMaxScreenshotAfter)
                throw std::invalid_argument(shot[0]);
        } catch (const std::exception&) {
            err << "biskota: --screenshot-after wants SECONDS (a number from 0 to 86400) and FILE, not '"
                << shot[0] << "'\n";
            return 2;
        }
        o.screenshotFile = shot[1];
    }
    return std::nullopt;
}

}  // namespace game
