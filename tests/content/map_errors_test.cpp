// Broken map files are refused with a message naming the file, the line, the element and the fault.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "content/map/map_library.h"
#include "testkit/testkit.h"

namespace content::map {
namespace {

// A small valid map; each case below breaks one thing in it.
const char* kGood = R"(map Test
node A 0 0
node B 300 0
node C 300 300
road R1 A B street lanes=2/2
road R2 B C street
spawn S road=R1 s=60 side=+
stop H1 road=R1 s=150 side=+ name="Halte Satu"
)";

// The file name and the expected map name are fixed, so every message starts with Test.map and a
// text naming another map is refused.
MapLoad Load(const std::string& text) {
    return LoadMapText(text, "Test.map", "Test");
}

// The control for the table below: if the base map had a fault of its own, that fault could come
// first in a case's errors and hide the one meant.
TEST(MapErrors, TheGoodMapLoads) {
    const MapLoad load = Load(kGood);
    EXPECT_TRUE(load.ok()) << load.ErrorText();
}

// One row of the table: what labels the case and becomes its test name, text is the whole map and
// not just the changed line, and expected must match the first error exactly, position included.
// Further errors may follow it unchecked.
struct Broken {
    const char* what;
    std::string text;
    std::string expected;  // the first error, in full
};

// GoogleTest finds this overload by the argument's namespace and prints the short label for a case
// instead of a dump of the struct's bytes.
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.what;
}

class MapErrorCase : public ::testing::TestWithParam<Broken> {};

// A refused map hands out no data, so a caller cannot go on with a half-read one. The check for an
// empty list has to be an ASSERT, because front() on an empty vector is undefined.
TEST_P(MapErrorCase, NamesFileLineElementAndFault) {
    const Broken& c = GetParam();
    const MapLoad load = Load(c.text);
    ASSERT_FALSE(load.ok());
    EXPECT_EQ(load.map.data, nullptr);
    ASSERT_FALSE(load.errors.empty());
    EXPECT_EQ(load.errors.front().ToString(), c.expected) << load.ErrorText();
}

std::string With(const std::string& extra) {
    return std::string(kGood) + extra;
}
// Takes the line out together with its line break, hence the + 1. The text must occur in the good
// map exactly as given: otherwise find returns npos and erase throws. Lines after it move up by
// one.
std::string Without(const std::string& line) {
    std::string t = kGood;
    t.erase(t.find(line), line.size() + 1);
    return t;
}

// Each row breaks one rule, with numbers picked so that the other checks pass. The zigzag road
// keeps its bends within 20000 m, so only its length is at fault: about 26873 + 38000 + 38000 +
// 26870 = 129743 m. The point (150, 150) is 150 m from both R1 and R2, and R1 is the one named.
// The rows using substr(9) cut off "map Test" and its line break, which are 9 characters. A
// reworded message must be changed here too.
INSTANTIATE_TEST_SUITE_P(
    Table, MapErrorCase,
    ::testing::Values(
        Broken{"unknown kind", With("bustop H2 road=R1 s=200 side=+ name=\"X\"\n"),
               "Test.map:9: unknown kind 'bustop' (expected map, seed, node, road, scenery, spawn, stop, "
               "terminal, "
               "fuel, toll-plaza, lights, crossing, checkpoint, horn, connector, brake)"},
        Broken{"road to an undefined node", With("road R3 C D street\n"),
               "Test.map:9: road R3: node D is not defined"},
        Broken{"node on no road", With("node D 900 900\n"),
               "Test.map:9: node D: dangling node: no road starts or ends here"},
        Broken{"beyond the road's end", With("stop H2 road=R2 s=400 side=+ name=\"X\"\n"),
               "Test.map:9: stop H2: off the road: s=400.0 but road R2 is 300.0 m long"},
        Broken{"position off any road", With("stop H2 pos=150,150 name=\"X\"\n"),
               "Test.map:9: stop H2: off any road: (150, 150) is 150.0 m from road R1"},
        Broken{"inside a junction", With("stop H2 road=R2 s=3 side=+ name=\"X\"\n"),
               "Test.map:9: stop H2: off the road: s=3.0 of road R2 lies inside a junction area"},
        Broken{"overlapping placements", With("stop H2 road=R1 s=160 side=+ name=\"X\"\n"),
               "Test.map:9: stop H2: overlaps stop H1 (line 8)"},
        Broken{"no spawn point", Without("spawn S road=R1 s=60 side=+"),
               "Test.map: no spawn point (add a 'spawn' line)"},
        Broken{"two spawn points", With("spawn S2 road=R2 s=200 side=+\n"),
               "Test.map:9: spawn S2: a second spawn point (the first is on line 7)"},
        Broken{"unknown road", With("stop H2 road=R9 s=100 side=+ name=\"X\"\n"),
               "Test.map:9: stop H2: road R9 is not defined"},
        Broken{"missing name", With("terminal T1 road=R2 s=200 side=+\n"),
               "Test.map:9: terminal T1: no name="},
        Broken{"unknown attribute", With("stop H2 road=R2 s=200 side=+ name=\"X\" nmae=\"Y\"\n"),
               "Test.map:9: stop H2: unknown attribute 'nmae' (expected road, s, side, pos, name, places)"},
        Broken{"bad number", With("stop H2 road=R2 s=2o0 side=+ name=\"X\"\n"),
               "Test.map:9: stop H2: s must be a distance of 0 to 20000 m, got '2o0'"},
        // Everything stands within the world, and no size exceeds it.
        Broken{"a bend point far beyond the world", With("road R3 C A street via=1e30,0\n"),
               "Test.map:9: road R3: via must be x,z;x,z;... within -20000 and 20000 m, got '1e30,0'"},
        Broken{"a bend point beyond the world", With("road R3 C A street via=1e8,0\n"),
               "Test.map:9: road R3: via must be x,z;x,z;... within -20000 and 20000 m, got '1e8,0'"},
        Broken{"too many bend points",
               With("road R3 C A street via=" +
                    [] {
                        // One point and 256 more make 257, just one over the limit. Each point
                        // lies well within the world, so the count is what gets reported.
                        std::string v = "1,1";
                        for (int i = 0; i < 256; ++i) v += ";1,1";
                        return v;
                    }() +
                    "\n"),
               "Test.map:9: road R3: via has 257 points, at most 256 are taken"},
        Broken{"a node beyond the world", With("node D 0 -30000\nroad R3 C D street\n"),
               "Test.map:9: node D: x and z must lie within -20000 and 20000 m, got 0 -30000"},
        Broken{"a road zigzagging longer than any road",
               With("road R3 C A street via=-19000,19000;19000,19000;-19000,19000\n"),
               "Test.map:9: road R3: too long: 129743 m, at most 20000 m"},
        Broken{"a position beyond the world", With("stop H2 pos=150,1e9 name=\"X\"\n"),
               "Test.map:9: stop H2: pos must be x,z within -20000 and 20000 m, got '150,1e9'"},
        Broken{"a distance beyond any road", With("stop H2 road=R2 s=3e38 side=+ name=\"X\"\n"),
               "Test.map:9: stop H2: s must be a distance of 0 to 20000 m, got '3e38'"},
        Broken{"a size beyond reason", With("brake B1 road=R2 s=200 length=1e7\n"),
               "Test.map:9: brake B1: length must be a number of 0 to 1000, got '1e7'"},
        Broken{"too many places", With("stop H2 road=R2 s=200 side=+ name=\"X\" places=2000000000\n"),
               "Test.map:9: stop H2: places must be a whole number of 0 to 1000, got '2000000000'"},
        Broken{"open quote", With("stop H2 road=R2 s=200 side=+ name=\"X\n"),
               "Test.map:9: a quoted text is not closed"},
        Broken{"duplicate id", With("road R1 B C street\n"),
               "Test.map:9: road R1: the id 'R1' is already used on line 5"},
        Broken{"unknown road kind", With("road R3 C A highway\n"),
               "Test.map:9: road R3: unknown road kind 'highway' (expected street, avenue, toll, intercity)"},
        Broken{"lights without a junction", With("lights L1 node=B\n"),
               "Test.map:9: lights L1: node B is not a junction (2 roads meet there, lights need 3 or more)"},
        Broken{"toll plaza off a toll road", With("toll-plaza G1 road=R2 s=200 name=\"Gerbang\"\n"),
               "Test.map:9: toll-plaza G1: a toll plaza needs a toll road, road R2 is a street"},
        Broken{"roads crossing without a node", With("node D 150 -100\nnode E 150 100\nroad R3 D E street\n"),
               "Test.map:5: road R1: crosses road R3 at (150, 0) without a junction node"},
        Broken{"wrong map name", "map Other\n" + std::string(kGood).substr(9),
               "Test.map: the map is named 'Other' but its file is 'Test'"},
        Broken{"no map line", std::string(kGood).substr(9), "Test.map: no 'map <name>' line"},
        Broken{"stop without standing places", With("stop H2 road=R2 s=200 side=+ name=\"X\" places=0\n"),
               "Test.map:9: stop H2: no standing places (places=0); a stop needs 1 or more"},
        Broken{"terminal no route reaches",
               With("node D 900 0\nnode E 1200 0\nroad R3 D E street\nterminal T1 road=R3 s=150 side=+ "
                    "name=\"Ujung\"\n"),
               "Test.map:12: terminal T1: no route reaches it: its lane cannot be driven to from the spawn "
               "point (line 7)"},
        Broken{"bad lanes", With("road R3 C A street lanes=0/0\n"),
               "Test.map:9: road R3: lanes must be <forward>/<backward>, 0 to 4 each, got '0/0'"}),
    [](const ::testing::TestParamInfo<Broken>& param) {
        // GoogleTest takes only letters, digits and underscores in these names, so "beyond the
        // road's end" becomes beyond_the_road_s_end. Two labels that differ only in punctuation
        // would give the same name, which is not allowed. The cast is needed because isalnum is
        // undefined for negative char values.
        std::string n = param.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(MapErrors, EveryFaultOfAFileIsListed) {
    // Two unrelated faults: a road that does not exist, and a distance of 900 m on the 300 m long
    // R2. The first must not stop the check of the second, and the errors come in the order of the
    // lines, 9 before 10.
    const MapLoad load =
        Load(With("stop H2 road=R9 s=100 side=+ name=\"X\"\nstop H3 road=R2 s=900 side=+ name=\"Y\"\n"));
    ASSERT_EQ(load.errors.size(), 2u);
    EXPECT_EQ(load.errors[0].line, 9);
    EXPECT_EQ(load.errors[1].line, 10);
    EXPECT_EQ(load.errors[1].element, "stop H3");
}

// These faults concern the file as a whole, so the messages carry the full path and no line
// number. Each kind has to be recognised before the content is read.
TEST(MapErrors, OnlyARegularFileOfAMapsSizeIsRead) {
    EXPECT_EQ(LoadMapFile("/nonexistent/Nowhere.map").ErrorText(),
              "/nonexistent/Nowhere.map: cannot open the map file\n");
    // An endless device, a folder and a pipe nobody writes to (opening it would wait for ever).
    EXPECT_EQ(LoadMapFile("/dev/zero").ErrorText(), "/dev/zero: is not a regular file\n");
    testkit::TempDir dir;
    EXPECT_EQ(LoadMapFile(dir.path()).ErrorText(), dir.path().string() + ": is a folder, not a map file\n");
    const auto fifo = dir.path() / "Pipe.map";
    // An ASSERT, since without the pipe the next check would only meet a missing file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadMapFile(fifo).ErrorText(), fifo.string() + ": is not a regular file\n");
    const auto huge = dir.path() / "Huge.map";
    // The good map comes first and the filler alone is as long as the limit, so the file is over
    // it by the good map's length. The unnamed stream closes at the end of the statement, which
    // puts everything on disk before the load.
    std::ofstream(huge) << kGood << std::string(kMaxMapFileSize, '#');
    EXPECT_EQ(LoadMapFile(huge).ErrorText(),
              huge.string() + ": larger than 1048576 bytes, too large for a map file\n");
}

TEST(MapErrors, AConnectorsSceneNeedsAMapFile) {
    testkit::TempDir dir;
    // Rewrites Test.map with a connector to the given scene and loads it again; opening the stream
    // empties the old file. It goes through LoadMapFile and a real folder, since a scene's map may
    // lie beside the file.
    auto write = [&](const std::string& scene) {
        std::ofstream(dir.path() / "Test.map")
            << kGood << "connector C1 road=R2 s=200 scene=" << scene << " area=0,0,300,300\n";
        return LoadMapFile(dir.path() / "Test.map");
    };
    const MapLoad missing = write("Nowhere");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.map.data, nullptr);
    EXPECT_EQ(missing.ErrorText(),
              "Test.map:9: connector C1: scene 'Nowhere' has no map file (Nowhere.map)\n");
    // The map's own file does exist, so this needs a check of its own, apart from the one for a
    // missing file.
    EXPECT_EQ(write("Test").ErrorText(), "Test.map:9: connector C1: scene 'Test' is this map itself\n");
    // A shipped map, or a map beside the file.
    EXPECT_TRUE(write("Semarang").ok()) << write("Semarang").ErrorText();
    // This map has no roads and no spawn point and would be refused if loaded, yet the connector
    // to it is accepted: the neighbour's file has to exist, but its content is not checked here.
    std::ofstream(dir.path() / "Nowhere.map") << "map Nowhere\n";
    // The very connector refused at the start of the test now passes, the new file being the only
    // difference.
    EXPECT_TRUE(write("Nowhere").ok());
}

}  // namespace
}  // namespace content::map
