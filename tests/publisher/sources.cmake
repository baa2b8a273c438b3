list(APPEND BISKOTA_TEST_SOURCES
  publisher/adss_test.cpp
)
