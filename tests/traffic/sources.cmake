list(APPEND BISKOTA_TEST_SOURCES
  traffic/object_pool_test.cpp
  traffic/waypoint_test.cpp
)
