list(APPEND BISKOTA_TEST_SOURCES
  traffic/ai_bus_test.cpp
  traffic/ai_wheel_drive_test.cpp
  traffic/junction_box_test.cpp
  traffic/object_pool_test.cpp
  traffic/simple_ai_test.cpp
  traffic/traffic_population_test.cpp
  traffic/waypoint_test.cpp
  traffic/zolvik_ai_test.cpp
)
