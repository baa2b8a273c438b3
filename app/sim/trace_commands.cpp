// The trace of the game's events for the console:
//   trace [on|off] [pattern]   every static event, scene event and message raised from then on, one
//                              line each with the game time and its arguments (pattern: a part of
//                              the name, or a glob)
//   expect trace has|lacks <pattern>   whether a line since `trace on` matches (text or glob)
#include <fmt/format.h>

#include <ostream>

#include "app/sim/console.h"
#include "app/sim/object_paths.h"
#include "platform/engine/trace.h"

namespace sim {

namespace {

using Args = std::vector<std::string>;

// Floats and vector components are cut to three decimals so that lines stay short and comparable;
// strings get quotes and objects print as their path. Value types not tested here fall through to
// the engine's own text form.
std::string ShowArgument(const engine::Value& v) {
    if (auto* f = std::get_if<float>(&v)) return fmt::format("{:.3f}", *f);
    if (auto* p = std::get_if<engine::Vec3>(&v))
        return fmt::format("({:.3f}, {:.3f}, {:.3f})", p->x, p->y, p->z);
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    // PathOf takes a reference, so a null object pointer is caught before it is dereferenced.
    if (auto* o = std::get_if<engine::GameObject*>(&v)) return *o ? PathOf(**o) : "null";
    return engine::ToString(v);
}

// Receives each record from the engine's trace hook. The user pointer must be the Context that
// SetTrace passed to Install.
void Sink(void* user, const engine::trace::Record& r) {
    Context& ctx = *static_cast<Context*>(user);
    const std::string name(r.name);
    // The filter sees the bare name and runs before any formatting, whereas TraceHas matches
    // against the whole finished line.
    if (!PatternMatches(name, ctx.trace.pattern)) return;
    using engine::trace::Kind;
    // At 1.5 s a static event Foo with one float argument 2 gives "trace 1.500 event Foo 2.000".
    std::string line = fmt::format("trace {:.3f} {} {}", ctx.world.time(),
                                   r.kind == Kind::StaticEvent  ? "event"
                                   : r.kind == Kind::SceneEvent ? "scene"
                                                                : "message",
                                   name);
    for (std::size_t i = 0; i < r.argCount; ++i)
        if (!std::holds_alternative<std::monostate>(r.args[i])) line += " " + ShowArgument(r.args[i]);
    if (r.target) line += " to " + PathOf(*r.target);
    ctx.out << line << "\n";
    // Dropping the oldest line first keeps the history within kMaxLines. The console output has
    // already been written and loses nothing.
    if (ctx.trace.lines.size() >= TraceState::kMaxLines) ctx.trace.lines.pop_front();
    ctx.trace.lines.push_back(std::move(line));
}

const bool registered = [] {
    RegisterCommand("trace", "trace [on|off] [pattern]",
                    "prints every event and message raised from now on, with the game time and its arguments",
                    [](Context& ctx, const Args& a, std::string& error) {
                        // Accepts no argument, "on", "off" and "on" with a pattern; "off" with a
                        // pattern is refused.
                        if (a.size() > 2 || (!a.empty() && a[0] != "on" && a[0] != "off") ||
                            (a.size() == 2 && a[0] == "off")) {
                            error = "usage: trace [on [pattern] | off]";
                            return false;
                        }
                        // Without arguments the state is left alone and only reported. A bare "on"
                        // replaces an earlier pattern with the empty one.
                        if (!a.empty())
                            SetTrace(ctx, a[0] == "on", a.size() == 2 ? std::string(Unquoted(a[1])) : "");
                        if (ctx.trace.on)
                            ctx.out << "trace on"
                                    << (ctx.trace.pattern.empty() ? "" : " " + ctx.trace.pattern) << "\n";
                        else
                            ctx.out << "trace off\n";
                        return true;
                    });
    return true;
}();

}  // namespace

// Turning the trace on starts a new history; turning it off keeps the lines, so they can still be
// checked afterwards.
void SetTrace(Context& ctx, bool on, std::string pattern) {
    if (on) {
        ctx.trace.on = true;
        ctx.trace.pattern = std::move(pattern);
        ctx.trace.lines.clear();
        // The hook holds a raw pointer to ctx, which therefore has to outlive the installation.
        engine::trace::Install(&Sink, &ctx);
        return;
    }
    ctx.trace.on = false;
    // Another context may have installed its sink since, and that one must stay in place.
    if (engine::trace::gInstalled.user == &ctx) engine::trace::Install(nullptr, nullptr);
}

// Searches the stored lines, so time, kind, arguments and target can match as well as the name.
bool TraceHas(const Context& ctx, const std::string& pattern) {
    for (const std::string& line : ctx.trace.lines)
        if (PatternMatches(line, pattern)) return true;
    return false;
}

}  // namespace sim
