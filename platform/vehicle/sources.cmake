# The vehicle physics and camera package.
list(APPEND BISKOTA_PLATFORM_SOURCES
  platform/vehicle/ai_driver.cpp
  platform/vehicle/build_vehicle.cpp
  platform/vehicle/car_controller.cpp
  platform/vehicle/raycast_vehicle.cpp
  platform/vehicle/steering.cpp
  platform/vehicle/tuning_file.cpp
  platform/vehicle/vehicle_camera.cpp
  platform/vehicle/wheel_collider.cpp
)

# The city bus's tuning data file, built in as text (CityBusTuningText); editing it re-runs CMake.
set(BISKOTA_CITY_BUS_TUNING_FILE "${CMAKE_CURRENT_SOURCE_DIR}/platform/vehicle/city_bus.tuning")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BISKOTA_CITY_BUS_TUNING_FILE}")
file(READ "${BISKOTA_CITY_BUS_TUNING_FILE}" BISKOTA_CITY_BUS_TUNING_TEXT)
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/generated/city_bus_tuning_text.cpp" @ONLY CONTENT
"// Generated from platform/vehicle/city_bus.tuning; edit that file instead.
#include \"platform/vehicle/bus_tuning.h\"

namespace vehicle {
std::string_view CityBusTuningText() {
    static constexpr char kText[] = R\"tuning(@BISKOTA_CITY_BUS_TUNING_TEXT@)tuning\";
    return {kText, sizeof(kText) - 1};
}
}  // namespace vehicle
")
list(APPEND BISKOTA_PLATFORM_SOURCES "${CMAKE_CURRENT_BINARY_DIR}/generated/city_bus_tuning_text.cpp")
