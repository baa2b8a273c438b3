/*
 * Runs a small scene in which a shuttle goes back and forth and a clock logs departures at a fixed
 * interval. The shuttle's frame update only integrates position, while its coroutine watches that
 * position and steers by changing speed and direction_.
 */
#include "content/demo/demo_scene.h"

#include "content/scenes.h"

namespace content {

void DemoShuttle::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("speed", &DemoShuttle::speed);
    e.Field("legs", &DemoShuttle::legs, false);
    e.Field("position", &DemoShuttle::position, false);
    e.Op("Reverse", &DemoShuttle::Reverse);
}

void DemoShuttle::Start() {
    StartCoroutine(Shuttle());
}

void DemoShuttle::Update() {
    position += direction_ * speed * world().deltaTime();
    const engine::Vec3 at = go().localPosition;
    go().localPosition = engine::Vec3(at.x, at.y, position);
}

void DemoShuttle::Reverse() {
    direction_ = -direction_;
}

// The wait tests direction as well as position: after turning at, say, 100.2 m the shuttle is
// still past the end, but now heads back, so the wait does not fire again.
engine::Routine DemoShuttle::Shuttle() {
    for (;;) {
        // Drive until an end of the 100 m road, dwell two seconds, turn round.
        co_await engine::WaitUntil(
            [this] { return (direction_ > 0 && position >= 100) || (direction_ < 0 && position <= 0); });
        const float dwellSpeed = speed;
        // Zero speed keeps Update from carrying the shuttle further during the dwell.
        speed = 0;
        co_await engine::WaitForSeconds(2);
        speed = dwellSpeed;
        Reverse();
        ++legs;
    }
}

void DemoClock::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("departures", &DemoClock::departures, false);
    e.Op("Depart", &DemoClock::Depart);
}

void DemoClock::Start() {
    InvokeRepeating("Depart", 10, 10);
}

void DemoClock::Depart() {
    ++departures;
    engine::log::Info("departure {} at {:.1f} s", departures, world().time());
}

void BuildDemoScene(engine::World& world, engine::Scene&) {
    auto* road = world.CreateObject("Road");
    auto* shuttle = world.CreateObject("Shuttle", road);
    shuttle->AddComponent<DemoShuttle>();
    auto* clock = world.CreateObject("Clock");
    clock->AddComponent<DemoClock>();
}

// At 5 m/s the first leg takes 20 s and the dwell 2 s, so after 30 s legs is 1 and position about
// 60. Reverse then sends it forward again, to about 85 five seconds later.
std::string DemoScript() {
    return R"(# The built-in demo: a shuttle drives a 100 m road back and forth; a clock counts departures.
scenes
load Demo
advance 30
get DemoShuttle.legs
get DemoShuttle.position
get DemoClock.departures
find Shuttle
call DemoShuttle.Reverse
advance 5
get DemoShuttle.position
log 5
)";
}

}  // namespace content
