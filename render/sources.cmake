# Sources of render/.
list(APPEND BISKOTA_RENDER_SOURCES
  render/font_atlas.cpp
  render/font_lookup.cpp
  render/gl.cpp
  render/gpu_cache.cpp
  render/hud_renderer.cpp
  render/occlusion.cpp
  render/particles.cpp
  render/png.cpp
  render/scene_renderer.cpp
  render/shader.cpp
  render/shaders.cpp
  render/sprite_atlas.cpp
  render/transforms.cpp
  render/window.cpp
  render/window_capture.cpp
)
