list(APPEND BISKOTA_TEST_SOURCES
  platform/desktop/notify_test.cpp
  platform/desktop/publisher_test.cpp
)
