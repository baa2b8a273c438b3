# Sources of core/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  core/audio_helpers.cpp
  core/audio_source.cpp
  core/bus_controls.cpp
  core/bus_element_assistant.cpp
  core/bus_sim_free_gift.cpp
  core/check_point.cpp
  core/copy_wheel.cpp
  core/easy_save_manager.cpp
  core/fall_guard.cpp
  core/free_gift.cpp
  core/game_manager.cpp
  core/line_render_smoke.cpp
  core/money_manager.cpp
  core/notification_manager.cpp
  core/rate_manager.cpp
  core/signal_sounds.cpp
  core/strobe_light_controller.cpp
  core/strobo_controller.cpp
)
