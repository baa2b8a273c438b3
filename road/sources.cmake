# Sources of road/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  road/ai_parumba.cpp
  road/parumba_crowd.cpp
  road/parumba_group.cpp
  road/spbu_manager.cpp
)
