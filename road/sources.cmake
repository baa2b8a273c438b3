# Sources of road/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
)
