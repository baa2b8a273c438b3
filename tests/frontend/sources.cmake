list(APPEND BISKOTA_TEST_SOURCES
  frontend/map_loading_test.cpp
  frontend/save_trouble_notice_test.cpp
)
