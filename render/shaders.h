#pragma once
// GLSL sources of the renderer's programs (bodies without a version line; see ShaderPrefix).

namespace render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kColorVertex;
extern const char* const kColorFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace render::shaders
