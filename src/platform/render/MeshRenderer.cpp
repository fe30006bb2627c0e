/*
 * Renderers join a shared registry when enabled and leave it when disabled or destroyed; All()
 * exposes that registry's list directly by reference.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/ComponentRegistry.h"

namespace engine {

MeshRenderer::~MeshRenderer() { ComponentRegistry<MeshRenderer>::Remove(this); }
void MeshRenderer::OnEnable() { ComponentRegistry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { ComponentRegistry<MeshRenderer>::Remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return ComponentRegistry<MeshRenderer>::All(); }

}  // namespace engine
