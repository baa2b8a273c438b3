list(APPEND BISKOTA_TEST_SOURCES
  hud/trip_dialogs_test.cpp
  hud/ui_manager_test.cpp
)
