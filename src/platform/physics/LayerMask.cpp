/*
 * Keeps one table of 32 layer names for the whole program and converts between names, layer
 * numbers and bit masks. The table is filled with the built-in names on first use, and lookups and
 * renames share it, so a rename changes what later lookups return but not masks already built.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include <fmt/format.h>

#include "platform/core/Debug.h"

namespace engine {

namespace {

constexpr int kFirstGameLayer = 8;

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        // The lowest layer wins if two share a name.
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        // "Water" and "UI" give 1 << 4 | 1 << 5 = 48; the -1 of an unknown name must not become a
        // shift count.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < kFirstGameLayer || layer >= kLayerCount) {
        Debug::LogWarning(fmt::format("Layer {} can't be named '{}': game layers are {}..{}", layer, name,
                                      kFirstGameLayer, kLayerCount - 1));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
