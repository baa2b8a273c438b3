list(APPEND BISKOTA_TEST_SOURCES
  platform/audio/sound_bank_test.cpp
  platform/audio/openal_backend_test.cpp
)
