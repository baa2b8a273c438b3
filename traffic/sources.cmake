# Sources of traffic/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  traffic/ai_manager.cpp
  traffic/my_helper.cpp
  traffic/object_pool.cpp
  traffic/player_detector.cpp
  traffic/spawn_sphere.cpp
  traffic/waypoint.cpp
)
