list(APPEND BISKOTA_TEST_SOURCES
  presentation/localization_test.cpp
  presentation/tips_test.cpp
  presentation/widgets_test.cpp
  presentation/gestures_tutorial_test.cpp
)
