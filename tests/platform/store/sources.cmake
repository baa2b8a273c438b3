list(APPEND BISKOTA_TEST_SOURCES
  platform/store/data_dir_test.cpp
  platform/store/format_test.cpp
  platform/store/save_kill_test.cpp
  platform/store/save_store_test.cpp
  platform/store/settings_store_test.cpp
  platform/store/sqlite_file_test.cpp
  platform/store/write_failure_test.cpp
)
