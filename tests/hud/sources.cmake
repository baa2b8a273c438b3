list(APPEND BISKOTA_TEST_SOURCES
  hud/share_image_test.cpp
  hud/trip_dialogs_test.cpp
  hud/ui_manager_test.cpp
)
