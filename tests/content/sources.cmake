list(APPEND BISKOTA_TEST_SOURCES
  content/shipped_maps_test.cpp
  content/map_errors_test.cpp
  content/lane_graph_test.cpp
  content/driving_hud_test.cpp
  content/city_camera_test.cpp
  content/fall_guard_test.cpp
  content/controls_menu_test.cpp
  content/hud_bus_test.cpp
  content/models_test.cpp
  content/traffic_templates_test.cpp
  content/traffic_city_test.cpp
  content/bus_signals_test.cpp
  content/city_builder_test.cpp
  content/intercity_drive_test.cpp
  content/toll_plaza_test.cpp
  content/fuel_station_test.cpp
  content/minimap_route_test.cpp
)
list(APPEND BISKOTA_TEST_SOURCES
  content/autopilot_route_test.cpp
  content/ai_bus_city_test.cpp
  content/autopilot_drive_test.cpp
  content/autopilot_lights_test.cpp
  content/autopilot_facilities_test.cpp
)
