# Sources of traffic/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  traffic/my_helper.cpp
  traffic/object_pool.cpp
  traffic/spawn_sphere.cpp
  traffic/waypoint.cpp
)
