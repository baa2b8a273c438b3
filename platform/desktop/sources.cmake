# The desktop's stand-ins behind the platform seams.
list(APPEND BISKOTA_PLATFORM_SOURCES
  platform/desktop/android_bridge.cpp
  platform/desktop/install_dirs.cpp
  platform/desktop/notify_center.cpp
  platform/desktop/notify_desktop.cpp
  platform/desktop/png_file.cpp
  platform/desktop/publisher.cpp
  platform/desktop/publisher_simulated.cpp
  platform/desktop/share_desktop.cpp
)
