// Building the grid of grid_manager, and finding the tile under a point.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace grid_demo {

namespace {

constexpr float largest_side = 4096.0f;  // tiles; larger sizes are authoring mistakes

// Whole numbers 0, 1, ... below `size`.
int count_below(float size) {
    // Written as a negation so that NaN also gives 0. A size of 2.5 gives 3, for the numbers 0, 1
    // and 2; the cap is applied before the cast, which keeps huge values within int.
    if (!(size > 0.0f)) return 0;
    return static_cast<int>(std::ceil(std::min(size, largest_side)));
}

}  // namespace

// Replaces the old grid in two passes: the first creates the tiles, the second links them, since a
// neighbour can only be linked once it exists.
void grid_manager::make_grid() {
    // make_circle switches the layout off, so it has to be on again before new tiles are placed.
    glg.enabled = true;
    for (const engine::Ref<tile>& t : db_tiles) {
        if (t) engine::Destroy(&t->gameObject());
    }
    db_tiles.clear();

    const glm::ivec2 count{count_below(v2_grid.x), count_below(v2_grid.y)};
    if (engine::Transform* board = rt.get()) {
        // The tiles start at a corner of the grid's origin, so the board is centred at half its
        // extent: 10 × 6 tiles at pitch 1 put it at x 5, z 3. Its own height and thickness are
        // kept.
        const glm::vec2 extent = glg.extent(count);
        board->SetLocalScale({extent.x, board->localScale().y, extent.y});
        board->SetLocalPosition({extent.x * 0.5f, board->localPosition().y, extent.y * 0.5f});
    }
    if (!go_pref_tile) {
        engine::Debug::LogWarning("grid_manager: no tile template, the grid stays empty");
        return;
    }
    for (int x = 0; x < count.x; ++x) {
        for (int y = 0; y < count.y; ++y) {
            engine::GameObject* go =
                engine::Instantiate(go_pref_tile, transform().position(), transform().rotation(), &transform());
            go->SetActive(true);
            go->name = "tile_" + std::to_string(x) + "_" + std::to_string(y);
            tile* t = go->GetComponent<tile>();
            if (!t) t = go->AddComponent<tile>();
            t->v2xy = {static_cast<float>(x), static_cast<float>(y)};
            if (glg.enabled) go->transform().SetLocalPosition(glg.local_position({x, y}));
            db_tiles.emplace_back(t);
        }
    }
    // Tiles lie x outer, y inner, so each neighbour is found by its index.
    const auto at = [&](int x, int y) -> tile* {
        if (x < 0 || y < 0 || x >= count.x || y >= count.y) return nullptr;
        // With 4 rows, tile (2, 1) is at 2 * 4 + 1 = 9. This holds only for the full rectangle,
        // before make_circle removes entries.
        return db_tiles[static_cast<std::size_t>(x * count.y + y)].get();
    };
    for (const engine::Ref<tile>& ref : db_tiles) {
        tile& t = *ref;
        const glm::ivec2 xy = t.xy();
        for (int side = 0; side < side_count; ++side) {
            const glm::ivec2 n = xy + side_step(side);
            // Sides on the rim of the grid get null.
            t.db_neighbors[static_cast<std::size_t>(side)].tile_s = at(n.x, n.y);
        }
    }
}

// First and last tile are opposite corners, so their midpoint is the centre. On a 10 × 10 grid at
// pitch 1 the corner is 6.36 away and the radius becomes 4.33.
void grid_manager::make_circle() {
    glg.enabled = false;
    if (db_tiles.empty() || !db_tiles.front() || !db_tiles.back()) return;
    const glm::vec3 first = db_tiles.front()->transform().position();
    const glm::vec3 centre = (first + db_tiles.back()->transform().position()) * 0.5f;
    const float radius = 0.68f * glm::distance(centre, first);
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = db_tiles.size(); i-- > 0;) {
        tile* t = db_tiles[i].get();
        if (t && glm::distance(t->transform().position(), centre) <= radius) continue;
        if (t) engine::Destroy(&t->gameObject());
        db_tiles.erase(db_tiles.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Compares along world x and z and ignores height. Half the cell size leaves out the spacing, so a
// point in a gap finds no tile; on a shared edge the earlier tile in the list wins.
tile* grid_manager::tile_at(glm::vec3 world) const {
    const glm::vec2 half = glg.cell_size * 0.5f;
    for (const engine::Ref<tile>& ref : db_tiles) {
        tile* t = ref.get();
        if (!t || t->IsDestroying()) continue;
        const glm::vec3 p = t->transform().position();
        if (std::abs(world.x - p.x) <= half.x && std::abs(world.z - p.z) <= half.y) return t;
    }
    return nullptr;
}

}  // namespace grid_demo
