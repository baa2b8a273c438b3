// Console commands for the desktop publisher layer: watch or skip the rewarded video the game asked
// for, list the recorded calls, send any answer.
#include <fmt/format.h>

#include <ostream>

#include "app/sim/console.h"
#include "platform/desktop/publisher.h"

namespace sim {
namespace {

using Args = std::vector<std::string>;
using desktop::ScriptedPublisher;
using desktop::SimulatedPublisher;

// Null when the world has no bridge service or the bridge has no activity. Callers pass the result
// straight to dynamic_cast, which gives null for null, so they need no check of their own.
android::Activity* Layer(Context& ctx) {
    android::Bridge* bridge = ctx.world.service<android::Bridge>();
    return bridge ? bridge->activity() : nullptr;
}

void PrintState(Context& ctx) {
    android::Activity* layer = Layer(ctx);
    // The kind of layer is found by its type at run time. No layer at all, or one of neither type,
    // ends in the last branch and prints as off.
    if (auto* script = dynamic_cast<ScriptedPublisher*>(layer)) {
        ctx.out << fmt::format("publisher script: {} rewarded video(s) pending, {} call(s)\n",
                               script->pendingRewardedVideos(), script->calls().size());
    } else if (auto* simulated = dynamic_cast<SimulatedPublisher*>(layer)) {
        // Only the video and the card have a countdown to print; a page stays until it is closed.
        switch (simulated->showing()) {
            case SimulatedPublisher::Showing::Nothing:
                ctx.out << "publisher simulate: nothing showing\n";
                break;
            case SimulatedPublisher::Showing::RewardedVideo:
                ctx.out << fmt::format("publisher simulate: rewarded video, {:.1f} s left\n",
                                       simulated->secondsLeft());
                break;
            case SimulatedPublisher::Showing::Card:
                ctx.out << fmt::format("publisher simulate: card, {:.1f} s left\n", simulated->secondsLeft());
                break;
            case SimulatedPublisher::Showing::Page:
                ctx.out << "publisher simulate: page, until closed\n";
                break;
        }
    } else {
        ctx.out << "publisher off\n";
    }
}

// Both layers can do this, each through its own call. `done` stays false when the layer is neither
// of them, so that case gives the same error as having no video to finish.
bool Watch(Context& ctx, std::string& error) {
    android::Activity* layer = Layer(ctx);
    bool done = false;
    if (auto* script = dynamic_cast<ScriptedPublisher*>(layer))
        done = script->WatchRewardedVideo();
    else if (auto* simulated = dynamic_cast<SimulatedPublisher*>(layer))
        done = simulated->FinishRewardedVideo();
    if (!done) {
        error = "no rewarded video is waiting";
        return false;
    }
    // Printed only after the layer accepted the request; a script that waits for the game's
    // reaction has to let a frame run first.
    ctx.out << "watched: RVCallBack to ADSS arrives with the next frame\n";
    return true;
}

// Works like Watch, but the simulated layer is simply told to close, with no video named, and the
// error speaks of an ad in general.
bool Skip(Context& ctx, std::string& error) {
    android::Activity* layer = Layer(ctx);
    bool done = false;
    if (auto* script = dynamic_cast<ScriptedPublisher*>(layer))
        done = script->SkipRewardedVideo();
    else if (auto* simulated = dynamic_cast<SimulatedPublisher*>(layer))
        done = simulated->Close();
    if (!done) {
        error = "no ad is waiting";
        return false;
    }
    ctx.out << "skipped: no answer\n";
    return true;
}

// Sets `error` itself when it returns null, so callers only have to return false. The recorded
// calls and free answers go through here because only the scripted layer is used for them.
ScriptedPublisher* Scripted(Context& ctx, std::string& error) {
    auto* script = dynamic_cast<ScriptedPublisher*>(Layer(ctx));
    if (!script) error = "the publisher layer is not the scriptable one (--publisher script)";
    return script;
}

const bool registered = RegisterCommand(
    "ad", "ad [watch | skip | calls | answer <object> <message> <value>]",
    "the publisher layer: its state; watch or skip the rewarded video asked for; the recorded calls; "
    "send an answer",
    [](Context& ctx, const Args& a, std::string& error) {
        // The bare command shows the state; handling it first also makes a[0] valid in the tests
        // below.
        if (a.empty()) {
            PrintState(ctx);
            return true;
        }
        // The number of words is part of each match, so `ad watch now` is not taken as `ad watch`
        // but falls through to the usage error.
        if (a[0] == "watch" && a.size() == 1) return Watch(ctx, error);
        if (a[0] == "skip" && a.size() == 1) return Skip(ctx, error);
        if (a[0] == "calls" && a.size() == 1) {
            ScriptedPublisher* script = Scripted(ctx, error);
            if (!script) return false;
            // One line per call, the method followed by each argument in quotes, such as `name "x"
            // "y"`; the quotes make empty arguments and spaces visible. With no calls recorded it
            // prints nothing and still succeeds.
            for (const desktop::ActivityCall& call : script->calls()) {
                ctx.out << call.method;
                for (const std::string& arg : call.args) ctx.out << " \"" << arg << "\"";
                ctx.out << "\n";
            }
            return true;
        }
        // Four words: `answer` itself, the object, the message and the value. The quotes are taken
        // off each of the three, so any of them may contain spaces.
        if (a[0] == "answer" && a.size() == 4) {
            ScriptedPublisher* script = Scripted(ctx, error);
            if (!script) return false;
            script->Answer(std::string(Unquoted(a[1])), std::string(Unquoted(a[2])),
                           std::string(Unquoted(a[3])));
            ctx.out << "answer queued\n";
            return true;
        }
        error = "usage: ad [watch | skip | calls | answer <object> <message> <value>]";
        return false;
    });

}  // namespace
}  // namespace sim
