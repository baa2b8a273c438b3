list(APPEND BISKOTA_TEST_SOURCES
  platform/desktop/publisher_test.cpp
)
