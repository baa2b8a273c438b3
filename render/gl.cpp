/*
 * Expands one function list twice under different macros, first into null function pointers and
 * then into lookups by name.
 */
#include "render/gl.h"

namespace render::gl {

#define BISKOTA_GL(upper, name) PFNGL##upper##PROC name = nullptr;
#include "render/gl_functions.inc"
#undef BISKOTA_GL

namespace {
bool loaded = false;
}

bool Load(ProcLoader loader, const char** missing) {
    // Cleared first, so a failed reload reads as not loaded, although pointers found before the
    // failure stay set.
    loaded = false;
#define BISKOTA_GL(upper, name)                                      \
    name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name)); \
    if (!name) {                                                     \
        if (missing) *missing = "gl" #name;                          \
        return false;                                                \
    }
#include "render/gl_functions.inc"
#undef BISKOTA_GL
    loaded = true;
    return true;
}

bool Loaded() {
    return loaded;
}

}  // namespace render::gl
