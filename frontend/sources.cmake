# Sources of frontend/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  frontend/player_bus.cpp
  frontend/map_manager.cpp
  frontend/loading_manager.cpp
  frontend/map.cpp
  frontend/spawn_point.cpp
  frontend/scene_navigation.cpp
  frontend/test_game.cpp
  frontend/start_city_choice.cpp
  frontend/save_trouble_notice.cpp
  frontend/lobby_manager.cpp
  frontend/lobby_bus_manager.cpp
  frontend/lobby_buy_button.cpp
  frontend/lobby_camera_manager.cpp
)
