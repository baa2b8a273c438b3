# Sources of publisher/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  publisher/adss.cpp
)
