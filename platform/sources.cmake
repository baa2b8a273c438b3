# Sources of the platform layer: the engine runtime and what stands behind each seam.
set(BISKOTA_PLATFORM_SOURCES
  platform/engine/animator.cpp
  platform/engine/component.cpp
  platform/engine/input.cpp
  platform/engine/log.cpp
  platform/engine/math.cpp
  platform/engine/object.cpp
  platform/engine/random.cpp
  platform/engine/registry.cpp
  platform/engine/render_data.cpp
  platform/engine/renderer_index.cpp
  platform/engine/static_state.cpp
  platform/engine/widgets.cpp
  platform/engine/widget_layout.cpp
  platform/engine/world.cpp
  platform/engine/world_scenes.cpp
  platform/engine/world_timing.cpp
)
# Each backend folder appends its own list.
include(${CMAKE_CURRENT_LIST_DIR}/store/sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/physics/sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/vehicle/sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/audio/sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/desktop/sources.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/tween/sources.cmake OPTIONAL)
