#pragma once
// The world's layers by number (World names them at start; masks are 1u << layer).

namespace engine {

inline constexpr int kDefaultLayer = 0;
inline constexpr int kTransparentFXLayer = 1;
inline constexpr int kIgnoreRaycastLayer = 2;  // left out of ray casts unless asked for
inline constexpr int kWaterLayer = 4;
inline constexpr int kUILayer = 5;
inline constexpr int kPlayerLayer = 8;
inline constexpr int kPassengerLayer = 9;
inline constexpr int kTrafficLayer = 10;
inline constexpr int kRoadLayer = 11;
inline constexpr int kBuildingLayer = 12;
inline constexpr int kTriggerLayer = 13;

}  // namespace engine
