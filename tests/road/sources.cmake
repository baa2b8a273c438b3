list(APPEND BISKOTA_TEST_SOURCES
  road/parumba_test.cpp
)
