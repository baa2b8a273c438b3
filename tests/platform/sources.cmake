list(APPEND BISKOTA_TEST_SOURCES
  platform/events_test.cpp
  platform/lifecycle_test.cpp
  platform/scenes_test.cpp
  platform/staged_scenes_test.cpp
  platform/timing_test.cpp
  platform/transform_cache_test.cpp
  platform/tween_test.cpp
  platform/widget_layout_test.cpp
)
