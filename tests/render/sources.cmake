# Tests of render/: atlases, poses, and headless drawing (offscreen EGL).
list(APPEND BISKOTA_TEST_SOURCES
  render/city_sky_test.cpp
  render/gl_fixture.cpp
  render/hud_draw_test.cpp
  render/atlas_test.cpp
  render/material_test.cpp
  render/occlusion_test.cpp
  render/pose_test.cpp
  render/traffic_law_test.cpp
  render/traffic_views_test.cpp
  render/views_test.cpp
)
