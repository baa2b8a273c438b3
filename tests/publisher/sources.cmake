list(APPEND BISKOTA_TEST_SOURCES
  publisher/adss_test.cpp
  publisher/bao_xiang_test.cpp
  publisher/publisher_pages_test.cpp
)
