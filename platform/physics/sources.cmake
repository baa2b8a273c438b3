# Bullet behind the engine's physics seam.
list(APPEND BISKOTA_PLATFORM_SOURCES
  platform/physics/bullet_world.cpp
  platform/physics/components.cpp
  platform/physics/queries.cpp
  platform/physics/tree_rebuild.cpp
)
