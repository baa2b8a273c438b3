list(APPEND BISKOTA_TEST_SOURCES
  platform/physics/bodies_test.cpp
  platform/physics/queries_test.cpp
  platform/physics/triggers_test.cpp
)
