// Fuzzes the console's line handling: reading lines with the length cap, splitting them into words,
// parsing every word as a value and converting it, and running the commands that only look at or
// change fields against an empty world. Seeded with the shipped scripts (tools/fuzz.sh).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "app/sim/console.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "console fuzz: %s\n", what);
    std::abort();
}

bool Finite(const engine::Value& v) {
    if (auto* f = std::get_if<float>(&v)) return std::isfinite(*f);
    if (auto* p = std::get_if<engine::Vec3>(&v))
        return std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
    return true;
}

// Commands that take no time to run: stepping frames or driving is left out.
const std::set<std::string, std::less<>> kQuick = {"echo", "get",  "set",       "expect", "describe", "find",
                                                   "call", "load", "timescale", "time",   "scenes",   "bus"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::World world(1);
    static std::ostringstream out;
    static sim::Console console(world, out);
    out.str("");

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int lines = 0; lines < 64; ++lines) {
        const auto read = sim::Console::ReadLine(in, line, true);
        if (read == sim::Console::LineRead::End) break;
        Require(line.size() <= sim::Console::kMaxLine, "a line beyond the cap");
        if (read == sim::Console::LineRead::TooLong) continue;
        const auto words = sim::SplitWords(line);
        std::size_t letters = 0;
        for (const std::string& w : words) {
            Require(!w.empty(), "an empty word");
            letters += w.size();
            const engine::Value v = sim::ParseValue(w);
            Require(Finite(v), "a non-finite value");
            bool b;
            int i;
            float f;
            std::string s;
            engine::Vec3 p;
            if (engine::Convert(v, f)) Require(std::isfinite(f), "a non-finite float");
            if (engine::Convert(v, p)) Require(Finite(engine::Value(p)), "a non-finite vector");
            (void)engine::Convert(v, b);
            (void)engine::Convert(v, i);
            (void)engine::Convert(v, s);
        }
        Require(letters <= line.size(), "words longer than their line");
        if (words.empty() || !kQuick.contains(words.front())) continue;
        std::string error;
        if (!console.Execute(line, error))
            Require(error.size() <= sim::Console::kMaxMessage + 16, "an uncut message");
    }
    return 0;
}
