list(APPEND BISKOTA_TEST_SOURCES
  core/check_point_test.cpp
  core/easy_save_manager_test.cpp
  core/bus_element_assistant_test.cpp
  core/free_gift_test.cpp
  core/game_manager_test.cpp
  core/money_manager_test.cpp
  core/lights_effects_test.cpp
  core/drive_determinism_test.cpp
  core/rate_manager_test.cpp
)
