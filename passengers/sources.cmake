# Sources of passengers/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  passengers/passenger_waypoint.cpp
)
