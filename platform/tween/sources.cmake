# The tweening package.
list(APPEND BISKOTA_PLATFORM_SOURCES
  platform/tween/tween.cpp
)
