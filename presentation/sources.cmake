# Sources of presentation/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  presentation/atlas_uv.cpp
  presentation/localization_manager.cpp
  presentation/localized_text.cpp
  presentation/outline_element.cpp
  presentation/random_mat.cpp
  presentation/scale_ping_pong.cpp
  presentation/sprite_change.cpp
  presentation/tips_manager.cpp
  presentation/ui_button.cpp
  presentation/ui_toggle_sprite.cpp
  presentation/gesture_manager.cpp
  presentation/roatate_camera.cpp
  presentation/minimap_camera.cpp
  presentation/tutorial_manager.cpp
  presentation/tutorial_trigger.cpp
  presentation/tutorial_fuel_watch.cpp
  presentation/tutorial_reverse_watch.cpp
  presentation/text_input.cpp
  presentation/focus_navigator.cpp
)
