# The vehicle physics and camera package.
list(APPEND BISKOTA_PLATFORM_SOURCES
  platform/vehicle/ai_driver.cpp
  platform/vehicle/build_vehicle.cpp
  platform/vehicle/car_controller.cpp
  platform/vehicle/raycast_vehicle.cpp
  platform/vehicle/steering.cpp
  platform/vehicle/vehicle_camera.cpp
  platform/vehicle/wheel_collider.cpp
)
