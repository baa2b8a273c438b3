list(APPEND BISKOTA_TEST_SOURCES
  frontend/lobby_test.cpp
  frontend/map_loading_test.cpp
  frontend/save_trouble_notice_test.cpp
)
