// The replay file: what is written reads back the same, the stores come back typed, and a file that
// is cut, damaged, of another layout or not a replay at all is refused with one line.
#include "app/game/replay_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/version.h"
#include "platform/engine/settings.h"
#include "platform/save.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// Checks that a recorded drive comes back from its file unchanged, that the stores can be captured
// and restored, and that bad files are refused. SetUp fills a header and WriteDrive sends it with
// three frames through a ReplayWriter. The tests then read the file with ReadReplay, or take its
// bytes, cut or change them and pass them to ParseReplay. Events and resizes belong to the next
// Frame call, so the order of the writer's calls decides where they land.
SDL_Event Key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class ReplayFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so the cases do not write over each other's files.
        path_ = fs::temp_directory_path() /
                ("replay_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".rpl");
        // Must be this program's own version, since a file recorded by another one is refused.
        header_.gameVersion = BISKOTA_VERSION;
        // Fills all 64 bits, so a seed narrowed to 32 on the way would show.
        header_.seed = 0xfeedfacecafebeefull;
        header_.city = "Bandung";
        header_.timeOfDay = "night";
        header_.weather = "rain";
        header_.quality = 2;
        header_.view = 4;
        header_.autopilot = true;
        header_.touchSupported = true;
        header_.localClock = 1798192800;
        header_.viewport = {800, 450, 1600, 900};
        header_.script = "step 3\nplace (1, 2, 3)\n";
        StoredValue money;
        money.key = "Money";
        // The type says which member holds the value: i for Int, f for Float and Vec3, s for
        // String.
        money.type = StoredValue::Type::Int;
        money.i = -5000;
        StoredValue spot;
        spot.key = "BusPosition";
        spot.type = StoredValue::Type::Vec3;
        spot.f[0] = 0.1f, spot.f[1] = -2.5f, spot.f[2] = 1e-30f;
        StoredValue name;
        name.key = "Name";
        name.type = StoredValue::Type::String;
        // The length is needed because of the zero byte, where the string would otherwise end: six
        // characters, two bytes for the accented letter, the zero and the x make 10.
        name.s = std::string("Supir \xc3\xa9\0x", 10);
        header_.save = {money, spot, name};
        StoredValue volume;
        volume.key = "Volume";
        volume.type = StoredValue::Type::Float;
        volume.f[0] = 0.3f;
        header_.settings = {volume};
    }
    // Cases that write no file are fine, as removing a missing path is not an error.
    void TearDown() override { fs::remove(path_); }

    // A drive of three frames: a resize, keys, a finger, a controller axis and typed text.
    void WriteDrive() {
        ReplayWriter w;
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(w.Open(path_.string(), header_, error)) << error;
        w.Event(Key(SDLK_UP, true));
        SDL_Event ignored{};
        ignored.type = SDL_AUDIODEVICEADDED;  // not read by the game: not kept
        w.Event(ignored);
        // Closes the frame with its time step; whatever was added since the previous call belongs
        // to it.
        w.Frame(0.0166f);
        w.Viewport({1024, 576, 1024, 576});
        SDL_Event finger{};
        finger.type = SDL_FINGERMOTION;
        finger.tfinger.fingerId = -7;
        finger.tfinger.x = 0.25f;
        finger.tfinger.y = 0.75f;
        w.Event(finger);
        SDL_Event axis{};
        axis.type = SDL_CONTROLLERAXISMOTION;
        axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // The lowest 16-bit value, which has no positive counterpart.
        axis.caxis.value = -32768;
        w.Event(axis);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, "%s", "ab\xc3\xa9");
        w.Event(text);
        w.Frame(1e-4f);
        w.Event(Key(SDLK_UP, false, true));
        w.Frame(0.25f);
        ASSERT_TRUE(w.Finish(error)) << error;
    }
    std::vector<std::uint8_t> Bytes() {
        // Binary mode matters: a text stream on Windows would alter line-end bytes, and the result
        // would no longer match the file.
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path path_;
    ReplayHeader header_;
};

}  // namespace

namespace game {

TEST_F(ReplayFileTest, ADriveReadsBackAsWritten) {
    WriteDrive();
    Replay r;
    std::string error;
    ASSERT_TRUE(ReadReplay(path_.string(), r, error)) << error;
    const ReplayHeader& h = r.header;
    EXPECT_EQ(h.seed, header_.seed);
    EXPECT_EQ(h.city, "Bandung");
    EXPECT_EQ(h.timeOfDay, "night");
    EXPECT_EQ(h.weather, "rain");
    EXPECT_EQ(h.quality, 2);
    EXPECT_EQ(h.view, 4);
    EXPECT_TRUE(h.autopilot);
    EXPECT_FALSE(h.showFps);
    EXPECT_TRUE(h.touchSupported);
    EXPECT_EQ(h.localClock, header_.localClock);
    EXPECT_EQ(h.viewport, header_.viewport);
    EXPECT_EQ(h.script, header_.script);
    // An ASSERT, since the next lines index the list. The same goes for the other size checks
    // here.
    ASSERT_EQ(h.save.size(), 3u);
    EXPECT_EQ(h.save[0].i, -5000);
    EXPECT_EQ(h.save[1].type, StoredValue::Type::Vec3);
    EXPECT_EQ(h.save[1].f[2], 1e-30f);  // bit for bit
    EXPECT_EQ(h.save[2].s, header_.save[2].s);
    ASSERT_EQ(h.settings.size(), 1u);
    EXPECT_EQ(h.settings[0].f[0], 0.3f);

    ASSERT_EQ(r.frames.size(), 3u);
    // Compared exactly, without a tolerance: the file has to keep the float itself and not a
    // rounded form.
    EXPECT_EQ(r.frames[0].dt, 0.0166f);
    ASSERT_EQ(r.frames[0].events.size(), 1u);  // the audio event was left out
    EXPECT_EQ(r.frames[0].events[0].type, SDL_KEYDOWN);
    EXPECT_EQ(r.frames[0].events[0].key.keysym.sym, SDLK_UP);
    EXPECT_FALSE(r.frames[0].resized);

    const ReplayFrame& f1 = r.frames[1];
    EXPECT_EQ(f1.dt, 1e-4f);
    EXPECT_TRUE(f1.resized);
    EXPECT_EQ(f1.viewport, (ReplayViewport{1024, 576, 1024, 576}));
    ASSERT_EQ(f1.events.size(), 3u);
    EXPECT_EQ(f1.events[0].type, SDL_FINGERMOTION);
    EXPECT_EQ(f1.events[0].tfinger.fingerId, -7);
    EXPECT_EQ(f1.events[0].tfinger.x, 0.25f);
    EXPECT_EQ(f1.events[0].tfinger.y, 0.75f);
    EXPECT_EQ(f1.events[1].caxis.axis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    EXPECT_EQ(f1.events[1].caxis.value, -32768);
    EXPECT_STREQ(f1.events[2].text.text, "ab\xc3\xa9");

    EXPECT_EQ(r.frames[2].events[0].type, SDL_KEYUP);
    EXPECT_EQ(r.frames[2].events[0].key.repeat, 1);
}

TEST_F(ReplayFileTest, StoresComeBackWithTheirTypes) {
    // Starts from empty stores, so the snapshot holds just what this test saves.
    save::Install(save::MakeMemoryStore());
    engine::InstallSettings(engine::MakeMemorySettings());
    save::Store().Save("Money", 250);
    save::Store().Save("Owned", true);
    save::Store().Save("Fuel", 0.1f);
    save::Store().Save("Name", "Budi");
    save::Store().Save("Spot", engine::Vec3(1, 2, 3));
    save::Store().Save("Turn", engine::Quat(0.5f, 0.5f, 0.5f, 0.5f));
    engine::Settings().SetInt("Quality", 1);
    engine::Settings().SetFloat("Volume", 0.7f);
    engine::Settings().SetString("StartCity", "Semarang");
    ReplayHeader h;
    SnapshotStores(h);
    // Made after the snapshot, so both changes must vanish. Money returns to 250 and Extra is
    // gone, which shows that installing replaces the contents instead of merging into them.
    save::Store().Save("Money", 999999);
    engine::Settings().SetString("Extra", "x");

    InstallStores(h);
    auto& st = save::Store();
    EXPECT_EQ(st.LoadInt("Money"), 250);
    EXPECT_EQ(st.LoadBool("Owned"), true);
    EXPECT_EQ(st.LoadFloat("Fuel"), 0.1f);
    EXPECT_EQ(st.LoadString("Name"), "Budi");
    EXPECT_EQ(st.LoadVec3("Spot"), engine::Vec3(1, 2, 3));
    EXPECT_EQ(st.LoadQuat("Turn"), engine::Quat(0.5f, 0.5f, 0.5f, 0.5f));
    // A load under another type gives an empty optional; the number is not converted.
    EXPECT_FALSE(st.LoadFloat("Money"));  // still an int
    EXPECT_EQ(engine::Settings().GetInt("Quality", -1), 1);
    EXPECT_EQ(engine::Settings().GetFloat("Volume", -1), 0.7f);
    EXPECT_EQ(engine::Settings().GetString("StartCity"), "Semarang");
    EXPECT_FALSE(engine::Settings().HasKey("Extra"));
    // The restored stores are shared by the whole process, so empty ones take their place before
    // the next test.
    save::Install(save::MakeMemoryStore());
    engine::InstallSettings(engine::MakeMemorySettings());
}

TEST_F(ReplayFileTest, EveryCutIsRefusedAsCutShort) {
    WriteDrive();
    const std::vector<std::uint8_t> whole = Bytes();
    // Cut anywhere after the magic and the version: in the header, inside a frame, before the end.
    for (std::size_t n = sizeof kReplayMagic + 2; n < whole.size(); ++n) {
        // n is the number of bytes kept. It runs from just after the two-byte version up to one
        // byte less than the whole file.
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        Replay r;
        // A marker: if a failed parse had written part of a header into r, this text would be
        // gone.
        r.header.city = "untouched";
        std::string error;
        EXPECT_FALSE(ParseReplay(cut, r, error)) << "cut at " << n;
        EXPECT_NE(error.find("cut short"), std::string::npos) << "cut at " << n << ": " << error;
        EXPECT_EQ(r.header.city, "untouched");
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(ReplayFileTest, DamagedOrForeignFilesAreRefused) {
    WriteDrive();
    const std::vector<std::uint8_t> whole = Bytes();
    // Changes one byte in a copy, so whole stays intact for the other rows.
    auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = whole;
        b[at] = value;
        return b;
    };
    const std::size_t versionAt = sizeof kReplayMagic;
    // The format version takes two bytes and the length of the game version two more, so its first
    // character is at versionAt + 4.
    const std::size_t gameVersionAt = versionAt + 2 + 2;  // after its length
    std::vector<std::uint8_t> trailing = whole;
    trailing.push_back(0);
    // Each row names a damaged input and text its error must contain. Flipping a bit with XOR
    // changes the byte whatever it held, while a fixed value might happen to equal it. The format
    // version has its low byte first, so raising that byte by one reads as version 2.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"empty", {}, "not a replay file"},
        {"text", {'s', 't', 'e', 'p', ' ', '1', '0', '\n', 'b', 'u', 's', '\n'}, "not a replay file"},
        {"another format version", changed(versionAt, kReplayFormatVersion + 1), "format version 2"},
        {"another game version", changed(gameVersionAt, '9'), "recorded by biskota 9"},
        {"a byte of a frame time changed", changed(whole.size() - 30, whole[whole.size() - 30] ^ 0x40),
         "damaged"},
        {"the checksum changed", changed(whole.size() - 1, whole.back() ^ 1), "damaged"},
        {"bytes after the end", trailing, "bytes after its end"},
    };
    for (const auto& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(ParseReplay(c.bytes, r, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        // Even when the damage lies near the end, no frames from before it may be handed out.
        EXPECT_TRUE(r.frames.empty()) << c.what;
    }
    Replay r;
    std::string error;
    // A directory does exist, so this error must come from the kind of file and not from a missing
    // path.
    EXPECT_FALSE(ReadReplay(path_.parent_path().string(), r, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace game
