# Sources of content/autopilot/: route planning and the route autopilot.
list(APPEND BISKOTA_CONTENT_SOURCES
  content/autopilot/route_planner.cpp
  content/autopilot/turn_planner.cpp
  content/autopilot/drive_path.cpp
  content/autopilot/route_autopilot.cpp
  content/autopilot/signal_stops.cpp
  content/autopilot/barrier_stops.cpp
  content/autopilot/refuel_visit.cpp
  content/autopilot/road_keeping_monitor.cpp
  content/autopilot/city_drive.cpp
  content/autopilot/trip_driver.cpp
)
