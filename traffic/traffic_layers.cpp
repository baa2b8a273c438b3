/*
 * Sets up which layers the probe and player-sense volumes collide with, and builds the mask for
 * obstacle rays.
 */
#include "traffic/traffic_layers.h"

#include "traffic/red_zone_sense.h"

namespace traffic {

void SetupTrafficLayers(engine::World& w) {
    w.SetLayerName(kProbeLayer, "TrafficProbe");
    w.SetLayerName(kPlayerSenseLayer, "PlayerSense");
    w.SetLayerName(kRedZoneLayer, "RedZone");
    for (int layer = 0; layer < 32; ++layer) {
        const bool probeHears = layer == kTrafficLayer || layer == kPlayerLayer;
        // The last argument means "ignore", hence the negation.
        engine::Physics::IgnoreLayerCollision(w, kProbeLayer, layer, !probeHears);
        engine::Physics::IgnoreLayerCollision(w, kPlayerSenseLayer, layer, layer != kPlayerLayer);
    }
}

std::uint32_t ObstacleMask() {
    // Bits 0, 8 and 10 give 1 + 256 + 1024 = 1281.
    return (1u << 0) | (1u << kPlayerLayer) | (1u << kTrafficLayer);
}

}  // namespace traffic
