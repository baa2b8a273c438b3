# Sources of core/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  core/easy_save_manager.cpp
  core/money_manager.cpp
)
