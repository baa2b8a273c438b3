list(APPEND BISKOTA_TEST_SOURCES
  passengers/passenger_waypoint_test.cpp
)
