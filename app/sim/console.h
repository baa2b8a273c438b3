#pragma once
// The headless console: runs commands against a world. Commands come from a script file or stdin,
// one per line; `#` starts a comment. Every command echoes a stable, documented text (see README).

#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace sim {

// What `trace on` shows and keeps (for `expect trace`).
struct TraceState {
    bool on = false;
    std::string pattern;
    std::deque<std::string> lines;  // since `trace on`, the oldest dropped past kMaxLines
    static constexpr std::size_t kMaxLines = 100000;
};

struct Context {
    engine::World& world;
    std::ostream& out;
    float frameDt = 1.0f / 60.0f;
    TraceState trace;
};

// Turns the trace on (with a pattern over the names) or off for this console.
void SetTrace(Context& ctx, bool on, std::string pattern);
// Whether a trace line kept since `trace on` matches the pattern (a part of the line, or a glob).
bool TraceHas(const Context& ctx, const std::string& pattern);

// A command gets its words after the name; it returns false and sets `error` when it cannot run.
using CommandFn = std::function<bool(Context&, const std::vector<std::string>& args, std::string& error)>;

// Adds a console command (from any file of the console, at static initialisation):
//   static const bool reg = sim::RegisterCommand("drive", "drive <seconds>", "...", fn);
bool RegisterCommand(std::string name, std::string usage, std::string help, CommandFn fn);

// Parses a console argument: true/false, whole numbers, decimals, (x, y, z), "quoted text", or text.
engine::Value ParseValue(std::string_view text);

// A word without the quotes that keep its spaces together ("two words" → two words); others as they are.
std::string_view Unquoted(std::string_view word);

// Splits a line into words; "quoted text" stays one word (quotes kept) and (x, y, z) stays one word.
std::vector<std::string> SplitWords(std::string_view line);

class Console {
  public:
    // The longest line a script may hold, and the longest error message printed (a longer one is cut).
    static constexpr std::size_t kMaxLine = 16384;
    static constexpr std::size_t kMaxMessage = 300;

    Console(engine::World& world, std::ostream& out);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    // Runs one line; false with `error` set on failure (nothing is changed then).
    bool Execute(std::string_view line, std::string& error);
    // Runs every line; stops at the first error when `stopOnError`. Returns the number of errors.
    // A line longer than kMaxLine is an error.
    int Run(std::istream& in, std::ostream& err, bool stopOnError);
    Context& context() { return ctx_; }

    enum class LineRead { Line, TooLong, End };
    // Reads up to the next newline, keeping at most kMaxLine characters; after a longer line the rest
    // of it is skipped when `skipRest`, else left unread.
    static LineRead ReadLine(std::istream& in, std::string& line, bool skipRest);

  private:
    bool Dispatch(std::string_view line, std::string& error);

    Context ctx_;
};

}  // namespace sim
