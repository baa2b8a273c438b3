// The built-in console commands.
#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "app/sim/bus_values.h"
#include "app/sim/console.h"
#include "app/sim/object_paths.h"

namespace sim {

namespace {

using Args = std::vector<std::string>;

// "Class.member" or "Object:Class.member" -> component and member name.
engine::Component* Resolve(Context& ctx, const std::string& target, std::string& member, std::string& error) {
    // Works on views into `target`, which outlives them, and copies only the member name out. On
    // failure the result is null and `error` is set, though `member` may already be written.
    std::string_view t = target;
    // A quoted target names objects whose names hold spaces: "crossing X_1:TrainGate.SetTrain".
    t = Unquoted(t);
    std::string_view objectName;
    // The first colon ends the object name before any dot is looked at, so object names may hold
    // dots: "Gate.001:TrainGate.SetTrain" gives the object "Gate.001". A name with a colon of its
    // own would be cut short.
    if (auto colon = t.find(':'); colon != std::string_view::npos) {
        objectName = t.substr(0, colon);
        t.remove_prefix(colon + 1);
    }
    // The last dot splits, so "A.B.speed" means class "A.B" and member "speed". A dot at either
    // end would leave the class or the member empty and is refused.
    const auto dot = t.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == t.size()) {
        error = "expected Class.Member, got '" + target + "'";
        return nullptr;
    }
    const std::string_view cls = t.substr(0, dot);
    member = std::string(t.substr(dot + 1));
    engine::Component* c = nullptr;
    // An object narrows the search to its own components. Without one, or with nothing before the
    // colon, the world is asked for the class.
    if (!objectName.empty()) {
        engine::GameObject* o = FindObject(ctx.world, objectName);
        if (!o) {
            error = fmt::format("no object named '{}'", objectName);
            return nullptr;
        }
        c = o->GetComponentByName(cls);
    } else {
        c = ctx.world.FindComponentByClass(cls);
    }
    // Both searches end here, so this also reports an object that exists but lacks the component.
    if (!c) error = fmt::format("no live component of class '{}'", cls);
    return c;
}

// "Class.field" -> component and its registered field.
const engine::FieldEntry* ResolveField(Context& ctx, const std::string& target, engine::Component*& c,
                                       std::string& error) {
    // The returned pointer leads into the table behind c->Info(), so the caller does not own it. c
    // is set once the component is found, even if the field then is not; callers go by the
    // returned pointer.
    std::string f;
    c = Resolve(ctx, target, f, error);
    if (!c) return nullptr;
    auto it = c->Info().fields.find(f);
    if (it == c->Info().fields.end()) {
        error = fmt::format("{} has no field '{}'", c->typeName(), f);
        return nullptr;
    }
    return &it->second;
}

// Supplies the type words for ParamList. Arg::None leaves the switch and shares the final return
// with any value outside the enum.
const char* ParamName(engine::OpEntry::Arg arg) {
    using Arg = engine::OpEntry::Arg;
    switch (arg) {
        case Arg::Bool:
            return "bool";
        case Arg::Int:
            return "int";
        case Arg::Float:
            return "float";
        case Arg::String:
            return "string";
        case Arg::Vec3:
            return "vector";
        case Arg::Object:
            return "object";
        case Arg::Prefab:
            return "prefab";
        case Arg::None:
            break;
    }
    return "none";
}

// Keeps the declared order, so an Int and a String parameter give "int, string". No parameters
// give an empty string.
std::string ParamList(const engine::OpEntry& e) {
    std::string s;
    for (std::size_t i = 0; i < e.params.size(); ++i)
        s += (i ? ", " : "") + std::string(ParamName(e.params[i]));
    return s;
}

// Counts the words after the command name, with both bounds inclusive. `error` is left alone on
// success.
bool NeedArgs(const Args& a, std::size_t lo, std::size_t hi, const char* usage, std::string& error) {
    if (a.size() < lo || a.size() > hi) {
        error = std::string("usage: ") + usage;
        return false;
    }
    return true;
}

// Rounds floats and vectors to three decimals for display only; Compare and Near work on the full
// value. The quotes around strings tell the text "42" from the number 42.
std::string Show(const engine::Value& v) {
    if (auto* f = std::get_if<float>(&v)) return fmt::format("{:.3f}", *f);
    if (auto* p = std::get_if<engine::Vec3>(&v))
        return fmt::format("({:.3f}, {:.3f}, {:.3f})", p->x, p->y, p->z);
    if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
    return engine::ToString(v);
}

void PrintTime(Context& ctx) {
    ctx.out << fmt::format("time = {:.3f} frame = {}\n", ctx.world.time(), ctx.world.frameCount());
}

// The return value says whether the comparison could be made, `ok` how it came out. An unknown
// operator gives false, and so does an ordering such as < unless both sides are numbers.
bool Compare(const engine::Value& have, const std::string& op, const engine::Value& want, bool& ok) {
    float a = 0, b = 0;
    // Strings are kept out of the numeric path whatever Convert makes of them, so a quoted "5" is
    // compared as text.
    const bool numeric = engine::Convert(have, a) && !std::holds_alternative<std::string>(have) &&
                         engine::Convert(want, b) && !std::holds_alternative<std::string>(want);
    if (numeric) {
        // The margin grows with the size of the wanted value: 0.0001 up to 1, but 0.2 for 2000, so
        // 1999.9 == 2000 holds. The strict < and > ignore it, so 9.9995 against 10 is both < and
        // ==.
        const float eps = 1e-4f * std::max(1.0f, std::fabs(b));
        if (op == "==")
            ok = std::fabs(a - b) <= eps;
        else if (op == "!=")
            ok = std::fabs(a - b) > eps;
        else if (op == "<")
            ok = a < b;
        else if (op == "<=")
            ok = a <= b + eps;
        else if (op == ">")
            ok = a > b;
        else if (op == ">=")
            ok = a >= b - eps;
        else
            return false;
        return true;
    }
    // Values that are not both numbers are compared by their text form, and for equality only.
    std::string x, y;
    engine::Convert(have, x);
    engine::Convert(want, y);
    if (op == "==")
        ok = x == y;
    else if (op == "!=")
        ok = x != y;
    else
        return false;
    return true;
}

// Within `tolerance`: numbers by their difference, vectors by their distance.
bool Near(const engine::Value& have, const engine::Value& want, float tolerance, bool& ok) {
    // Returns false when the pair cannot be measured: a vector against something else, text on
    // either side, or a value that does not convert to a number. The outcome itself goes to `ok`.
    const auto* hv = std::get_if<engine::Vec3>(&have);
    const auto* wv = std::get_if<engine::Vec3>(&want);
    if (hv && wv) {
        // This is the straight-line distance, not a check per axis: (3, 4, 0) lies 5 from the
        // origin and needs a tolerance of at least 5.
        ok = glm::length(*hv - *wv) <= tolerance;
        return true;
    }
    float x = 0, y = 0;
    if (hv || wv || std::holds_alternative<std::string>(have) || std::holds_alternative<std::string>(want) ||
        !engine::Convert(have, x) || !engine::Convert(want, y))
        return false;
    // The tolerance is absolute and inclusive; it does not scale with the value as the margin in
    // Compare does.
    ok = std::fabs(x - y) <= tolerance;
    return true;
}

// The words after the operation as its arguments: objects by path or name, prefabs by name, the
// rest as values. Empty `error` when every word fits a parameter.
std::vector<engine::Value> OperationArguments(Context& ctx, const engine::OpEntry& e, const Args& a,
                                              std::string& error) {
    using Arg = engine::OpEntry::Arg;
    // a[0] is the operation's own name, so `a` must not be empty; the call command checks that
    // first.
    const std::size_t given = a.size() - 1;
    // The count must match exactly, with no defaults for words left out: one Int parameter and two
    // words give "takes 1 argument (int), not 2".
    if (given != e.params.size()) {
        error = fmt::format("takes {} argument{} ({}), not {}", e.params.size(),
                            e.params.size() == 1 ? "" : "s", ParamList(e), given);
        return {};
    }
    std::vector<engine::Value> values;
    for (std::size_t i = 0; i < given; ++i) {
        const std::string& word = a[i + 1];
        // An object goes to the operation as a pointer, looked up anew for each call rather than
        // kept between lines.
        if (e.params[i] == Arg::Object) {
            const std::string name(Unquoted(word));
            engine::GameObject* obj = FindObject(ctx.world, name);
            if (!obj) {
                error = "no object named '" + name + "'";
                return {};
            }
            values.emplace_back(obj);
        } else if (e.params[i] == Arg::Prefab) {
            const std::string name(Unquoted(word));
            // Only the prefab's existence is checked here; the operation receives its name.
            if (!ctx.world.FindPrefab(name)) {
                error = "no prefab named '" + name + "' (see 'prefabs')";
                return {};
            }
            values.emplace_back(name);
        } else {
            // The form of the word picks the type, not the parameter, so digits need quotes to
            // arrive as a string. Whether the value suits the parameter is left to callWith.
            values.push_back(ParseValue(word));
        }
    }
    return values;
}

// What an expect line checks: a registered field, an object's active state ("Path:active"), or one of
// the values the `bus` command prints ("bus.speed").
bool ExpectedValue(Context& ctx, const std::string& target, engine::Value& out, std::string& error) {
    // Has to come before the field lookup, which would read "bus.speed" as the field speed of a
    // class "bus". The 4 skips the prefix "bus.".
    if (target.starts_with("bus.")) return BusValue(target.substr(4), out, error);
    // The suffix has 7 characters, so "Gate:active" with its 11 leaves "Gate". Resolve could not
    // take this form, as no dot follows the colon.
    if (target.ends_with(":active")) {
        const std::string name = target.substr(0, target.size() - 7);
        engine::GameObject* obj = FindObject(ctx.world, name);
        if (!obj) {
            error = "no object named '" + name + "'";
            return false;
        }
        out = obj->activeInHierarchy();
        return true;
    }
    engine::Component* c = nullptr;
    const engine::FieldEntry* field = ResolveField(ctx, target, c, error);
    if (!field) return false;
    out = field->get(*c);
    return true;
}

// Runs during static initialisation and fills the table that Console::Dispatch searches; the bool
// exists only to trigger that. The handlers capture nothing and reach the world, the output and
// the trace through ctx. One that fails returns false with `error` set.
const bool registered = [] {
    RegisterCommand("scenes", "scenes", "lists the build list with indices",
                    [](Context& ctx, const Args&, std::string&) {
                        for (int i = 0; i < ctx.world.SceneCount(); ++i)
                            ctx.out << i << " " << ctx.world.SceneNameAt(i) << "\n";
                        return true;
                    });
    RegisterCommand("load", "load <scene>", "replaces the open scenes by a scene of the build list",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (!NeedArgs(a, 1, 1, "load <scene>", error)) return false;
                        // Checked before loading, so a mistyped name leaves the open scenes as
                        // they are.
                        if (ctx.world.SceneIndex(a[0]) < 0) {
                            error = "unknown scene '" + a[0] + "' (see 'scenes')";
                            return false;
                        }
                        ctx.world.LoadSceneNow(a[0]);
                        ctx.out << "loaded " << a[0] << "\n";
                        return true;
                    });
    RegisterCommand("step", "step [frames]", "runs frames (default 1)",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (!NeedArgs(a, 0, 1, "step [frames]", error)) return false;
                        int n = 1;
                        // n keeps its 1 when no count is given. 0 is accepted: no frame runs, and
                        // the time is still printed.
                        if (!a.empty() && (!engine::Convert(ParseValue(a[0]), n) || n < 0)) {
                            error = "frames must be a whole number >= 0";
                            return false;
                        }
                        // Each frame gets the same ctx.frameDt, however long it takes to compute.
                        // The Console constructor sets it to 1/60, and at that value 60 frames
                        // cover one second.
                        for (int i = 0; i < n; ++i) ctx.world.Step(ctx.frameDt);
                        PrintTime(ctx);
                        return true;
                    });
    RegisterCommand("advance", "advance <seconds>", "runs frames for this many seconds of real time",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (!NeedArgs(a, 1, 1, "advance <seconds>", error)) return false;
                        float s = 0;
                        // 36000 seconds are ten hours, or 2160000 frames of 1/60 s, which limits
                        // the work one line can ask for.
                        if (!engine::Convert(ParseValue(a[0]), s) || s < 0 || s > 36000) {
                            error = "seconds must be a number from 0 to 36000";
                            return false;
                        }
                        ctx.world.Advance(s, ctx.frameDt);
                        PrintTime(ctx);
                        return true;
                    });
    RegisterCommand("call", "call [Object:]Class.Operation [arguments...]", "calls a registered operation",
                    [](Context& ctx, const Args& a, std::string& error) {
                        // NeedArgs does not fit here, because the right count depends on the
                        // operation; OperationArguments checks it once the operation is known.
                        if (a.empty()) {
                            error = "usage: call [Object:]Class.Operation [arguments...]";
                            return false;
                        }
                        std::string op;
                        engine::Component* c = Resolve(ctx, a[0], op, error);
                        if (!c) return false;
                        const engine::OpEntry* e = c->Info().FindOp(op);
                        if (!e) {
                            error = fmt::format("{} has no operation '{}'", c->typeName(), op);
                            return false;
                        }
                        const std::vector<engine::Value> args = OperationArguments(ctx, *e, a, error);
                        // `error` is the signal because an empty vector is also the correct result
                        // for an operation without parameters. This relies on `error` being empty
                        // when the command starts, which Run ensures with a new string for each
                        // line.
                        if (!error.empty()) {
                            // OperationArguments reports only what is wrong with the words, so the
                            // class and operation are put in front here.
                            error = fmt::format("{}.{}: {}", c->typeName(), op, error);
                            return false;
                        }
                        // callWith has the last word on the arguments, and false means it refused
                        // them. The words are joined again only for the message.
                        if (!e->callWith(*c, args)) {
                            std::string words;
                            for (std::size_t i = 1; i < a.size(); ++i) words += (i > 1 ? " " : "") + a[i];
                            error = fmt::format("{}.{} cannot take '{}'", c->typeName(), op, words);
                            return false;
                        }
                        ctx.out << "ok\n";
                        return true;
                    });
    RegisterCommand("get", "get [Object:]Class.field", "prints a registered field",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (!NeedArgs(a, 1, 1, "get [Object:]Class.field", error)) return false;
                        engine::Component* c = nullptr;
                        const engine::FieldEntry* field = ResolveField(ctx, a[0], c, error);
                        if (!field) return false;
                        ctx.out << a[0] << " = " << Show(field->get(*c)) << "\n";
                        return true;
                    });
    RegisterCommand("set", "set [Object:]Class.field <value>", "changes a registered field",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (!NeedArgs(a, 2, 2, "set [Object:]Class.field <value>", error)) return false;
                        engine::Component* c = nullptr;
                        const engine::FieldEntry* field = ResolveField(ctx, a[0], c, error);
                        if (!field) return false;
                        // A field without a setter is read-only. This has to be tested before the
                        // call below, which needs one.
                        if (!field->set) {
                            error = fmt::format("{} is read-only", a[0]);
                            return false;
                        }
                        // ParseValue chooses a type from the text alone; the setter decides
                        // whether the field can take it.
                        if (!field->set(*c, ParseValue(a[1]))) {
                            error = fmt::format("{} cannot take '{}'", a[0], a[1]);
                            return false;
                        }
                        ctx.out << "ok\n";
                        return true;
                    });
    RegisterCommand(
        "expect",
        "expect <[Object:]Class.field|Object:active|bus.value> <op> <value> [tolerance] | expect trace "
        "has|lacks <pattern>",
        "fails unless it compares so (==, !=, <, <=, >, >=, ~= within the tolerance, default 0.01)",
        [](Context& ctx, const Args& a, std::string& error) {
            // These bounds cover both forms. A fourth word can only be a tolerance, and is turned
            // away later for the trace form and for operators other than ~=.
            if (!NeedArgs(a, 3, 4, "expect <target> <op> <value> [tolerance]", error)) return false;
            if (a[0] == "trace") {
                if (a.size() != 3 || (a[1] != "has" && a[1] != "lacks")) {
                    error = "usage: expect trace has|lacks <pattern>";
                    return false;
                }
                // With the trace off, "lacks" could pass without anything having been watched.
                if (!ctx.trace.on) {
                    error = "the trace is off (trace on [pattern])";
                    return false;
                }
                const std::string pattern(Unquoted(a[2]));
                // One test serves both words: "has" wants a match and "lacks" wants none, so a
                // difference between the two sides is the failure.
                if (TraceHas(ctx, pattern) != (a[1] == "has")) {
                    error = fmt::format("expected the trace to {} a line matching '{}'",
                                        a[1] == "has" ? "have" : "lack", pattern);
                    return false;
                }
                ctx.out << "passed\n";
                return true;
            }
            engine::Value have;
            if (!ExpectedValue(ctx, a[0], have, error)) return false;
            bool ok = false;
            if (a[1] == "~=") {
                float tolerance = 0.01f;
                // Without a fourth word the 0.01 stands. A negative tolerance is refused because
                // no distance could ever be within it.
                if (a.size() == 4 && (!engine::Convert(ParseValue(a[3]), tolerance) || tolerance < 0)) {
                    error = "the tolerance must be a number >= 0";
                    return false;
                }
                if (!Near(have, ParseValue(a[2]), tolerance, ok)) {
                    error = fmt::format("~= compares numbers or vectors, not {}", Show(have));
                    return false;
                }
            } else if (a.size() == 4) {
                // Compare brings its own margin, so a tolerance given here is refused rather than
                // silently ignored.
                error = "only ~= takes a tolerance";
                return false;
            } else if (!Compare(have, a[1], ParseValue(a[2]), ok)) {
                error = "unknown comparison '" + a[1] + "'";
                return false;
            }
            // An expectation that does not hold is an error like any other: Run counts it, and
            // stops there if told to stop on errors.
            if (!ok) {
                error = fmt::format("expected {} {} {}, but it is {}", a[0], a[1], a[2], Show(have));
                return false;
            }
            ctx.out << "passed\n";
            return true;
        });
    RegisterCommand("describe", "describe <Class>", "lists a live component's operations and fields",
                    [](Context& ctx, const Args& a, std::string& error) {
                        if (!NeedArgs(a, 1, 1, "describe <Class>", error)) return false;
                        // The word goes to the world as it stands; the "Object:" prefix that get
                        // and call accept is not split off here.
                        engine::Component* c = ctx.world.FindComponentByClass(a[0]);
                        if (!c) {
                            error = "no live component of class '" + a[0] + "'";
                            return false;
                        }
                        for (auto& [n, op] : c->Info().ops)
                            ctx.out << "op " << n << "(" << ParamList(op) << ")"
                                    << (op.message ? " (message)" : "") << "\n";
                        // Each field is read through its getter at this moment, so the list shows
                        // current values.
                        for (auto& [n, f] : c->Info().fields)
                            ctx.out << "field " << n << " = " << Show(f.get(*c)) << "\n";
                        for (auto& [n, r] : c->Info().routines) ctx.out << "routine " << n << "\n";
                        return true;
                    });
    RegisterCommand(
        "find", "find <object or path>", "prints an object's state (path, pose, components)",
        [](Context& ctx, const Args& a, std::string& error) {
            if (!NeedArgs(a, 1, 1, "find <object>", error)) return false;
            engine::GameObject* o = FindObject(ctx.world, a[0]);
            if (!o) {
                error = "no object named '" + a[0] + "'";
                return false;
            }
            const auto p = o->position();
            const auto e = o->eulerAngles();
            ctx.out << fmt::format(
                "{} tag={} layer={} position=({:.3f}, {:.3f}, {:.3f}) rotation=({:.1f}, {:.1f}, {:.1f}){}\n",
                PathOf(*o), o->tag, o->layer, p.x, p.y, p.z, e.x, e.y, e.z,
                o->activeInHierarchy() ? "" : " (inactive)");
            // Disabled components are listed too, with a mark.
            for (auto& c : o->components())
                ctx.out << "  " << c->typeName() << (c->enabled() ? "" : " (disabled)") << "\n";
            return true;
        });
    RegisterCommand("timescale", "timescale [scale]", "prints the global time scale in force, or sets it",
                    [](Context& ctx, const Args& a, std::string& error) {
                        float s = 0;
                        if (!NeedArgs(a, 0, 1, "timescale [scale]", error)) return false;
                        if (a.empty()) {
                            ctx.out << fmt::format("timescale = {:.3f}\n", ctx.world.timeScale());
                            return true;
                        }
                        // NaN would slip past both comparisons, since each is false for it;
                        // Dispatch has already refused such words.
                        if (!engine::Convert(ParseValue(a[0]), s) || s < 0 || s > 100) {
                            error = "scale must be a number from 0 to 100";
                            return false;
                        }
                        ctx.world.SetTimeScale(s);
                        // Reads the scale back from the world instead of printing s, so the line
                        // shows what is really in force.
                        ctx.out << fmt::format("timescale = {:.3f}\n", ctx.world.timeScale());
                        return true;
                    });
    RegisterCommand("time", "time", "prints the game time and frame",
                    [](Context& ctx, const Args&, std::string&) {
                        PrintTime(ctx);
                        return true;
                    });
    RegisterCommand("log", "log [lines]", "prints the end of the diagnostic log",
                    [](Context& ctx, const Args& a, std::string& error) {
                        int n = 20;
                        if (!NeedArgs(a, 0, 1, "log [lines]", error)) return false;
                        if (!a.empty() && (!engine::Convert(ParseValue(a[0]), n) || n < 0)) {
                            error = "lines must be a whole number >= 0";
                            return false;
                        }
                        // The check above keeps n from being negative, which this cast would turn
                        // into a huge count.
                        for (auto& l : engine::log::Tail(static_cast<std::size_t>(n)))
                            ctx.out << "| " << l << "\n";
                        return true;
                    });
    RegisterCommand("echo", "echo <text>", "prints its text", [](Context& ctx, const Args& a, std::string&) {
        // Joining with single spaces shrinks runs of blanks between words, while quoted text keeps
        // its blanks and its quotes.
        for (std::size_t i = 0; i < a.size(); ++i) ctx.out << (i ? " " : "") << a[i];
        ctx.out << "\n";
        return true;
    });
    return true;
}();

}  // namespace

}  // namespace sim
