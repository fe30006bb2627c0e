#pragma once
// The colours a tile shows; the walker's own colour is character::col.
#include "platform/render/Color.h"

namespace grid_demo::tile_colors {

inline constexpr engine::Color plain{1.0f, 1.0f, 1.0f, 0.0f};      // nothing to show (see-through)
inline constexpr engine::Color reachable{0.0f, 0.0f, 1.0f, 1.0f};  // within reach in mode max_tiles
inline constexpr engine::Color invalid{1.0f, 0.0f, 0.0f, 1.0f};    // cannot stand or cannot be reached

}  // namespace grid_demo::tile_colors
