list(APPEND BISKOTA_TEST_SOURCES
  road/parumba_test.cpp
  road/tilang_test.cpp
  road/traffic_lamp_test.cpp
)
