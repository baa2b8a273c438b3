list(APPEND BISKOTA_TEST_SOURCES
  frontend/lobby_test.cpp
  frontend/garage_test.cpp
  frontend/lobby_menus_test.cpp
  frontend/tutorial_drive_test.cpp
  frontend/map_loading_test.cpp
  frontend/save_trouble_notice_test.cpp
)
