list(APPEND BISKOTA_TEST_SOURCES
  hud/ui_manager_test.cpp
)
