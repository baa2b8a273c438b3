#include "app/sim/console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "content/scenes.h"
#include "testkit/testkit.h"

class ConsoleTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
    }
    // Runs a script; returns the error count.
    int Run(const std::string& script) {
        out.str("");
        err.str("");
        sim::Console console(world(), out);
        std::istringstream in(script);
        return console.Run(in, err, true);
    }
    std::ostringstream out, err;
};

TEST_F(ConsoleTest, DrivesAScenePrintsStableResultsAndChecksExpectations) {
    EXPECT_EQ(Run("load Demo\nadvance 4\nset DemoShuttle.speed 10\nadvance 1\nget DemoShuttle.position\n"
                  "expect DemoShuttle.position == 30\ncall Shuttle:DemoShuttle.Reverse\nstep 60\n"
                  "expect DemoShuttle.position < 30\n"),
              0)
        << err.str();
    EXPECT_NE(out.str().find("> advance 4\ntime = 4.000 frame = 240\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("DemoShuttle.position = 30.000\n"), std::string::npos) << out.str();
}

TEST_F(ConsoleTest, ErrorsNameTheProblemChangeNothingAndStopTheScript) {
    struct Case {
        const char* line;
        const char* message;
    };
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
    };
    ASSERT_EQ(Run("load Demo\nstep 1\n"), 0);
    for (const auto& c : cases) {
        EXPECT_EQ(Run(std::string(c.line) + "\nset DemoShuttle.speed 99\n"), 1) << c.line;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << " gave: " << err.str();
        EXPECT_EQ(err.str().rfind("error: line 1: ", 0), 0u) << err.str();
    }
    ASSERT_EQ(Run("get DemoShuttle.speed\n"), 0);
    EXPECT_NE(out.str().find("DemoShuttle.speed = 5.000"), std::string::npos) << "nothing after an error ran";
}

TEST(ConsoleParse, ValuesAndWords) {
    EXPECT_EQ(sim::ParseValue("true"), engine::Value(true));
    EXPECT_EQ(sim::ParseValue("42"), engine::Value(42));
    EXPECT_EQ(sim::ParseValue("-1.5"), engine::Value(-1.5f));
    EXPECT_EQ(sim::ParseValue("(1, 2.5, -3)"), engine::Value(engine::Vec3(1, 2.5f, -3)));
    EXPECT_EQ(sim::ParseValue("\"two words\""), engine::Value(std::string("two words")));
    EXPECT_EQ(sim::ParseValue("Jakarta"), engine::Value(std::string("Jakarta")));
    EXPECT_EQ(sim::SplitWords("call A.B \"x y\" (1, 2, 3)"),
              (std::vector<std::string>{"call", "A.B", "\"x y\"", "(1, 2, 3)"}));
}
