# Sources of world/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  world/audio_behaviour.cpp
  world/bus_lamp_switch.cpp
  world/day_night_cycle_manager.cpp
  world/misc_manager.cpp
  world/particle_controller.cpp
  world/quality_manager.cpp
  world/sky_cam_manager.cpp
  world/sky_manager.cpp
  world/street_lamp.cpp
  world/thunder_flash.cpp
  world/visibility_switches.cpp
  world/weather_manager.cpp
  world/windscreen_drops.cpp
)
