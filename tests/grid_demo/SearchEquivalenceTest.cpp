// The fast searches against the depth-first search written out directly, on random grids
// with random walls: the same stored path on every tile, the same tiles coloured blue.
#include <random>

#include "DepthFirstReference.h"
#include "GridFixture.h"
#include "grid_demo/footprint.h"
#include "grid_demo/tile_colors.h"

namespace gridtest {
namespace {

namespace colors = grid_demo::tile_colors;

class SearchEquivalence : public GridFixture {
protected:
    // A grid of up to `maxSide` × `maxSide` with each inner edge walled at a random density,
    // sometimes cut to a disc, and the walker on a random tile (big walkers too, on any tile).
    void RandomGrid(std::mt19937& rng, int maxSide) {
        std::uniform_int_distribution<int> side(1, maxSide);
        Build(side(rng), side(rng));
        const double density = std::uniform_real_distribution<double>(0.0, 0.5)(rng);
        std::bernoulli_distribution wall(density);
        for (const auto& t : gm->db_tiles) {
            for (int s : {1, 2}) {
                if (wall(rng)) t->add_wall(s);
            }
        }
        if (gm->v2_grid.x >= 3 && gm->v2_grid.y >= 3 && std::bernoulli_distribution(0.15)(rng)) gm->make_circle();
        walker->big = std::bernoulli_distribution(0.3)(rng);
        std::uniform_int_distribution<std::size_t> pick(0, gm->db_tiles.size() - 1);
        walker->place_on(*gm->db_tiles[pick(rng)]);
    }

    static Path Of(const DepthFirstReference::Paths& paths, const tile* t) {
        auto it = paths.find(t);
        return it == paths.end() ? Path{} : Coordinates(it->second);
    }
};

TEST_F(SearchEquivalence, StaticSearchesStoreTheSamePathOnEveryTile) {
    std::mt19937 rng(20260101);
    for (int round = 0; round < 150; ++round) {
        RandomGrid(rng, 20);
        const bool limited = round % 3 == 0;
        DepthFirstReference::Rules rules;
        rules.big = walker->big;
        rules.limited = limited;
        rules.maxTiles = walker->max_tiles = std::uniform_int_distribution<int>(0, 12)(rng);
        gm->find_path = limited ? efind_path::max_tiles : efind_path::once_per_turn;
        SCOPED_TRACE("round " + std::to_string(round) + " grid " + std::to_string(gm->v2_grid.x) + "x" +
                     std::to_string(gm->v2_grid.y) + (walker->big ? " big" : "") + (limited ? " limited" : ""));

        std::unordered_set<const tile*> blue;
        const auto reference = DepthFirstReference::Static(*walker->tile_s, rules, &blue);
        for (const auto& t : gm->db_tiles) t->set_color(colors::plain);
        gm->find_paths_static(*walker);
        for (const auto& t : gm->db_tiles) {
            ASSERT_EQ(Coordinates(t->db_path_lowest()), Of(reference, t.get())) << "at " << Show({t->xy()});
            ASSERT_EQ(t->color() == colors::reachable, limited && blue.count(t.get()) > 0) << Show({t->xy()});
        }
    }
}

TEST_F(SearchEquivalence, RealtimeSearchesStoreTheSamePathTowardEveryTile) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        RandomGrid(rng, 20);
        SCOPED_TRACE("round " + std::to_string(round) + " grid " + std::to_string(gm->v2_grid.x) + "x" +
                     std::to_string(gm->v2_grid.y) + (walker->big ? " big" : ""));
        tile& start = *walker->tile_s;
        for (const auto& target : gm->db_tiles) {
            const Path expected = Coordinates(DepthFirstReference::Toward(start, *target, walker->big));
            gm->find_paths_realtime(*walker, *target);
            ASSERT_EQ(Coordinates(target->db_path_lowest()), expected) << "toward " << Show({target->xy()});
        }
    }
}

}  // namespace
}  // namespace gridtest
