# Sources of road/, added to the game library.
list(APPEND BISKOTA_GAME_SOURCES
  road/ai_parumba.cpp
  road/check_distance.cpp
  road/parumba_crowd.cpp
  road/parumba_group.cpp
  road/police_behaviour.cpp
  road/pom_behaviour.cpp
  road/road_facilities.cpp
  road/spbu_manager.cpp
  road/stop_gate.cpp
  road/tilang_detector.cpp
  road/toll_gate.cpp
  road/town_detector.cpp
  road/traffic_lamp.cpp
  road/train_gate.cpp
  road/train_timetable.cpp
)
