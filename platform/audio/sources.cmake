list(APPEND BISKOTA_PLATFORM_SOURCES
  platform/audio/recording.cpp
  platform/audio/dsp.cpp
  platform/audio/sound_bank.cpp
  platform/audio/bank_horns.cpp
  platform/audio/bank_bus.cpp
  platform/audio/bank_interface.cpp
  platform/audio/bank_world.cpp
  platform/audio/openal_backend.cpp
)
