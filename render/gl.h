#pragma once
// OpenGL entry points, loaded at run time through SDL (no loader library). Desktop GL 3.3 core and
// OpenGL ES 3.0 share every function listed in gl_functions.inc.

#include <GL/glcorearb.h>

namespace render::gl {

#define BISKOTA_GL(upper, name) extern PFNGL##upper##PROC name;
#include "render/gl_functions.inc"
#undef BISKOTA_GL

using ProcLoader = void* (*)(const char*);
// Loads every entry point; false (with the first missing name) when one is absent.
bool Load(ProcLoader loader, const char** missing = nullptr);
bool Loaded();

}  // namespace render::gl
