#pragma once
// The grid demo's tile template (a flat square that shows the tile's colour, with four wall
// slabs on its edges) and its walker (a body with a nose that shows where it faces, and the
// five markers of a walk: 0 next waypoint, 1 look target, 4 the destination ring).
#include <glm/vec2.hpp>

#include "platform/core/Prefab.h"
#include "platform/render/Color.h"

namespace engine {
class GameObject;
}

namespace grid_demo {
class character;
}

namespace scenes {

struct GridTileLook {
    glm::vec2 cell{1.0f, 1.0f};  // tile size (m)
    float inset = 0.06f;         // gap left around the coloured square (m)
    float wallHeight = 0.45f;    // m
    float wallThickness = 0.1f;  // m
    bool visuals = true;
};

engine::Prefab GridTilePrefab(const GridTileLook& look);

// The walker object, standing at the origin; `col` colours its body and its tiles.
grid_demo::character& BuildGridWalker(engine::Color col, bool visuals);

// Body and destination ring sized for a walker of one tile or of 2 × 2.
void SizeGridWalker(grid_demo::character& walker);

}  // namespace scenes
