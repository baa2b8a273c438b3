list(APPEND BISKOTA_TEST_SOURCES
  platform/lifecycle_test.cpp
)
