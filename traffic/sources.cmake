# Sources of traffic/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  traffic/ai_manager.cpp
  traffic/ai_spawner.cpp
  traffic/ai_spawner2.cpp
  traffic/ai_wheel.cpp
  traffic/ai_wheel_drive.cpp
  traffic/crowd_area.cpp
  traffic/lod_detector.cpp
  traffic/my_helper.cpp
  traffic/object_pool.cpp
  traffic/player_detector.cpp
  traffic/junction_box.cpp
  traffic/junction_gate.cpp
  traffic/red_zone_sense.cpp
  traffic/simple_ai.cpp
  traffic/simple_ai_spawner.cpp
  traffic/spawn_check.cpp
  traffic/spawn_sphere.cpp
  traffic/stall_detector.cpp
  traffic/traffic_layers.cpp
  traffic/waypoint.cpp
)
