#pragma once
// A world with a sky material and a recording sound backend, and counters of the clock's events.

#include <memory>

#include "platform/audio.h"
#include "testkit/testkit.h"
#include "world/sky_manager.h"
#include "world/weather_manager.h"

namespace worldtest {

struct EventCount {
    static inline int day = 0, night = 0, almost = 0, raining = 0, sunny = 0;
    static void Day() { ++day; }
    static void Night() { ++night; }
    static void Almost() { ++almost; }
    static void Raining() { ++raining; }
    static void Sunny() { ++sunny; }
};

class SkyTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto backend = std::make_unique<audio::RecordingBackend>();
        sound = backend.get();
        audio::Install(std::move(backend));
        world().renderSettings().skybox = std::make_shared<engine::Material>();
        EventCount::day = EventCount::night = EventCount::almost = EventCount::raining = EventCount::sunny =
            0;
        SkyManager::OnDay.Add(&EventCount::Day);
        SkyManager::OnNight.Add(&EventCount::Night);
        SkyManager::OnAlmost.Add(&EventCount::Almost);
        WeatherManager::OnRaining.Add(&EventCount::Raining);
        WeatherManager::OnSunny.Add(&EventCount::Sunny);
    }
    // A clock (or a weather, which is one) on a new object, with its scene data set before it wakes.
    template <class T>
    T* MakeClock(bool cycle) {
        auto* o = world().CreateObject("Sky");
        o->SetActive(false);
        auto* s = o->AddComponent<T>();
        s->dayNightCycle = cycle;
        o->SetActive(true);
        return s;
    }
    float SkyBlend() { return world().renderSettings().skybox->GetFloat("_Blend", -1); }
    bool Heard(std::string_view item) const {
        for (auto& p : sound->played)
            if (p.item == item) return true;
        return false;
    }
    audio::RecordingBackend* sound = nullptr;
};

}  // namespace worldtest
