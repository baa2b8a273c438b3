# Sources of content/: scenes, prefabs, maps and models.
list(APPEND BISKOTA_CONTENT_SOURCES
  content/scenes.cpp
  content/demo/demo_scene.cpp
  content/map/map_data.cpp
  content/map/map_parser.cpp
  content/map/road_network.cpp
  content/map/map_validator.cpp
  content/map/map_library.cpp
  content/map/lane_graph.cpp
  content/map/map_summary.cpp
  content/wallet/wallet_panels.cpp
  content/hud/driving_hud.cpp
  content/hud/hud_behaviours.cpp
  content/hud/hud_option_panel.cpp
  content/hud/hud_tips.cpp
  content/hud/hud_trip_dialogs.cpp
  content/hud/widget_kit.cpp
)
