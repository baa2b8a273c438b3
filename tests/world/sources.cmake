list(APPEND BISKOTA_TEST_SOURCES
  world/quality_test.cpp
  world/sky_manager_test.cpp
  world/weather_manager_test.cpp
)
