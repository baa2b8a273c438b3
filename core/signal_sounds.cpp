/*
 * Plays one named sound for each animation event; the events reach the methods by the message
 * names registered in Expose, so those names must match the animations.
 */
#include "core/signal_sounds.h"

#include "platform/audio.h"
#include "platform/vehicle.h"

namespace {

// False when no vehicle camera is alive, so the wipers are then silent.
bool InCab() {
    auto* cam = vehicle::VehicleCamera::Instance.get();
    return cam && cam->cameraMode() == vehicle::VehicleCamera::Cab;
}

}  // namespace

void SeinSound::Winker1() {
    audio::Play("Winker_1");
}

void SeinSound::Winker2() {
    audio::Play("Winker_2");
}

void SeinSound::Expose(engine::Exposer& e) {
    Super::Expose(e);
    // Animation events arrive as messages to the animated object.
    e.Message("Winker1", &SeinSound::Winker1);
    e.Message("Winker2", &SeinSound::Winker2);
}

void WiperSound::WiperUp() {
    if (InCab()) audio::Play("Wiper_Up");
}

void WiperSound::WiperDown() {
    if (InCab()) audio::Play("Wiper_Down");
}

void WiperSound::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Message("WiperUp", &WiperSound::WiperUp);
    e.Message("WiperDown", &WiperSound::WiperDown);
}
