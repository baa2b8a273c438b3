# Sources of road/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  road/spbu_manager.cpp
)
