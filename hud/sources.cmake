# Sources of hud/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  hud/share_image.cpp
  hud/ui_manager.cpp
  hud/ui_manager_dialogs.cpp
)
