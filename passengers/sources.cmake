# Sources of passengers/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  passengers/halte_behaviour.cpp
  passengers/intererior_chair.cpp
  passengers/kernek_behaviour.cpp
  passengers/npc_animation.cpp
  passengers/passenger_behaviour.cpp
  passengers/passenger_waypoint.cpp
  passengers/terminal_behaviour.cpp
  passengers/trigger_check_speed.cpp
)
