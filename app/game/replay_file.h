#pragma once
// A recorded drive: what the game window started with (seed, city, start options, both stores, the
// local clock) and, frame by frame, the time the frame advanced and the window events the game read
// in it. Played back with the same frames and events, the drive ends where it ended (see the README
// for the file's layout).

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/types.h"

namespace game {

struct GameOptions;

// The window's size in its own coordinates and its drawable's in pixels.
struct ReplayViewport {
    int windowW = 0, windowH = 0, drawW = 0, drawH = 0;
    bool operator==(const ReplayViewport&) const = default;
};

// One value of the save or settings store, as the game reads it.
struct StoredValue {
    enum class Type : std::uint8_t { Bool, Int, Float, String, Vec3, Quat };
    std::string key;
    Type type = Type::Int;
    bool b = false;
    int i = 0;
    float f[4]{};  // float, vec3 (x, y, z), rotation (w, x, y, z)
    std::string s;
};

struct ReplayHeader {
    std::string gameVersion;
    std::uint64_t seed = 1;
    std::string city;
    std::string timeOfDay, weather, publisher;
    int quality = -1, view = -1;
    bool autopilot = false;
    bool showFps = false;
    bool touchSupported = false;
    std::int64_t localClock = 0;  // seconds on the local wall clock when the drive started
    ReplayViewport viewport;      // at the start
    std::string script;           // the --script file's commands, run once the first scene is loaded
    std::vector<StoredValue> save, settings;
};

struct ReplayFrame {
    float dt = 0;
    bool resized = false;  // the viewport changed before this frame
    ReplayViewport viewport;
    std::vector<SDL_Event> events;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
};

// The file's first bytes and the version of its layout this build reads and writes.
inline constexpr char kReplayMagic[8] = {'B', 'S', 'K', 'R', 'E', 'P', 'L', '\n'};
inline constexpr std::uint16_t kReplayFormatVersion = 1;

// The start options a replay takes from its header (and the header from the options).
void HeaderFromOptions(const GameOptions& options, ReplayHeader& header);
void OptionsFromHeader(const ReplayHeader& header, GameOptions& options);

// Every key of the installed save and settings stores.
void SnapshotStores(ReplayHeader& header);
// Installs in-memory stores holding the header's values (a replay never writes the player's files).
void InstallStores(const ReplayHeader& header);

// Reads and checks a whole file; false with one line in `error` (nothing else changes) when it is
// not a replay, was cut short, is damaged, or comes from another format or game version.
bool ReadReplay(const std::string& path, Replay& out, std::string& error);
// The same for the file's bytes (tests, fuzzing).
bool ParseReplay(const std::vector<std::uint8_t>& bytes, Replay& out, std::string& error);

// Writes a drive as it happens: the header at Open, a frame at each Frame, the end (frame count and
// checksum) at Finish. Only the events the game reads are kept.
class ReplayWriter {
  public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
    bool open() const { return file_ != nullptr; }
    void Viewport(const ReplayViewport& v);
    void Event(const SDL_Event& e);
    // Ends the frame's record with the time it advanced.
    void Frame(float dt);
    // Writes the end and closes the file; false when the disk refused any of it.
    bool Finish(std::string& error);
    std::uint64_t frames() const { return frames_; }

    // Whether the game reads this kind of event (the others are not kept).
    static bool Kept(const SDL_Event& e);

  private:
    void Flush();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<std::uint8_t> out_, frame_;
    std::uint16_t frameEvents_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t hash_ = 0;
    bool failed_ = false;
};

}  // namespace game
