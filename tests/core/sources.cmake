list(APPEND BISKOTA_TEST_SOURCES
  core/easy_save_manager_test.cpp
)
list(APPEND BISKOTA_TEST_SOURCES
  core/money_manager_test.cpp
)
