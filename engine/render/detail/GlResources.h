#pragma once
// Sending meshes and pictures to the GPU when they are first drawn or have changed since, and making
// render targets. Needs a current GL context. Internal to engine/render.
#include <cstdint>

namespace eng {
class Mesh;
class Texture;
class RenderTexture;
}  // namespace eng

namespace eng::detail {

/// The mesh's vertex array, sent or refreshed as needed; 0 for an empty mesh.
uint32_t EnsureGlMesh(const Mesh& mesh);
/// The texture's GL name, sent or refreshed as needed (a render texture gets its target made).
uint32_t EnsureGlTexture(const Texture& texture);
/// The render texture's framebuffer, made or resized as needed; 0 (logged once) when incomplete.
uint32_t EnsureGlTarget(RenderTexture& target);
/// Deletes the GL objects of the current context whose owners have gone (others' are forgotten).
void DeleteGlGarbage();
/// Starts a new context generation: names made for an earlier context are treated as absent.
void BeginGlContext();
void EndGlContext();

}  // namespace eng::detail
