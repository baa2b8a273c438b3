// The frame loop: fixed steps, updates, delayed calls by name and routines.
#include <algorithm>
#include <cmath>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/render_data.h"
#include "platform/engine/world.h"

namespace engine {

namespace {
// Drives the world one frame at a time: World::Step moves the clocks on, then runs starts, fixed
// steps, updates, due delayed calls, routines, late updates, visibility and rendering, and ends
// with destroys and scene work. Components queue delayed calls in invokes_ and routines in
// routines_. Cancelling or stopping only marks an entry, and the pass that runs the list removes
// it afterwards, so the lists can change while they are being walked. Around each resume this
// pointer is set to the world doing it, which is what CurrentRoutineClock returns.
thread_local RoutineClock* gClock = nullptr;

// Restores the previous clock on exit, so when one routine starts another, which StartRoutine
// resumes on the spot, the outer one gets its own clock back.
struct ClockScope {
    RoutineClock* prev;
    explicit ClockScope(RoutineClock* c) : prev(gClock) { gClock = c; }
    ~ClockScope() { gClock = prev; }
};
}  // namespace

RoutineClock* CurrentRoutineClock() {
    return gClock;
}

// --- One frame -----------------------------------------------------------------------------------

void World::Step(float realDt) {
    if (realDt < 0) realDt = 0;
    ++frame_;
    unscaledDeltaTime_ = realDt;
    unscaledTime_ += realDt;
    // Only the scaled clock is capped: with a cap of 0.1 and timeScale_ 0.5, a 0.5 s hitch adds
    // 0.5 to unscaledTime_ but 0.05 to time_.
    deltaTime_ = std::min(realDt, maximumDeltaTime) * timeScale_;
    time_ += deltaTime_;

    RunPendingStarts();
    FixedPhase();
    RunPendingStarts();

    // The count is taken once, so components added during the pass wait. Slots are compacted after
    // the loop, as doing it inside would shift the indices.
    for (std::size_t i = 0, n = frameLists_[0].size(); i < n; ++i)
        if (Component* c = frameLists_[0][i]; c && c->started_) c->Update();
    CompactLive();

    RunInvokes();
    ResumeRoutines(WaitKind::None);
    CompactLive();

    for (std::size_t i = 0, n = frameLists_[1].size(); i < n; ++i)
        if (Component* c = frameLists_[1][i]; c && c->started_) c->LateUpdate();
    CompactLive();

    VisibilityPass();
    CompactLive();
    if (renderHook_) renderHook_(*this);

    ResumeRoutines(WaitKind::EndOfFrame);
    // Deferred destroys and scene changes come last, when no component list is being walked.
    RunDeferredDestroys();
    CompactLive();
    ProcessSceneWork();
    input_.EndFrame();
}

void World::Advance(float seconds, float frameDt) {
    if (frameDt <= 0) frameDt = 1.0f / 60.0f;
    // Whole frames only: Advance(1, 0.3) rounds 3.33 to 3 steps, 0.9 s in all.
    const long frames = std::lround(seconds / frameDt);
    for (long i = 0; i < frames; ++i) Step(frameDt);
}

void World::FixedPhase() {
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    const double dt = fixedDeltaTime_;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small margin
    // keeps rounding error from delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= dt) {
        if (steps++ >= maxFixedStepsPerFrame_) {
            fixedAccumulator_ = 0;  // falling behind: drop the backlog rather than spiral
            break;
        }
        fixedAccumulator_ -= dt;
        fixedTime_ += dt;
        inFixed_ = true;
        for (std::size_t i = 0, n = frameLists_[2].size(); i < n; ++i)
            if (Component* c = frameLists_[2][i]; c && c->started_) c->FixedUpdate();
        CompactLive();
        if (physics_) physics_->Step(fixedDeltaTime_);
        CompactLive();
        ResumeRoutines(WaitKind::FixedUpdate);
        inFixed_ = false;
        RunPendingStarts();
    }
}

// --- Delayed calls -------------------------------------------------------------------------------

void Component::Invoke(std::string_view op, float delay) {
    InvokeRepeating(op, delay, -1);
}

void Component::InvokeRepeating(std::string_view op, float delay, float rate) {
    const OpEntry* e = Info().FindOp(op);
    if (!e) {
        log::Error("Invoke: {} has no operation '{}'", typeName(), op);
        return;
    }
    if (!object_ || pendingDestroy_) return;
    World& w = world();
    // Due times follow time_, so they stretch with timeScale_; a negative delay counts as 0. The
    // sequence number settles ties in request order.
    w.invokes_.push_back(World::InvokeEntry{this, e, std::string(op), w.time_ + std::max(0.0f, delay), rate,
                                            w.invokeSeq_++, false});
}

void Component::CancelInvoke(std::string_view op) {
    // Only marked, since RunInvokes may be in the middle of the list and holds indices into it.
    for (auto& e : world().invokes_)
        if (e.target == this && e.name == op) e.cancelled = true;
}

void Component::CancelInvoke() {
    world().CancelInvokesOf(this);
}

bool Component::IsInvoking(std::string_view op) const {
    // A one-time call is marked cancelled before it runs, so asking from inside it gives false
    // unless it was invoked again.
    for (auto& e : world().invokes_)
        if (e.target == this && !e.cancelled && e.name == op) return true;
    return false;
}

bool Component::IsInvoking() const {
    for (auto& e : world().invokes_)
        if (e.target == this && !e.cancelled) return true;
    return false;
}

void World::CancelInvokesOf(Component* c) {
    for (auto& e : invokes_)
        if (e.target == c) e.cancelled = true;
}

void World::RunInvokes() {
    invokeScratch_.clear();
    for (std::size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].due <= time_ + 1e-9) invokeScratch_.push_back(i);
    // Earliest due first: a call due at 1.02 runs before one due at 1.05 even if requested later.
    std::sort(invokeScratch_.begin(), invokeScratch_.end(), [this](std::size_t a, std::size_t b) {
        const auto& x = invokes_[a];
        const auto& y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    for (std::size_t idx : invokeScratch_) {
        // Re-read each time: an earlier call may have cancelled this one or added entries.
        if (invokes_[idx].cancelled) continue;
        Component* target = invokes_[idx].target;
        const OpEntry* op = invokes_[idx].op;
        if (invokes_[idx].rate < 0) {
            invokes_[idx].cancelled = true;
        } else {
            // Moved on from the due time rather than from time_, so late frames cause no drift. An
            // entry runs at most once per pass, so a rate shorter than the frame falls behind.
            invokes_[idx].due += std::max(invokes_[idx].rate, 1e-4f);
        }
        op->call(*target, Value{});
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// --- Routines ------------------------------------------------------------------------------------

RoutineId Component::StartCoroutine(Routine r) {
    return StartRoutine(std::move(r), {});
}

RoutineId Component::StartCoroutine(std::string_view name) {
    auto it = Info().routines.find(name);
    if (it == Info().routines.end()) {
        log::Error("StartCoroutine: {} has no routine '{}'", typeName(), name);
        return {};
    }
    return StartRoutine(it->second.start(*this), name);
}

RoutineId Component::StartRoutine(Routine r, std::string_view name) {
    if (!r.valid()) return {};
    if (!object_ || pendingDestroy_ || !object_->activeInHierarchy()) {
        log::Error("Coroutine couldn't be started because the game object '{}' is inactive",
                   object_ ? object_->name : std::string("?"));
        return {};
    }
    World& w = world();
    auto e = std::make_unique<World::RoutineEntry>();
    e->id = RoutineId{w.nextRoutineId_++};
    e->owner = this;
    e->name = std::string(name);  // named before it first runs, so that it can stop itself by name
    e->state = std::make_unique<RoutineState>();
    // The entry now owns the coroutine; Kill or Resume destroys it through top, while leaf is
    // where running continues.
    e->top = r.release();
    e->top.promise().root = e->state.get();
    e->state->leaf = e->top;
    World::RoutineEntry* raw = e.get();
    const RoutineId id = raw->id;
    w.routines_.push_back(std::move(e));
    // Runs up to the first wait before returning, so the routine may already be finished when the
    // caller gets its id.
    w.Resume(*raw);
    return id;
}

void Component::StopCoroutine(RoutineId id) {
    for (auto& e : world().routines_)
        if (e && e->id == id && e->owner == this) world().Kill(*e);
}

void Component::StopCoroutine(std::string_view name) {
    for (auto& e : world().routines_)
        if (e && e->owner == this && e->name == name) world().Kill(*e);
}

void Component::StopAllCoroutines() {
    world().StopRoutinesOf(this);
}

void World::Kill(RoutineEntry& e) {
    if (e.killed) return;
    e.killed = true;
    // A running routine cannot be destroyed under itself; Resume does it once control is back.
    if (!e.running && e.top) {
        e.top.destroy();
        e.top = {};
    }
}

void World::StopRoutinesOf(Component* c) {
    for (auto& e : routines_)
        if (e && e->owner == c) Kill(*e);
}

void World::Resume(RoutineEntry& e) {
    if (e.killed || !e.top) return;
    ClockScope clock(this);
    RoutineState& s = *e.state;
    // Cleared so the body can set its next wait; ResumeRoutines skips a routine left at None.
    s.kind = WaitKind::None;
    s.pred = nullptr;
    e.running = true;
    s.leaf.resume();
    e.running = false;
    // An exception ends this routine alone and is logged, rather than breaking off the frame.
    if (s.error) {
        try {
            std::rethrow_exception(s.error);
        } catch (const std::exception& ex) {
            log::Error("routine of {} failed: {}", e.owner->typeName(), ex.what());
        } catch (...) {
            log::Error("routine of {} failed", e.owner->typeName());
        }
        s.done = true;
    }
    if (s.done || e.killed) {
        e.killed = true;
        if (e.top) e.top.destroy();
        e.top = {};
    }
}

void World::ResumeRoutines(WaitKind phase) {
    // Routines started during the pass have already run to their first wait and are not looked at
    // until a later pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (!e || e->killed || !e->top) continue;
        const RoutineState& s = *e->state;
        bool ready = false;
        switch (s.kind) {
            case WaitKind::EndOfFrame:
                ready = phase == WaitKind::EndOfFrame;
                break;
            case WaitKind::FixedUpdate:
                ready = phase == WaitKind::FixedUpdate;
                break;
            case WaitKind::Seconds:
                // Seconds stands still while timeScale_ is 0; RealSeconds below does not.
                ready = phase == WaitKind::None && time_ + 1e-9 >= s.until;
                break;
            case WaitKind::RealSeconds:
                ready = phase == WaitKind::None && unscaledTime_ + 1e-9 >= s.until;
                break;
            case WaitKind::Frame:
                // With s.frame at 10, the wait ends when frame_ is 11, never in the None pass of
                // frame 10.
                ready = phase == WaitKind::None && frame_ > s.frame;
                break;
            case WaitKind::Until:
                ready = phase == WaitKind::None && frame_ > s.frame && s.pred && s.pred();
                break;
            case WaitKind::While:
                ready = phase == WaitKind::None && frame_ > s.frame && s.pred && !s.pred();
                break;
            case WaitKind::None:
                break;
        }
        if (ready) Resume(*e);
    }
    // An entry still running is kept even if killed, because Resume will use it after the body
    // returns.
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& e) { return !e || (e->killed && !e->running); });
}

// Tells renderers' objects when they come into or leave the view of any enabled camera. Only the
// objects with a component that listens are looked at; any other renderer works out whether it is
// visible when asked (Renderer::isVisible), against the same cameras.
void World::VisibilityPass() {
    RefreshRendererIndex();
    cameraScratch_.clear();
    for (Component* c : kindLists_[static_cast<std::size_t>(ComponentKind::Camera)])
        if (c) cameraScratch_.push_back(static_cast<const Camera*>(c)->viewVolume());
    // By index and count: a callback may add a listener, which waits for the next pass.
    for (std::size_t i = 0, n = visibilityObjects_.size(); i < n && i < visibilityObjects_.size(); ++i) {
        GameObject& o = *visibilityObjects_[i];
        const auto& comps = o.components();
        for (std::size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (c->kind_ != ComponentKind::Renderer || c->liveIndex_ < 0) continue;
            auto* r = static_cast<Renderer*>(c);
            Vec3 centre;
            float radius;
            r->WorldSphere(centre, radius);
            const bool visible = SeenInLastPass(centre, radius);
            if (visible == r->visible_) continue;
            // Only a change gets this far. Each renderer keeps its own flag, so an object with two
            // renderers entering the view is told twice.
            r->visible_ = visible;
            for (std::size_t m = 0; m < comps.size(); ++m) {
                if (visible)
                    comps[m]->OnBecameVisible();
                else
                    comps[m]->OnBecameInvisible();
            }
        }
    }
}

// With no camera in the list, nothing counts as visible.
bool World::SeenInLastPass(const Vec3& centre, float radius) const {
    for (const ViewVolume& cam : cameraScratch_)
        if (cam.SphereVisible(centre, radius)) return true;
    return false;
}

}  // namespace engine
