// The game program's command line, its key bindings and its choice of the first scene.
#include "app/game/game_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/game/game_app.h"
#include "app/game/input_router.h"
#include "app/game/key_bindings.h"
#include "testkit/testkit.h"

namespace {

// Checks how the command line, the key bindings and the first scene are settled. Parse puts a
// program name in front of the flags and returns the parser's optional code: empty means carry on,
// while 0 or 2 means stop with that exit code. The option cases share no state. The binding cases
// work on the engine's settings store, where Set saves a change at once and a second KeyBindings
// can load it again.
std::optional<int> Parse(std::vector<std::string> args, game::GameOptions& o, std::string* err = nullptr) {
    args.insert(args.begin(), "biskota");
    std::vector<char*> argv;
    // argv holds pointers into args, so the insert above has to come first: growing the vector
    // after this loop could leave them dangling.
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, e;
    auto r = game::ParseGameOptions(static_cast<int>(argv.size()), argv.data(), o, out, e);
    if (err) *err = e.str();
    return r;
}

TEST(GameOptions, GoodFlagsAreRead) {
    game::GameOptions o;
    // On an optional, EXPECT_FALSE asks that it is empty. A result holding 0 would fail here,
    // since that means stop.
    EXPECT_FALSE(
        Parse({"--fullscreen", "--size", "800x600", "--vsync", "--fps-cap", "30", "--data-dir", "/tmp/x",
               "--seed", "7", "--city", "TestDrive", "--screenshot-after", "2.5", "shot.png"},
              o));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.vsync);
    EXPECT_EQ(o.fpsCap, 30);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.city, "TestDrive");
    // This flag takes two values, so 2.5 and shot.png both belong to it.
    EXPECT_FLOAT_EQ(o.screenshotAfter, 2.5f);
    EXPECT_EQ(o.screenshotFile, "shot.png");
    game::GameOptions d;
    EXPECT_FALSE(Parse({}, d));
    EXPECT_FALSE(d.fullscreen);
    EXPECT_EQ(d.width, 1280);
    // Without the flag the time stays below zero, which tells it apart from a requested one.
    EXPECT_LT(d.screenshotAfter, 0);
    EXPECT_TRUE(d.vsync) << "vsync is on unless turned off";
    game::GameOptions n;
    EXPECT_FALSE(Parse({"--no-vsync"}, n));
    EXPECT_FALSE(n.vsync);
    game::GameOptions a;
    EXPECT_FALSE(Parse({"--city", "Bandung", "--autopilot", "--view", "cabin"}, a));
    EXPECT_TRUE(a.autopilot);
    // The name is turned into an index: cabin gives 4. The default of -1 means that no view was
    // named.
    EXPECT_EQ(a.view, 4);
    EXPECT_EQ(d.view, -1);
}

TEST(GameOptions, VersionIsPrintedAndExitsZero) {
    game::GameOptions o;
    std::vector<std::string> args{"biskota", "--version"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    EXPECT_EQ(game::ParseGameOptions(2, argv.data(), o, out, err), 0);
    // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
    // the version number open.
    EXPECT_EQ(out.str().rfind("biskota ", 0), 0u) << out.str();
    EXPECT_TRUE(err.str().empty());
}

TEST(GameOptions, BadFlagsStopWithAClearMessageAndCodeTwo) {
    // Each row is a command line to refuse and a piece of text its error must contain. Numbers can
    // fail although they parse: nan and inf are not finite, and 18446744073709551616 is 2^64, one
    // past the largest unsigned 64-bit value.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--no-such-flag"}, "no-such-flag"},
        {{"--size", "800"}, "--size"},
        {{"--size", "800x"}, "--size"},
        {{"--size", "-5x600"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--fps-cap", "-1"}, "fps-cap"},
        {{"--seed", "many"}, "seed"},
        {{"--seed", "-1"}, "seed"},
        {{"--seed", "18446744073709551616"}, "seed"},
        {{"--fixed-dt", "nan"}, "fixed-dt"},
        {{"--fixed-dt", "inf"}, "fixed-dt"},
        {{"--screenshot-after", "inf", "a.png"}, "--screenshot-after"},
        {{"--screenshot-after", "nan", "a.png"}, "--screenshot-after"},
        {{"--screenshot-after", "soon", "a.png"}, "--screenshot-after"},
        {{"--screenshot-after", "2"}, "screenshot-after"},
        {{"--windowed", "--fullscreen"}, "exclude"},
        {{"--quality", "3"}, "quality"},
        {{"--autopilot"}, "--city"},
        {{"--city", "Bandung", "--view", "roof"}, "view"},
        {{"--publisher", "script"}, "publisher"},  // the scriptable layer is the console's
    };
    for (const auto& c : cases) {
        game::GameOptions o;
        std::string err;
        const auto code = Parse(c.args, o, &err);
        // An ASSERT, because the next line dereferences the optional, which must not be empty
        // then.
        ASSERT_TRUE(code.has_value()) << c.args[0];
        EXPECT_EQ(*code, 2) << c.args[0];
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    game::GameOptions o;
    EXPECT_EQ(Parse({"--help"}, o), std::optional<int>(0));
}

class KeyBindingsTest : public testkit::WorldTest {};

// Accepts every name, so tests using it see only how the list is split.
bool AnyKey(std::string_view) {
    return true;
}
bool OnlyLetters(std::string_view k) {
    return k.size() == 1 && k[0] >= 'a' && k[0] <= 'z';
}

TEST_F(KeyBindingsTest, DefaultsRemapsAreSavedAndAKeyStandsForOneAction) {
    game::KeyBindings keys;
    game::Action a;
    ASSERT_TRUE(keys.Find("up", a));
    EXPECT_EQ(a, game::Action::Accelerate);
    ASSERT_TRUE(keys.Find("f", a));
    EXPECT_EQ(a, game::Action::Door);
    EXPECT_FALSE(keys.Find("f11", a));

    auto& store = engine::Settings();
    ASSERT_TRUE(keys.Set(store, game::Action::Horn, "k, f", &AnyKey));  // f leaves the door
    EXPECT_EQ(store.GetString("Key.Horn"), "k,f");
    // A key has one owner. If Door were still saved with f, two actions would claim it after a
    // reload.
    EXPECT_EQ(store.GetString("Key.Door"), "");
    ASSERT_TRUE(keys.Find("f", a));
    EXPECT_EQ(a, game::Action::Horn);

    // A fresh set of bindings reads what was saved; the door stays unbound.
    game::KeyBindings loaded;
    loaded.Load(store);
    ASSERT_TRUE(loaded.Find("k", a));
    EXPECT_EQ(a, game::Action::Horn);
    EXPECT_TRUE(loaded.Keys(game::Action::Door).empty());

    // Unknown or empty key names change nothing.
    EXPECT_FALSE(keys.Set(store, game::Action::Lights, "F13", &OnlyLetters));
    EXPECT_FALSE(keys.Set(store, game::Action::Lights, "", &AnyKey));
    EXPECT_FALSE(keys.Set(store, game::Action::Lights, "a,,b", &AnyKey));
    // Set takes a list whole or not at all: "a,,b" has two good names, yet Lights keeps its
    // default l.
    EXPECT_EQ(keys.Keys(game::Action::Lights), std::vector<std::string>{"l"});

    // A damaged saved entry keeps the default; unknown key names are dropped with a log line.
    store.SetString("Key.Wiper", "x,,");
    store.SetString("Key.Strobe", "\x1b[31mred, b7");
    store.SetString("Key.Camera", "v, " + std::string(500, 'q'));
    // Emptied so that the count below takes in only what the coming load logs.
    engine::log::ClearTail();
    game::KeyBindings damaged;
    damaged.Load(store, &OnlyLetters);
    // Loading is more lenient than Set: it drops bad names one by one and keeps the good ones.
    EXPECT_EQ(damaged.Keys(game::Action::Wiper), std::vector<std::string>{"x"});
    EXPECT_EQ(damaged.Keys(game::Action::Strobe), std::vector<std::string>{"b"});  // none left: default
    EXPECT_EQ(damaged.Keys(game::Action::Camera), std::vector<std::string>{"v"});
    int dropped = 0;
    for (const auto& line : engine::log::Tail(20)) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        // Holds for the name of 500 letters too, so a long name cannot be logged in full.
        EXPECT_LT(line.size(), 200u);
        dropped += line.find("is not a key name; dropped") != std::string::npos;
    }
    EXPECT_EQ(dropped, 5);  // two empty names, the escape sequence, "b7" and the long one
    // The real check refuses control characters, which SDL would take as keys of their own.
    EXPECT_TRUE(game::InputRouter::IsKnownKey("f"));
    EXPECT_TRUE(game::InputRouter::IsKnownKey("escape"));
    EXPECT_FALSE(game::InputRouter::IsKnownKey("\x1b"));
    EXPECT_FALSE(game::InputRouter::IsKnownKey("nosuchkey"));

    // A reset removes the saved entries instead of writing the defaults over them.
    keys.ResetToDefaults(store);
    EXPECT_FALSE(store.HasKey("Key.Horn"));
    ASSERT_TRUE(keys.Find("f", a));
    EXPECT_EQ(a, game::Action::Door);
    EXPECT_TRUE(game::ActionByName("parumba1", a));
    EXPECT_EQ(a, game::Action::Parumba1);
}

TEST_F(KeyBindingsTest, TheFirstSceneIsTheCityAskedForElseTheFrontEndElseTheTestStreet) {
    game::RegisterGameScenes(world());
    std::string error;
    EXPECT_EQ(game::ChooseStartScene(world(), "TestDrive", &error), "TestDrive");
    // A city is not started directly: Essential comes first, if the world has that scene.
    if (world().SceneIndex("Essential") >= 0) {
        EXPECT_EQ(game::ChooseStartScene(world(), "Bandung", &error), "Essential");
    }
    EXPECT_TRUE(game::IsCity("Bandung"));
    EXPECT_FALSE(game::IsCity("TestDrive"));
    EXPECT_EQ(game::ChooseStartScene(world(), "Atlantis", &error), "");
    EXPECT_NE(error.find("Atlantis"), std::string::npos);
    // Both scenes are needed for the front end; with just one of them the test street is expected.
    const bool frontEnd = world().SceneIndex("Splash") >= 0 && world().SceneIndex("Essential") >= 0;
    EXPECT_EQ(game::ChooseStartScene(world(), "", &error), frontEnd ? "Splash" : game::kTestDriveScene);
}

}  // namespace
