list(APPEND BISKOTA_TEST_SOURCES
  road/parumba_test.cpp
  road/road_triggers_test.cpp
  road/stop_gate_test.cpp
  road/train_gate_test.cpp
)
