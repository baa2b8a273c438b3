# Sources of content/: scenes, prefabs, maps and models.
list(APPEND BISKOTA_CONTENT_SOURCES
  content/scenes.cpp
  content/demo/demo_scene.cpp
)
