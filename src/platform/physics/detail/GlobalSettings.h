#pragma once
// Settings shared by every physics world: gravity, the layer collision matrix and the trigger
// default for queries. Each world compares the version with its own copy before a step.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace engine::detail {

struct GlobalSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::array<std::uint32_t, 32> collides;  // bit j of row i: layer i collides with layer j
    unsigned version = 1;
    // Work whose inputs did not change since the step before is skipped. Tests turn this off to
    // show the skipping path ends where working everything out again every step does.
    bool skipUnchanged = true;

    GlobalSettings() { collides.fill(0xFFFFFFFFu); }
    // Layers that collide with any of the layers in `layerSet`.
    std::uint32_t CollideMask(std::uint32_t layerSet) const {
        std::uint32_t mask = 0;
        for (int i = 0; i < 32; ++i) {
            if (layerSet & (1u << i)) mask |= collides[static_cast<std::size_t>(i)];
        }
        return mask;
    }
};

// Inline: the pair filter, every query and every joint axis read it, each step.
inline GlobalSettings& Settings() {
    static GlobalSettings settings;
    return settings;
}

}  // namespace engine::detail
