# Sources of traffic/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  traffic/spawn_sphere.cpp
  traffic/waypoint.cpp
)
