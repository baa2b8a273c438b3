list(APPEND BISKOTA_TEST_SOURCES
  passengers/halte_test.cpp
  passengers/passenger_test.cpp
  passengers/passenger_waypoint_test.cpp
  passengers/terminal_test.cpp
)
