/*
 * Tests the simulation console by running scripts and checking the error count, the printed text
 * and the state left in the world, the stores and the clock. Run gives each script a fresh Console
 * and empties both streams, so a check reads the latest script only. The world stays the same
 * within a test, so later scripts build on what earlier ones loaded or set. Tables of bad lines
 * cover the refusals, and two probe components supply events and typed arguments for scripts to
 * call by name.
 */
#include "app/sim/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "content/scenes.h"
#include "platform/engine/trace.h"
#include "platform/local_time.h"
#include "platform/save.h"
#include "testkit/testkit.h"

class ConsoleTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        // The base set-up comes first; registering the scenes then lets `load` find names such as
        // Demo and TestRoad.
        WorldTest::SetUp();
        content::RegisterScenes(world());
    }
    // Runs a script; returns the error count.
    int Run(const std::string& script) {
        out.str("");
        err.str("");
        // The console lives for one script. State it holds itself, such as a running trace, is
        // gone by the next Run.
        sim::Console console(world(), out);
        std::istringstream in(script);
        return console.Run(in, err, true);
    }
    std::ostringstream out, err;
};

TEST_F(ConsoleTest, DrivesAScenePrintsStableResultsAndChecksExpectations) {
    // The shuttle starts at speed 5, so 4 seconds bring it to 20, and one more second at speed 10
    // brings it to 30. After Reverse, 60 frames are one second of travel back, hence the position
    // below 30.
    EXPECT_EQ(Run("load Demo\nadvance 4\nset DemoShuttle.speed 10\nadvance 1\nget DemoShuttle.position\n"
                  "expect DemoShuttle.position == 30\ncall Shuttle:DemoShuttle.Reverse\nstep 60\n"
                  "expect DemoShuttle.position < 30\n"),
              0)
        << err.str();
    // 240 frames for 4 seconds fixes the step at 60 frames a second; other tests count on this
    // when they use `step`.
    EXPECT_NE(out.str().find("> advance 4\ntime = 4.000 frame = 240\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("DemoShuttle.position = 30.000\n"), std::string::npos) << out.str();
}

TEST_F(ConsoleTest, ErrorsNameTheProblemChangeNothingAndStopTheScript) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each line fails for a different reason: an unknown name, a read-only field, a value of the
    // wrong kind, a malformed argument or an unmet expectation. 1e39 counts as non-finite because
    // a float only reaches about 3.4e38.
    const Case cases[] = {
        {"fly away", "unknown command 'fly'"},
        {"load Atlantis", "unknown scene 'Atlantis'"},
        {"call Nobody.Run", "no live component of class 'Nobody'"},
        {"call DemoShuttle.Fly", "DemoShuttle has no operation 'Fly'"},
        {"get DemoShuttle.wings", "DemoShuttle has no field 'wings'"},
        {"set DemoShuttle.legs 3", "DemoShuttle.legs is read-only"},
        {"set DemoShuttle.speed fast", "cannot take 'fast'"},
        {"step -2", "frames must be a whole number"},
        {"call DemoShuttle", "expected Class.Member"},
        {"expect DemoShuttle.legs == 5", "expected DemoShuttle.legs == 5, but it is 0"},
        // Non-finite numbers pass every range check, so no command takes one.
        {"timescale nan", "'nan' is not a finite number"},
        {"advance inf", "'inf' is not a finite number"},
        {"set DemoShuttle.speed -infinity", "'-infinity' is not a finite number"},
        {"set DemoShuttle.speed 1e39", "'1e39' is not a finite number"},
        {"call DemoShuttle.Reverse (0, nan, 1)", "'(0, nan, 1)' is not a finite number"},
    };
    // All cases run on this one loaded scene, so a change slipping through in any of them would
    // still show in the speed read at the end.
    ASSERT_EQ(Run("load Demo\nstep 1\n"), 0);
    for (const auto& c : cases) {
        // The second line is a tripwire: a script that went on after its error would set the speed
        // to 99.
        EXPECT_EQ(Run(std::string(c.line) + "\nset DemoShuttle.speed 99\n"), 1) << c.line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << " gave: " << err.str();
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        // It also pins the reported line to the first of the two.
        EXPECT_EQ(err.str().rfind("error: line 1: ", 0), 0u) << err.str();
    }
    ASSERT_EQ(Run("get DemoShuttle.speed\n"), 0);
    EXPECT_NE(out.str().find("DemoShuttle.speed = 5.000"), std::string::npos) << "nothing after an error ran";
}

TEST_F(ConsoleTest, AHugeLineIsRefusedAndAHugeArgumentIsCutInTheMessage) {
    // The longest line that is still read names its huge argument in a cut message.
    const std::string scene(sim::Console::kMaxLine - 5, 'x');
    // "load " takes five characters, so with the name of kMaxLine - 5 the line is exactly at the
    // limit and is still parsed.
    EXPECT_EQ(Run("load " + scene + "\n"), 1);
    // The name alone has 16379 characters, so a message under 400 cannot repeat it whole.
    EXPECT_LT(err.str().size(), 400u) << err.str().size();
    EXPECT_NE(err.str().find("unknown scene 'xxx"), std::string::npos) << err.str().substr(0, 100);
    EXPECT_NE(err.str().find("... (cut)"), std::string::npos);
    // One character more and the line is refused unread; the script stops there.
    EXPECT_EQ(Run("echo " + std::string(sim::Console::kMaxLine, 'y') + "\necho after\n"), 1);
    EXPECT_NE(err.str().find("error: line 1: the line is longer than 16384 characters"), std::string::npos)
        << err.str().substr(0, 100);
    // The second line would have echoed this word, so its absence shows that the script ended at
    // the refused line.
    EXPECT_EQ(out.str().find("after"), std::string::npos);
}

TEST_F(ConsoleTest, ObjectsByPathActiveStatesToleranceAndTrailingComments) {
    ASSERT_EQ(Run("load TestRoad  # the straight road\nstep 1\n"), 0) << err.str();
    // The echoed command ends right after the scene name: the comment and the spaces before it are
    // stripped before the line is printed or run.
    EXPECT_NE(out.str().find("> load TestRoad\nloaded TestRoad\n"), std::string::npos) << out.str();
    // The door button is hidden away from a stop: found by its path all the same.
    EXPECT_EQ(Run("objects DoorButton\nexpect DrivingHUD/DoorButton:active == false\n"
                  "expect DrivingHUD/Dashboard:active == true\nfind DrivingHUD/DoorButton\n"),
              0)
        << err.str();
    EXPECT_NE(out.str().find("DrivingHUD/DoorButton  inactive\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("(inactive)"), std::string::npos) << out.str();
    // The number after the value is the tolerance: `~= 25 3` accepts speeds from 22 to 28. A
    // driven bus settles only roughly, so exact comparison is kept for values such as the door
    // state.
    EXPECT_EQ(Run("cruise 25\nadvance 12\nexpect bus.speed ~= 25 3\nexpect bus.door == false\n"
                  "expect bus.position ~= (0, 0, 60) 40\ncruise off\ntimescale\n"),
              0)
        << err.str() << out.str();
    // Without an argument, `timescale` prints the current scale instead of setting one.
    EXPECT_NE(out.str().find("timescale = 1.000\n"), std::string::npos);
    // An operation that takes an object gets it by path.
    EXPECT_EQ(Run("call UIManager.ToggleObject DrivingHUD/OptionPanel\nexpect DrivingHUD/OptionPanel:active "
                  "== true\n"),
              0)
        << err.str();
    // The scale is read between the two focus commands, so the value checked is the paused one:
    // 0.010, not zero.
    ASSERT_EQ(Run("focus lost\ntimescale\nfocus gained\n"), 0) << err.str();
    EXPECT_NE(out.str().find("timescale = 0.010"), std::string::npos) << "losing focus pauses the game";

    // Some lines are well formed and fail on the value, as `bus.speed ~= 99 1` does. Others are
    // refused for their form, such as a tolerance after == or a tolerance below zero.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"expect Nowhere/Door:active == true", "no object named 'Nowhere/Door'"},
        {"expect bus.wings == 1", "the bus has no value 'wings'"},
        {"expect bus.speed ~= 99 1", "expected bus.speed ~= 99"},
        {"expect bus.speed == 0 1", "only ~= takes a tolerance"},
        {"expect bus.speed ~= 0 -1", "tolerance must be a number >= 0"},
        {"expect bus.door ~= (1, 2, 3)", "~= compares numbers or vectors"},
        {"focus sideways", "usage: focus lost|gained"},
        {"cruise 500", "usage: cruise"},
        {"objects a b", "usage: objects [pattern]"},
        {"sounds loud", "usage: sounds"},
        {"call UIManager.ToggleObject Nowhere/Panel", "no object named 'Nowhere/Panel'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), 1) << c.line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << " gave: " << err.str();
    }
}

TEST_F(ConsoleTest, TheClockIsPinnedMovedOnAndGivenBack) {
    // 23:30 plus 3600 seconds crosses midnight, the month and the year in one step, giving 00:30
    // on 1 January 2027.
    ASSERT_EQ(Run("clock set 2026-12-31 23:30\nclock advance 3600\n"), 0) << err.str();
    EXPECT_NE(out.str().find("clock 2027-01-01 00:30:00\n"), std::string::npos) << out.str();
    // Checked through local_time itself, which shows that the console moves the clock other code
    // reads and does not just print a time.
    EXPECT_EQ(local_time::Now(), local_time::Make(2027, 1, 1, 0, 30));
    // Covers a day that does not exist, hour 24, the day written first, a date without a time, a
    // negative and a non-numeric advance, and an unknown subcommand.
    for (const char* bad :
         {"clock set 2026-02-30 10:00", "clock set 2026-12-25 24:00", "clock set 25-12-2026 10:00",
          "clock set 2026-12-25", "clock advance -5", "clock advance soon", "clock stop"}) {
        EXPECT_EQ(Run(std::string(bad) + "\n"), 1) << bad;
        EXPECT_EQ(err.str().rfind("error: line 1: ", 0), 0u) << bad;
    }
    // Exact equality also shows that a pinned clock stands still between scripts.
    EXPECT_EQ(local_time::Now(), local_time::Make(2027, 1, 1, 0, 30)) << "a refused line changes nothing";
    ASSERT_EQ(Run("clock real\n"), 0);
    // Back on real time, the reading differs from the pinned moment unless the machine's own clock
    // is set to it.
    EXPECT_NE(local_time::Now(), local_time::Make(2027, 1, 1, 0, 30));
}

TEST_F(ConsoleTest, StoreKeysAreReadAndWrittenWithTheirTypes) {
    // Each write names the store, the key, the type and the value, in that order. The reads name
    // no type, so the type printed later has to come from the store.
    ASSERT_EQ(Run("store set save Money int 250000\nstore set save LastPos vec3 (1, 2, 3)\n"
                  "store set save Spion bool true\nstore set settings StartCity string Bandung\n"
                  "store set settings Level int 4\nstore get save Money\nstore get save LastPos\n"
                  "store get settings StartCity\nstore get settings Level\nstore get save Nothing\n"),
              0)
        << err.str();
    // These reads bypass the console, so they fail if it wrote to another place or under another
    // type than the game's own calls use.
    EXPECT_EQ(save::Store().LoadInt("Money"), 250000);
    EXPECT_EQ(save::Store().LoadBool("Spion"), true);
    EXPECT_EQ(engine::Settings().GetString("StartCity"), "Bandung");
    for (const char* line :
         {"save Money = 250000 (int)", "save LastPos = (1.000, 2.000, 3.000) (vec3)",
          "settings StartCity = \"Bandung\" (string)", "settings Level = 4 (int)", "save Nothing = absent"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
    // The last word filters the keys: of Money, LastPos and Spion only LastPos matches, hence the
    // count of 1.
    ASSERT_EQ(Run("store keys save Last\nstore keys settings\n"), 0) << err.str();
    EXPECT_NE(out.str().find("LastPos = (1.000, 2.000, 3.000) (vec3)\n1 keys\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("StartCity = \"Bandung\" (string)"), std::string::npos) << out.str();
    ASSERT_EQ(Run("store delete save Money\nstore get save Money\n"), 0);
    EXPECT_NE(out.str().find("save Money = absent"), std::string::npos);
    // Covers a fraction for an int, a word that is no bool, a bool for the settings store, a
    // vector of two numbers, an unknown store, a value left out and an unknown verb.
    for (const char* bad : {"store set save Money int 1.5", "store set save Spion bool maybe",
                            "store set settings Flag bool true", "store set save P vec3 (1, 2)",
                            "store get cloud Money", "store set save Money int", "store wipe save Money"}) {
        EXPECT_EQ(Run(std::string(bad) + "\n"), 1) << bad;
        EXPECT_EQ(err.str().rfind("error: line 1: ", 0), 0u) << bad;
    }
    // Money was deleted above, so finding it now would mean that one of the two refused writes to
    // it had gone through.
    EXPECT_FALSE(save::Store().Exists("Money")) << "a refused line writes nothing";
}

TEST(ConsoleParse, ValuesAndWords) {
    // The form of the text picks the type: a whole number becomes an int, a decimal a float, three
    // numbers in parentheses a vector, and anything else a string. Quotes are dropped from a
    // string.
    EXPECT_EQ(sim::ParseValue("true"), engine::Value(true));
    EXPECT_EQ(sim::ParseValue("42"), engine::Value(42));
    EXPECT_EQ(sim::ParseValue("-1.5"), engine::Value(-1.5f));
    EXPECT_EQ(sim::ParseValue("(1, 2.5, -3)"), engine::Value(engine::Vec3(1, 2.5f, -3)));
    EXPECT_EQ(sim::ParseValue("\"two words\""), engine::Value(std::string("two words")));
    EXPECT_EQ(sim::ParseValue("Jakarta"), engine::Value(std::string("Jakarta")));
    // Conversions refuse what no field can hold: non-finite numbers, whole numbers beyond int.
    float f = 1;
    int i = 1;
    engine::Vec3 v;
    // Each text is tried as a float and as a vector, so a bad number is caught both alone and
    // inside a component.
    for (const char* text : {"nan", "inf", "-inf", "1e39", "(1, nan, 2)"}) {
        EXPECT_FALSE(engine::Convert(sim::ParseValue(text), f)) << text;
        EXPECT_FALSE(engine::Convert(sim::ParseValue(text), v)) << text;
    }
    // These values are built directly instead of parsed, so Convert has to make the check itself.
    EXPECT_FALSE(engine::Convert(engine::Value(std::numeric_limits<float>::quiet_NaN()), f));
    EXPECT_FALSE(engine::Convert(engine::Value(engine::Vec3(0, INFINITY, 0)), v));
    // 99999999999 lies beyond the largest int, 2147483647. The next line takes the smallest int,
    // so the range check must not cut off the limit itself.
    EXPECT_FALSE(engine::Convert(engine::Value(std::string("99999999999")), i));
    EXPECT_TRUE(engine::Convert(engine::Value(std::string("-2147483648")), i));
    EXPECT_EQ(i, INT32_MIN);
    // Spaces inside quotes or parentheses do not split a word. The quotes and parentheses stay on
    // it, unlike in ParseValue, which removes them.
    EXPECT_EQ(sim::SplitWords("call A.B \"x y\" (1, 2, 3)"),
              (std::vector<std::string>{"call", "A.B", "\"x y\"", "(1, 2, 3)"}));
}

// The bus line shows a tank stored outside its capacity as stored and as the gauges show it.
TEST_F(ConsoleTest, TheBusLineTellsAStoredFuelOutsideTheTank) {
    // One amount above the capacity of 65, one inside it and one below zero. The stored number is
    // printed unchanged each time; only the note about the gauges differs.
    const struct {
        const char* set;
        const char* line;
    } cases[] = {
        {"100", "fuel 100.00 of 65 (stored above the capacity; the gauges show it full, 65.00)\n"},
        {"30", "fuel 30.00 of 65\n"},
        {"-1", "fuel -1.00 of 65 (stored below empty; the gauges show it empty, 0.00)\n"},
    };
    ASSERT_EQ(Run("load TestRoad\nstep 1\n"), 0) << err.str();
    for (const auto& c : cases) {
        // Setting and printing share one script with no step between them, so the line shows the
        // amount just as it was set.
        ASSERT_EQ(Run(std::string("set BusElementAssistant.fuel ") + c.set + "\nbus\n"), 0) << err.str();
        EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
    }
}

TEST_F(ConsoleTest, LeavingTheGameSchedulesTheRemindersAndComingBackCancelsThem) {
    // The list is printed right after focus is lost, with no time advanced, so each reminder still
    // shows its full delay.
    ASSERT_EQ(Run("load Home\nstep 2\ncall BusSimFreeGift.RedeemGift\nfocus lost\nreminders\n"), 0)
        << err.str();
    // 7200 seconds are two hours, and the 10800 of the next reminder are three.
    EXPECT_NE(out.str().find("4 in 7200 s: Om parumba om!!! | The kids are waiting for your parumba."),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("7 in 10800 s: Money Bonus is Available! | Get your money bonus now!"),
              std::string::npos)
        << out.str();
    // Nothing is left pending, so coming back cancels the whole list and not just the two
    // reminders checked above.
    ASSERT_EQ(Run("focus gained\nreminders\n"), 0) << err.str();
    EXPECT_NE(out.str().find("no reminders pending"), std::string::npos) << out.str();
}

namespace {

// Raises a static event and a scene event, and sends a message to itself, as the console asks.
class TraceProbe : public engine::Component {
    BISKOTA_COMPONENT(TraceProbe, engine::Component)
  public:
    // Static, so it belongs to no object and its trace line names none. The scene event below is a
    // member of each probe, and its line ends with the object it was invoked from.
    static inline engine::StaticEvent<int, engine::Vec2> OnFired{"TraceProbe.OnFired"};
    engine::SceneEventT<bool> onToggled{"TraceProbe.onToggled"};
    int pings = 0;
    // Scripts reach Fire and Send through the names registered here, and SendMessage reaches Ping
    // the same way.
    static void Expose(engine::Exposer& e) {
        Super::Expose(e);
        e.Op("Fire", &TraceProbe::Fire);
        e.Op("Send", &TraceProbe::Send);
        e.Message("Ping", &TraceProbe::Ping);
    }
    void Fire(int n) {
        // Fire(7) raises the static event with 7 and then the scene event with true, as 7 > 1;
        // Fire(1) would send false. The order of the two calls is the order expected in the trace.
        OnFired.Raise(n, {0.5f, -2});
        onToggled.InvokeFrom(&go(), n > 1);
    }
    // Goes through SendMessage instead of calling Ping directly, because the trace records
    // messages.
    void Send() { go().SendMessage("Ping", 3); }
    void Ping(int n) { pings += n; }
};

}  // namespace

TEST_F(ConsoleTest, TheTraceShowsEveryRaiseInOrderWithTimeAndArguments) {
    engine::GameObject* root = world().CreateObject("Probe");
    world().CreateObject("Inner", root)->AddComponent<TraceProbe>();
    // Six frames at 60 a second make 0.1 s, and the clock does not move afterwards, so every trace
    // line carries 0.100.
    ASSERT_EQ(
        Run("step 6\ntrace on\ncall TraceProbe.Fire 7\ncall Probe/Inner:TraceProbe.Send\n"
            "expect trace has \"message Ping 3 to Probe/Inner\"\nexpect trace lacks OnSunny\n"
            "trace on Ping  # only the message from here\ncall TraceProbe.Fire 1\ncall TraceProbe.Send\n"
            "expect trace lacks OnFired\ntrace off\ncall TraceProbe.Fire 2\ntrace\n"),
        0)
        << err.str();
    const std::string shown = out.str();
    // One block of text checks order as well as content: the lines appear while the call runs,
    // before its ok. The two-part vector is printed with a third component of zero.
    const std::string lines =
        "trace 0.100 event TraceProbe.OnFired 7 (0.500, -2.000, 0.000)\n"
        "trace 0.100 scene TraceProbe.onToggled true to Probe/Inner\nok\n"
        "> call Probe/Inner:TraceProbe.Send\ntrace 0.100 message Ping 3 to Probe/Inner\nok\n";
    EXPECT_NE(shown.find(lines), std::string::npos) << shown;
    // With a pattern only the matching names; after `trace off` nothing.
    EXPECT_EQ(shown.find("OnFired 1"), std::string::npos) << shown;
    // The last Fire ran after `trace off`, so its argument 2 must not appear.
    EXPECT_EQ(shown.find("OnFired 2"), std::string::npos) << shown;
    // With the pattern Ping, Fire prints only its ok, while Send still gives a line.
    EXPECT_NE(
        shown.find(
            "trace on Ping\n> call TraceProbe.Fire 1\nok\n> call TraceProbe.Send\ntrace 0.100 message Ping"),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("> trace\ntrace off\n"), std::string::npos);
    // Send ran twice with 3 each time, so tracing neither swallowed nor repeated a message.
    EXPECT_EQ(world().FindObjectOfType<TraceProbe>()->pings, 6);
    EXPECT_FALSE(engine::trace::On()) << "the console's trace ends with the console";

    // Lines that need a running trace begin with `trace on`, because each case gets a new console
    // whose trace is off. The last case leaves it out to get that very refusal.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"trace sideways", "usage: trace"},
        {"trace off Ping", "usage: trace"},
        {"trace on a b", "usage: trace"},
        {"trace on\nexpect trace == x", "usage: expect trace has|lacks"},
        {"trace on\nexpect trace has x", "expected the trace to have a line matching 'x'"},
        {"trace on\ncall TraceProbe.Fire 3\nexpect trace lacks OnFired", "to lack a line matching 'OnFired'"},
        {"expect trace has OnFired", "the trace is off"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), 1) << c.line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << " gave: " << err.str();
    }
}

namespace {

// An operation of every kind of argument at once.
class CallProbe : public engine::Component {
    BISKOTA_COMPONENT(CallProbe, engine::Component)
  public:
    // These fields keep what the last Aim received, so the test can compare each argument after
    // conversion.
    engine::GameObject* target = nullptr;
    const engine::Prefab* prefab = nullptr;
    engine::Vec3 at{0};
    float heading = 0;
    bool loud = false;
    std::string label;
    int calls = 0;
    static void Expose(engine::Exposer& e) {
        Super::Expose(e);
        e.Op("Aim", &CallProbe::Aim);
        e.Op("Pair", &CallProbe::Pair);
    }
    void Aim(engine::GameObject* t, const engine::Prefab* p, engine::Vec3 a, float h, bool l, std::string s) {
        // Nothing is checked or changed here, so a wrong value can only come from the console's
        // conversion.
        target = t, prefab = p, at = a, heading = h, loud = l, label = std::move(s);
        ++calls;
    }
    // The script names an object, and the console has to find this component on it. A null would
    // subtract 1 instead of adding n, so a failed lookup shows in the count.
    void Pair(CallProbe* other, int n) { calls += other ? n : -1; }
};

// Declared at namespace scope so that it outlives the test's world, which is given this object by
// reference.
const engine::Prefab kCone{"Cone", [](engine::World& w) { return w.CreateObject("Cone"); }};

}  // namespace

TEST_F(ConsoleTest, CallTakesEveryArgumentAnOperationListsByItsKind) {
    world().RegisterPrefab(kCone);
    engine::GameObject* root = world().CreateObject("Yard");
    world().CreateObject("Gate", root);
    auto* probe = world().CreateObject("Caller")->AddComponent<CallProbe>();
    // The six arguments of Aim include a vector and a quoted string with spaces, so the line must
    // be split by its brackets and quotes and not at every space.
    ASSERT_EQ(Run("call CallProbe.Aim Yard/Gate Cone (1, 2.5, -3) 90 true \"two words\"\n"
                  "call CallProbe.Pair Caller 4\nprefabs Co*\ndescribe CallProbe\n"),
              0)
        << err.str();
    EXPECT_EQ(probe->target, root->children()[0]);
    // Compared by address: the operation receives the registered prefab itself, not a copy.
    EXPECT_EQ(probe->prefab, &kCone);
    EXPECT_EQ(probe->at, engine::Vec3(1, 2.5f, -3));
    EXPECT_EQ(probe->heading, 90);
    EXPECT_TRUE(probe->loud);
    EXPECT_EQ(probe->label, "two words");
    // Aim adds 1 and Pair adds 4; a null component would have left 0.
    EXPECT_EQ(probe->calls, 5);
    EXPECT_NE(out.str().find("Cone\n1 prefabs\n"), std::string::npos) << out.str();
    // The signature lists kinds a script can write, not C++ types: both pointers to objects and
    // prefabs appear as plain words.
    EXPECT_NE(out.str().find("op Aim(object, prefab, vector, float, bool, string)\n"), std::string::npos)
        << out.str();

    // Covers too few and too many arguments, an unknown object or prefab, and values of the wrong
    // kind. For the last group the message quotes the whole argument text, not just the word at
    // fault.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"call CallProbe.Aim Yard/Gate Cone (1, 2, 3) 90 true",
         "takes 6 arguments (object, prefab, vector, "
         "float, bool, string), not 5"},
        {"call CallProbe.Pair Caller 4 5", "takes 2 arguments (object, int), not 3"},
        {"call CallProbe.Aim Yard/Nowhere Cone (1, 2, 3) 90 true x", "no object named 'Yard/Nowhere'"},
        {"call CallProbe.Aim Yard Barrel (1, 2, 3) 90 true x", "no prefab named 'Barrel'"},
        {"call CallProbe.Aim Yard Cone (1, 2, 3) north true x",
         "cannot take 'Yard Cone (1, 2, 3) north true x'"},
        {"call CallProbe.Aim Yard Cone 7 90 true x", "cannot take"},
        {"call CallProbe.Pair Caller 2.5", "cannot take 'Caller 2.5'"},
        {"call", "usage: call"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), 1) << c.line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << " gave: " << err.str();
    }
    // The count and the label would both differ if a refused line had still called Aim with some
    // of its arguments converted.
    EXPECT_EQ(probe->calls, 5) << "a refused call changes nothing";
    EXPECT_EQ(probe->label, "two words");
}
