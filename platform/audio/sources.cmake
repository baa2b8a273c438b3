list(APPEND BISKOTA_PLATFORM_SOURCES
  platform/audio/recording.cpp
)
