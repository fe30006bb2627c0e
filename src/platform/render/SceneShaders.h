#pragma once
// GLSL 3.30 sources of the scene passes.

namespace engine::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace engine::shaders
