list(APPEND BISKOTA_TEST_SOURCES
  traffic/waypoint_test.cpp
)
