# Tests of render/: layout and hit testing, atlases, poses, and headless drawing (offscreen EGL).
list(APPEND BISKOTA_TEST_SOURCES
  render/city_sky_test.cpp
  render/gl_fixture.cpp
  render/hud_draw_test.cpp
  render/hud_layout_test.cpp
  render/material_test.cpp
  render/pose_test.cpp
  render/views_test.cpp
)
