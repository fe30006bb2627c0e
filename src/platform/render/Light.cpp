/*
 * Lights enter a shared registry when enabled and leave it when disabled or destroyed; main()
 * hands out the front entry, or null when the registry is empty.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"
#include "platform/render/ComponentRegistry.h"

namespace engine {

Light::~Light() { ComponentRegistry<Light>::Remove(this); }
void Light::OnEnable() { ComponentRegistry<Light>::Add(this); }
void Light::OnDisable() { ComponentRegistry<Light>::Remove(this); }

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
    const auto& all = ComponentRegistry<Light>::All();
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
