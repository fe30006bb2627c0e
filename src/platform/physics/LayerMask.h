#pragma once
// The 32 object layers by name and masks of them. Layers 0-7 are built in ("Default",
// "TransparentFX", "Ignore Raycast", "Water", "UI"); the game names its own in 8..31.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;  // One bit per layer

    LayerMask() = default;
    LayerMask(int mask) : value(mask) {}
    operator int() const { return value; }

    static constexpr int kLayerCount = 32;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for unnamed layers and numbers outside 0..31.
    static std::string LayerToName(int layer);
    // Bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names&&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names a game layer (8..31); false, with a warning, for built-in or invalid layers.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
