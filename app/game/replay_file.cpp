/*
 * Writes a drive to a binary file and reads it back: a header with the options and stored values,
 * then viewport and frame records, then an end record with a frame count and checksum. The Put and
 * Get functions come in pairs that must agree byte for byte, because the fields carry no names or
 * lengths of their own beyond strings and lists. When writing, Open comes first, then Event and
 * Viewport calls closed by one Frame per frame, and Finish last. Reading goes from ReadReplay
 * through ParseReplay, which hands out a replay only when the whole file holds together.
 * SnapshotStores and InstallStores move the saved game and settings into a header and out of it
 * again.
 */
#include "app/game/replay_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/game/game_options.h"
#include "app/version.h"
#include "platform/engine/settings.h"
#include "platform/local_time.h"
#include "platform/save.h"

namespace game {

namespace {

// Record tags after the header.
constexpr std::uint8_t kViewportTag = 'V', kFrameTag = 'F', kEndTag = 'Z';
// Event kinds.
enum EventKind : std::uint8_t {
    // These values are stored in the file, so renumbering them changes the meaning of recorded
    // drives. They start at 1 because a read past the end gives 0, which must match no kind.
    kQuit = 1,
    kFocus,
    kKey,
    kMouseMotion,
    kMouseButton,
    kText,
    kFinger,
    kControllerDevice,
    kControllerAxis,
    kControllerButton,
};
// A frame longer than this (seconds) is not something the window ever advanced.
constexpr float kMaxFrameDt = 60;

// Writer and reader must both start from this value, or no checksum would match.
constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;

// Takes the running hash, so data may be hashed in pieces: hashing A and then B from that result
// equals hashing A and B together. ReplayWriter hashes buffer by buffer, while ParseReplay hashes
// the bytes in one go.
std::uint64_t Fnv1a(std::uint64_t h, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Little-endian writing into a byte buffer.
struct Put {
    // Put keeps nothing but this reference, so a new one can be made over the same buffer at each
    // call and simply appends.
    std::vector<std::uint8_t>& b;
    template <class T>
    void Int(T v) {
        // Converted to unsigned first so the shifts work on plain bits. The 16-bit value 0x1234 is
        // stored as 0x34, 0x12, whatever the machine's own byte order.
        auto u = static_cast<std::make_unsigned_t<T>>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // Stores the bit pattern, so a float comes back exactly as it was, with no rounding through
    // text.
    void Float(float f) { Int(std::bit_cast<std::uint32_t>(f)); }
    void Str(std::string_view s) {
        // Length and bytes are both held to 65535, so a longer string is cut but the reader still
        // finds the next field in its place.
        Int(static_cast<std::uint16_t>(std::min<std::size_t>(s.size(), 0xffff)));
        b.insert(b.end(), s.begin(),
                 s.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(s.size(), 0xffff)));
    }
    // Has a four-byte length, for the script and stored string values, which may outgrow the
    // two-byte length of Str.
    void LongStr(std::string_view s) {
        Int(static_cast<std::uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
};

// Reading with bounds: past the end `cut` is set and every read gives zero.
struct Get {
    const std::vector<std::uint8_t>& b;
    // Never passes b.size(), since it advances only after Has agrees; the subtraction in Has
    // depends on that to not wrap round.
    std::size_t at = 0;
    bool cut = false;
    // Once cut is set it stays set, so a later, shorter read that would fit is refused too. That
    // lets a parser read several fields in a row and look at cut once afterwards.
    bool Has(std::size_t n) {
        if (b.size() - at < n) cut = true;
        return !cut;
    }
    template <class T>
    T Int() {
        if (!Has(sizeof(T))) return 0;
        std::make_unsigned_t<T> u = 0;
        // Each byte is widened to the result type before shifting, because shifting an int by 32
        // or more bits is undefined and the 64-bit fields need shifts up to 56.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(b[at + i])
                                                      << (8 * i));
        at += sizeof(T);
        return static_cast<T>(u);
    }
    float Float() { return std::bit_cast<float>(Int<std::uint32_t>()); }
    std::string Bytes(std::size_t n) {
        // The length is compared with the bytes left before any string is made, so a damaged
        // length of billions allocates nothing.
        if (!Has(n)) return {};
        std::string s(reinterpret_cast<const char*>(b.data() + at), n);
        at += n;
        return s;
    }
    std::string Str() { return Bytes(Int<std::uint16_t>()); }
    std::string LongStr() { return Bytes(Int<std::uint32_t>()); }
};

// The type byte decides how many bytes follow, so a new type needs a case both here and in
// GetValue.
void PutValue(Put& p, const StoredValue& v) {
    p.Str(v.key);
    p.Int(static_cast<std::uint8_t>(v.type));
    switch (v.type) {
        case StoredValue::Type::Bool:
            p.Int<std::uint8_t>(v.b ? 1 : 0);
            break;
        case StoredValue::Type::Int:
            p.Int(static_cast<std::int32_t>(v.i));
            break;
        case StoredValue::Type::Float:
            p.Float(v.f[0]);
            break;
        case StoredValue::Type::String:
            p.LongStr(v.s);
            break;
        case StoredValue::Type::Vec3:
            for (int k = 0; k < 3; ++k) p.Float(v.f[k]);
            break;
        case StoredValue::Type::Quat:
            for (int k = 0; k < 4; ++k) p.Float(v.f[k]);
            break;
    }
}

// Returns false only for a type byte above Quat, which is tested before the cast. Running out of
// bytes gives zeros and still returns true, so the caller has to look at g.cut as well.
bool GetValue(Get& g, StoredValue& v) {
    v.key = g.Str();
    const auto type = g.Int<std::uint8_t>();
    if (type > static_cast<std::uint8_t>(StoredValue::Type::Quat)) return false;
    v.type = static_cast<StoredValue::Type>(type);
    switch (v.type) {
        case StoredValue::Type::Bool:
            v.b = g.Int<std::uint8_t>() != 0;
            break;
        case StoredValue::Type::Int:
            v.i = g.Int<std::int32_t>();
            break;
        case StoredValue::Type::Float:
            v.f[0] = g.Float();
            break;
        case StoredValue::Type::String:
            v.s = g.LongStr();
            break;
        case StoredValue::Type::Vec3:
            for (int k = 0; k < 3; ++k) v.f[k] = g.Float();
            break;
        case StoredValue::Type::Quat:
            for (int k = 0; k < 4; ++k) v.f[k] = g.Float();
            break;
    }
    return true;
}

void PutViewport(Put& p, const ReplayViewport& v) {
    // Each size is stored in two bytes and GetViewport refuses zero, hence the range 1 to 65535. A
    // window height of 0 is written as 1.
    for (int x : {v.windowW, v.windowH, v.drawW, v.drawH})
        p.Int(static_cast<std::uint16_t>(std::clamp(x, 1, 0xffff)));
}

bool GetViewport(Get& g, ReplayViewport& v) {
    v.windowW = g.Int<std::uint16_t>();
    v.windowH = g.Int<std::uint16_t>();
    v.drawW = g.Int<std::uint16_t>();
    v.drawH = g.Int<std::uint16_t>();
    // Zeros that come from running out of bytes are not called damage here; the caller sees g.cut
    // and reports a file cut short.
    return g.cut || (v.windowW > 0 && v.windowH > 0 && v.drawW > 0 && v.drawH > 0);
}

// Must write something for each event type that Kept lets through. The event count is raised after
// this call regardless, so a kept type with no case here would make the reader take the following
// bytes for an event.
void PutEvent(Put& p, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            p.Int<std::uint8_t>(kQuit);
            break;
        case SDL_WINDOWEVENT:
            p.Int<std::uint8_t>(kFocus);
            // Anything but a focus gain is written as a loss, which holds because Kept passes only
            // those two window events.
            p.Int<std::uint8_t>(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            p.Int<std::uint8_t>(kKey);
            p.Int<std::uint8_t>(e.type == SDL_KEYDOWN ? 1 : 0);
            p.Int<std::uint8_t>(e.key.repeat ? 1 : 0);
            p.Int(static_cast<std::int32_t>(e.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            p.Int<std::uint8_t>(kMouseMotion);
            for (Sint32 v : {e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel})
                p.Int(static_cast<std::int32_t>(v));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            p.Int<std::uint8_t>(kMouseButton);
            p.Int<std::uint8_t>(e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
            p.Int<std::uint8_t>(e.button.button);
            p.Int(static_cast<std::int32_t>(e.button.x));
            p.Int(static_cast<std::int32_t>(e.button.y));
            break;
        case SDL_TEXTINPUT:
            p.Int<std::uint8_t>(kText);
            // The length is bounded by the array, so text that fills it with no terminator is not
            // read past its end.
            p.Str(std::string_view(e.text.text, strnlen(e.text.text, sizeof e.text.text)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            p.Int<std::uint8_t>(kFinger);
            // The phase is 0 for down, 1 for motion and 2 for up; GetEvent refuses anything
            // higher.
            p.Int<std::uint8_t>(e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2);
            p.Int(static_cast<std::int64_t>(e.tfinger.fingerId));
            p.Float(e.tfinger.x);
            p.Float(e.tfinger.y);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            p.Int<std::uint8_t>(kControllerDevice);
            p.Int<std::uint8_t>(e.type == SDL_CONTROLLERDEVICEADDED ? 1 : 0);
            p.Int(static_cast<std::int32_t>(e.cdevice.which));
            break;
        case SDL_CONTROLLERAXISMOTION:
            p.Int<std::uint8_t>(kControllerAxis);
            p.Int<std::uint8_t>(e.caxis.axis);
            p.Int(static_cast<std::int16_t>(e.caxis.value));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            p.Int<std::uint8_t>(kControllerButton);
            p.Int<std::uint8_t>(e.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0);
            p.Int<std::uint8_t>(e.cbutton.button);
            break;
        default:
            break;
    }
}

bool GetEvent(Get& g, SDL_Event& e) {
    // Fields that are not stored, such as timestamps, window ids and the controller id of axis and
    // button events, read back as zero. The zeroed text array also supplies the terminator that
    // the text case does not copy.
    e = SDL_Event{};
    switch (g.Int<std::uint8_t>()) {
        case kQuit:
            e.type = SDL_QUIT;
            return true;
        case kFocus:
            e.type = SDL_WINDOWEVENT;
            e.window.event =
                g.Int<std::uint8_t>() ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
            return true;
        case kKey:
            e.type = g.Int<std::uint8_t>() ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = g.Int<std::uint8_t>();
            e.key.keysym.sym = g.Int<std::int32_t>();
            // The scancode is not in the file; it is looked up from the key code with the keyboard
            // layout in force during the replay.
            e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
            return true;
        case kMouseMotion:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = g.Int<std::int32_t>();
            e.motion.y = g.Int<std::int32_t>();
            e.motion.xrel = g.Int<std::int32_t>();
            e.motion.yrel = g.Int<std::int32_t>();
            return true;
        case kMouseButton:
            e.type = g.Int<std::uint8_t>() ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.button = g.Int<std::uint8_t>();
            e.button.x = g.Int<std::int32_t>();
            e.button.y = g.Int<std::int32_t>();
            return true;
        case kText: {
            e.type = SDL_TEXTINPUT;
            const std::string s = g.Str();
            // A length equal to the array size is refused too, since one byte has to remain for
            // the terminator.
            if (s.size() >= sizeof e.text.text) return false;
            std::memcpy(e.text.text, s.data(), s.size());
            return true;
        }
        case kFinger: {
            const auto phase = g.Int<std::uint8_t>();
            if (phase > 2) return false;
            e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
            e.tfinger.fingerId = g.Int<std::int64_t>();
            e.tfinger.x = g.Float();
            e.tfinger.y = g.Float();
            // Infinite or NaN positions count as damage, unless the bytes ran out, which the
            // caller reports on its own.
            return g.cut || (std::isfinite(e.tfinger.x) && std::isfinite(e.tfinger.y));
        }
        case kControllerDevice:
            e.type = g.Int<std::uint8_t>() ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
            e.cdevice.which = g.Int<std::int32_t>();
            return true;
        case kControllerAxis:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = g.Int<std::uint8_t>();
            e.caxis.value = g.Int<std::int16_t>();
            return true;
        case kControllerButton:
            e.type = g.Int<std::uint8_t>() ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.state = e.type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.cbutton.button = g.Int<std::uint8_t>();
            return true;
        default:
            return g.cut;  // cut short reads as kind 0
    }
}

// ParseReplay reads these fields in the same order and widths, so a change here needs the same
// change there and a new format version. The magic, format version and game version stand first so
// that a file of another kind or version is refused before the rest is interpreted.
void PutHeader(Put& p, const ReplayHeader& h) {
    p.b.insert(p.b.end(), std::begin(kReplayMagic), std::end(kReplayMagic));
    p.Int(kReplayFormatVersion);
    p.Str(h.gameVersion);
    p.Int(h.seed);
    for (const std::string* s : {&h.city, &h.timeOfDay, &h.weather, &h.publisher}) p.Str(*s);
    // Stored as one signed byte, so -1 goes out as 0xff and ParseReplay has to restore the sign.
    p.Int(static_cast<std::int8_t>(h.quality));
    p.Int(static_cast<std::int8_t>(h.view));
    // One bit for each flag: autopilot with touch but no frame rate display gives 1 + 4 = 5.
    p.Int<std::uint8_t>((h.autopilot ? 1 : 0) | (h.showFps ? 2 : 0) | (h.touchSupported ? 4 : 0));
    p.Int(h.localClock);
    PutViewport(p, h.viewport);
    p.LongStr(h.script);
    for (const auto* list : {&h.save, &h.settings}) {
        // The count comes first because the list has no end mark.
        p.Int(static_cast<std::uint32_t>(list->size()));
        for (const StoredValue& v : *list) PutValue(p, v);
    }
}

std::string Cut(std::size_t frames) {
    return fmt::format("the replay file is cut short (after {} frames, before its end)", frames);
}

}  // namespace

// Fills only what the options know. The viewport, clock, script, touch flag and stored values are
// left for the caller to set.
void HeaderFromOptions(const GameOptions& o, ReplayHeader& h) {
    h.gameVersion = BISKOTA_VERSION;
    h.seed = o.seed;
    h.city = o.city;
    h.timeOfDay = o.timeOfDay;
    h.weather = o.weather;
    h.publisher = o.publisher;
    h.quality = o.quality;
    h.view = o.view;
    h.autopilot = o.autopilot;
    h.showFps = o.showFps;
}

// The counterpart of HeaderFromOptions: a field added to one has to be added to the other, or the
// replay runs with a different setting from the recording. Options not named here keep their
// values.
void OptionsFromHeader(const ReplayHeader& h, GameOptions& o) {
    o.seed = h.seed;
    o.city = h.city;
    o.timeOfDay = h.timeOfDay;
    o.weather = h.weather;
    o.publisher = h.publisher;
    o.quality = h.quality;
    o.view = h.view;
    o.autopilot = h.autopilot;
    o.showFps = h.showFps;
}

void SnapshotStores(ReplayHeader& h) {
    h.save.clear();
    h.settings.clear();
    auto& st = save::Store();
    for (const std::string& k : st.Keys()) {
        StoredValue v;
        v.key = k;
        // The first typed load that returns a value decides the type. A key for which none does is
        // left out of the header.
        if (auto b = st.LoadBool(k)) {
            v.type = StoredValue::Type::Bool;
            v.b = *b;
        } else if (auto i = st.LoadInt(k)) {
            v.type = StoredValue::Type::Int;
            v.i = *i;
        } else if (auto f = st.LoadFloat(k)) {
            v.type = StoredValue::Type::Float;
            v.f[0] = *f;
        } else if (auto s = st.LoadString(k)) {
            v.type = StoredValue::Type::String;
            v.s = *s;
        } else if (auto p = st.LoadVec3(k)) {
            v.type = StoredValue::Type::Vec3;
            v.f[0] = p->x, v.f[1] = p->y, v.f[2] = p->z;
        } else if (auto q = st.LoadQuat(k)) {
            v.type = StoredValue::Type::Quat;
            // The order is w, x, y, z; InstallStores passes the four numbers to the Quat
            // constructor in the same order.
            v.f[0] = q->w, v.f[1] = q->x, v.f[2] = q->y, v.f[3] = q->z;
        } else {
            continue;
        }
        h.save.push_back(std::move(v));
    }
    // A settings key reads the same under two defaults only in the type it holds.
    auto& set = engine::Settings();
    for (const std::string& k : set.Keys()) {
        StoredValue v;
        v.key = k;
        // A key holding the integer 5 gives 5 under both defaults. One that holds no integer gives
        // back the defaults 0 and 1, which differ, and the next type is tried.
        if (set.GetInt(k, 0) == set.GetInt(k, 1)) {
            v.type = StoredValue::Type::Int;
            v.i = set.GetInt(k, 0);
        } else if (set.GetFloat(k, 0) == set.GetFloat(k, 1)) {
            v.type = StoredValue::Type::Float;
            v.f[0] = set.GetFloat(k, 0);
        } else if (set.GetString(k, "a") == set.GetString(k, "b")) {
            v.type = StoredValue::Type::String;
            v.s = set.GetString(k);
        } else {
            continue;
        }
        h.settings.push_back(std::move(v));
    }
}

// Builds two stores in memory from the header and puts them in place of the current ones, each
// filled before it is installed. From then on, reads and writes through the installed stores meet
// the recorded values.
void InstallStores(const ReplayHeader& h) {
    auto st = save::MakeMemoryStore();
    for (const StoredValue& v : h.save) switch (v.type) {
            case StoredValue::Type::Bool:
                st->Save(v.key, v.b);
                break;
            case StoredValue::Type::Int:
                st->Save(v.key, v.i);
                break;
            case StoredValue::Type::Float:
                st->Save(v.key, v.f[0]);
                break;
            case StoredValue::Type::String:
                st->Save(v.key, std::string_view(v.s));
                break;
            case StoredValue::Type::Vec3:
                st->Save(v.key, engine::Vec3(v.f[0], v.f[1], v.f[2]));
                break;
            case StoredValue::Type::Quat:
                st->Save(v.key, engine::Quat(v.f[0], v.f[1], v.f[2], v.f[3]));
                break;
        }
    save::Install(std::move(st));
    auto set = engine::MakeMemorySettings();
    for (const StoredValue& v : h.settings) {
        // Settings hold only these three types; a value of another type in the settings list is
        // passed over.
        if (v.type == StoredValue::Type::Int) set->SetInt(v.key, v.i);
        if (v.type == StoredValue::Type::Float) set->SetFloat(v.key, v.f[0]);
        if (v.type == StoredValue::Type::String) set->SetString(v.key, v.s);
    }
    engine::InstallSettings(std::move(set));
}

// Two things can go wrong while reading, and they are kept apart: g.cut means the bytes ran out,
// sound == false means a value that cannot be right. The result is built in a local and moved to
// out at the very end, so out is untouched on failure, and each failure sets error.
bool ParseReplay(const std::vector<std::uint8_t>& bytes, Replay& out, std::string& error) {
    // The 2 is for the format version, so reading it below cannot run past the end.
    if (bytes.size() < sizeof kReplayMagic + 2 ||
        std::memcmp(bytes.data(), kReplayMagic, sizeof kReplayMagic) != 0) {
        error = "not a replay file (it does not begin as one)";
        return false;
    }
    Get g{bytes, sizeof kReplayMagic};
    const auto version = g.Int<std::uint16_t>();
    if (version != kReplayFormatVersion) {
        error = fmt::format("the replay file has format version {}; this build reads version {}", version,
                            kReplayFormatVersion);
        return false;
    }
    Replay r;
    ReplayHeader& h = r.header;
    h.gameVersion = g.Str();
    // A file that ends inside the version text is left to the cut check further down, rather than
    // reported as another version.
    if (!g.cut && h.gameVersion != BISKOTA_VERSION) {
        // The text comes from the file and may be up to 65535 bytes long, so the message shows at
        // most 40 of them.
        error = fmt::format("the replay was recorded by biskota {}; this is biskota {}",
                            h.gameVersion.substr(0, 40), BISKOTA_VERSION);
        return false;
    }
    h.seed = g.Int<std::uint64_t>();
    for (std::string* s : {&h.city, &h.timeOfDay, &h.weather, &h.publisher}) *s = g.Str();
    // One signed byte each (-1: not given).
    auto signedByte = [](int b) { return b > 127 ? b - 256 : b; };
    // Undoes the signed byte of PutHeader: 255 is above 127 and becomes 255 - 256 = -1, while 2
    // stays 2.
    h.quality = signedByte(g.Int<std::uint8_t>());
    h.view = signedByte(g.Int<std::uint8_t>());
    const auto flags = g.Int<std::uint8_t>();
    h.autopilot = flags & 1;
    h.showFps = flags & 2;
    h.touchSupported = flags & 4;
    h.localClock = g.Int<std::int64_t>();
    bool sound = GetViewport(g, h.viewport);
    h.script = g.LongStr();
    for (auto* list : {&h.save, &h.settings}) {
        const auto n = g.Int<std::uint32_t>();
        // The count comes from the file and may be far too large, so nothing is reserved for it;
        // the loop ends at the first bad value or when the bytes run out.
        for (std::uint32_t i = 0; i < n && sound && !g.cut; ++i) {
            StoredValue v;
            sound = GetValue(g, v);
            list->push_back(std::move(v));
        }
    }
    // Only a cut header stops here. A header with a bad value skips the record loop and is
    // reported after it, with a count of 0 frames.
    if (g.cut) {
        error = Cut(0);
        return false;
    }
    bool ended = false;
    // Gathers a frame across records: a viewport record marks it as resized and the frame record
    // that follows completes it.
    ReplayFrame next;
    while (sound && !g.cut && !ended) {
        // A file that stops neatly between two records has no end record and counts as cut.
        if (g.at == bytes.size()) {
            g.cut = true;
            break;
        }
        // Remembered for the end record, whose checksum covers the bytes up to a point measured
        // from here.
        const std::size_t recordAt = g.at;
        const auto tag = g.Int<std::uint8_t>();
        if (tag == kViewportTag) {
            next.resized = true;
            sound = GetViewport(g, next.viewport);
        } else if (tag == kFrameTag) {
            next.dt = g.Float();
            // NaN and negative times are refused along with those over kMaxFrameDt. The rest of
            // the record is still read, but the frame is not kept.
            sound = g.cut || (std::isfinite(next.dt) && next.dt >= 0 && next.dt <= kMaxFrameDt);
            const auto n = g.Int<std::uint16_t>();
            next.events.resize(n);
            for (std::uint16_t i = 0; i < n && sound && !g.cut; ++i) sound = GetEvent(g, next.events[i]);
            if (sound && !g.cut) {
                r.frames.push_back(std::move(next));
                // The moved-from frame is replaced with a fresh one, so the resized mark does not
                // carry over to the next frame.
                next = ReplayFrame{};
            }
        } else if (tag == kEndTag) {
            const auto frames = g.Int<std::uint64_t>();
            const auto hash = g.Int<std::uint64_t>();
            if (g.cut) break;  // before the checksum: a cut file may end inside the count
            // Covers everything from the first byte through the tag (1) and the frame count (8),
            // but not the checksum itself. With the end record at byte 1000, the first 1009 bytes
            // are hashed.
            const std::uint64_t expected = Fnv1a(kFnvBasis, bytes.data(), recordAt + 1 + 8);
            if (frames != r.frames.size() || hash != expected) {
                error = "the replay file is damaged (its frame count or checksum does not match)";
                return false;
            }
            ended = true;
        } else {
            sound = false;
        }
    }
    // Tested before sound, because running out of bytes often spoils a record as well, and the cut
    // is the truer cause.
    if (g.cut) {
        error = Cut(r.frames.size());
        return false;
    }
    if (!sound) {
        error =
            fmt::format("the replay file is damaged (unreadable record after {} frames)", r.frames.size());
        return false;
    }
    // The loop stops at the end record, so anything after it has not been read or covered by the
    // checksum.
    if (g.at != bytes.size()) {
        error = "the replay file is damaged (bytes after its end)";
        return false;
    }
    out = std::move(r);
    return true;
}

bool ReadReplay(const std::string& path, Replay& out, std::string& error) {
    std::error_code ec;
    // The overload with an error code returns false for a missing path instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = fmt::format("cannot read the replay '{}' (not a regular file)", path.substr(0, 200));
        return false;
    }
    // An hour of driving at 60 frames a second is about 2 MB.
    constexpr std::uintmax_t kMaxBytes = 256u << 20;
    // On failure file_size returns the largest possible value, so a file whose size cannot be read
    // is refused here too.
    if (std::filesystem::file_size(path, ec) > kMaxBytes) {
        error = fmt::format("the replay '{}' is larger than {} MB: not a recorded drive", path.substr(0, 200),
                            kMaxBytes >> 20);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open the replay '{}'", path.substr(0, 200));
        return false;
    }
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return ParseReplay(bytes, out, error);
}

// --- Writing -------------------------------------------------------------------------------------

ReplayWriter::~ReplayWriter() {
    // Closing without Finish writes no end record and drops what is still buffered, so such a
    // recording reads back as cut short.
    if (file_) std::fclose(file_);
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
    // Mode "wb" empties a file that already exists at this path.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = fmt::format("cannot write the replay '{}': {}", path, std::strerror(errno));
        return false;
    }
    path_ = path;
    // Set before the header goes out, because Flush hashes the header too and the reader's
    // checksum begins at the first byte of the file.
    hash_ = kFnvBasis;
    out_.reserve(1 << 16);
    frame_.reserve(256);
    Put p{out_};
    PutHeader(p, header);
    Flush();
    return true;
}

// Decides which events are recorded; PutEvent and GetEvent must both know each type accepted here.
// Others, such as the mouse wheel and window moves, are left out of the recording.
bool ReplayWriter::Kept(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                   e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        case SDL_QUIT:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_TEXTINPUT:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return true;
        default:
            return false;
    }
}

void ReplayWriter::Viewport(const ReplayViewport& v) {
    if (!file_) return;
    // Goes straight to out_ while events wait in frame_, so the record lands ahead of the frame in
    // progress, and ParseReplay attaches it to that frame. A call between two Event calls
    // therefore applies to the whole frame.
    Put p{out_};
    p.Int(kViewportTag);
    PutViewport(p, v);
}

void ReplayWriter::Event(const SDL_Event& e) {
    // The count is stored in two bytes, so events past 65535 in one frame are dropped rather than
    // letting the count wrap to 0.
    if (!file_ || !Kept(e) || frameEvents_ == 0xffff) return;
    // Events are held in a buffer of their own because the frame record puts its time and event
    // count before them, and both are known only when Frame is called.
    Put p{frame_};
    PutEvent(p, e);
    ++frameEvents_;
}

void ReplayWriter::Frame(float dt) {
    if (!file_) return;
    Put p{out_};
    p.Int(kFrameTag);
    p.Float(dt);
    p.Int(frameEvents_);
    out_.insert(out_.end(), frame_.begin(), frame_.end());
    // Count and buffer are reset together; if one were kept, the next record's count would not
    // match its events.
    frame_.clear();
    frameEvents_ = 0;
    ++frames_;
    // Writes out in blocks of at least 32 KB. Open reserves 64 KB, so the buffer seldom has to
    // grow before this point is reached.
    if (out_.size() >= (1 << 15)) Flush();
}

void ReplayWriter::Flush() {
    // Hashed before the buffer is cleared, and exactly once for each byte, in file order. A failed
    // write is only noted in failed_, so recording goes on and Finish reports it.
    hash_ = Fnv1a(hash_, out_.data(), out_.size());
    if (!out_.empty() && std::fwrite(out_.data(), 1, out_.size(), file_) != out_.size()) failed_ = true;
    out_.clear();
}

bool ReplayWriter::Finish(std::string& error) {
    // With no file open there is nothing to end, and that counts as success.
    if (!file_) return true;
    // Events added since the last Frame call are not written, as they belong to no finished frame.
    Put p{out_};
    p.Int(kEndTag);
    p.Int(frames_);
    // Hashes the tag and count before the checksum is appended. Flush would not do here, because
    // it hashes all it writes and would take in the checksum itself.
    hash_ = Fnv1a(hash_, out_.data(), out_.size());
    p.Int(hash_);
    if (std::fwrite(out_.data(), 1, out_.size(), file_) != out_.size()) failed_ = true;
    out_.clear();
    // The C library may hold back the last bytes until the file is closed, so a full disk can show
    // up only here.
    if (std::fclose(file_) != 0) failed_ = true;
    // Keeps the destructor from closing the file a second time and turns later Event, Frame and
    // Viewport calls into no-ops.
    file_ = nullptr;
    if (failed_) error = fmt::format("cannot write the replay '{}' (the disk refused it)", path_);
    return !failed_;
}

}  // namespace game
