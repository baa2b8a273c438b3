# The save and settings stores (SQLite), the data folder and the display formats.
list(APPEND BISKOTA_PLATFORM_SOURCES
  platform/engine/settings_memory.cpp
  platform/store/data_dir.cpp
  platform/store/format.cpp
  platform/store/key_value_db.cpp
  platform/store/local_time.cpp
  platform/store/player_stores.cpp
  platform/store/save_memory.cpp
  platform/store/save_sqlite.cpp
  platform/store/settings_sqlite.cpp
  platform/store/store_status.cpp
)
