list(APPEND BISKOTA_TEST_SOURCES
  platform/vehicle/ai_driver_test.cpp
  platform/vehicle/bus_controls_test.cpp
  platform/vehicle/bus_feel_test.cpp
  platform/vehicle/camera_test.cpp
  platform/vehicle/determinism_test.cpp
  platform/vehicle/tuning_file_test.cpp
  platform/vehicle/wheel_test.cpp
)
