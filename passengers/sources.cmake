# Sources of passengers/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  passengers/intererior_chair.cpp
  passengers/passenger_behaviour.cpp
  passengers/passenger_waypoint.cpp
)
