#include <cmath>

#include "GridFixture.h"
#include "grid_demo/walls.h"

namespace gridtest {
namespace {

class GridBuild : public GridFixture {};

TEST_F(GridBuild, MakeGridNamesOrdersAndLinksEveryTile) {
    Build(4, 3);
    ASSERT_EQ(gm->db_tiles.size(), 12u);
    // x outer, y inner.
    EXPECT_EQ(gm->db_tiles[0]->gameObject().name, "tile_0_0");
    EXPECT_EQ(gm->db_tiles[1]->gameObject().name, "tile_0_1");
    EXPECT_EQ(gm->db_tiles[3]->gameObject().name, "tile_1_0");
    EXPECT_EQ(gm->db_tiles[11]->gameObject().name, "tile_3_2");
    for (const auto& t : gm->db_tiles) {
        EXPECT_TRUE(t->gameObject().activeSelf());
        for (int side = 0; side < 4; ++side) {
            const glm::ivec2 expected = t->xy() + grid_demo::side_step(side);
            const bool inside = expected.x >= 0 && expected.y >= 0 && expected.x < 4 && expected.y < 3;
            tile* n = t->neighbor(side);
            ASSERT_EQ(n != nullptr, inside) << Show({t->xy()}) << " side " << side;
            if (n) {
                EXPECT_EQ(n->xy(), expected);
                EXPECT_EQ(n->neighbor(grid_demo::opposite_side(side)), t.get());
            }
        }
    }
    // Side 1 is +y on the grid and +z in the world; side 2 is +x.
    EXPECT_GT(T(0, 1).transform().position().z, T(0, 0).transform().position().z);
    EXPECT_GT(T(1, 0).transform().position().x, T(0, 0).transform().position().x);
}

TEST_F(GridBuild, MakeGridAgainReplacesTheTilesAndCountsWholeStepsBelowTheSize) {
    Build(3, 3);
    engine::Ref<tile> old = gm->db_tiles.front();
    gm->v2_grid = {2.5f, 1.0f};
    gm->make_grid();
    EXPECT_EQ(gm->db_tiles.size(), 3u);  // x = 0, 1, 2 below 2.5; y = 0
    EXPECT_TRUE(old->IsDestroying());
    engine_.Tick(kFrame);
    EXPECT_FALSE(old);
    gm->v2_grid = {0.0f, 5.0f};
    gm->make_grid();
    EXPECT_TRUE(gm->db_tiles.empty());
}

TEST_F(GridBuild, MakeCircleKeepsTilesWithinTheRadiusAndCutsTheirLinks) {
    Build(5, 5);
    // The first tile lies 2√2 from the centre, so the radius is about 1.92: the 3×3 middle
    // (at most √2 out) stays, the tiles two steps out along the axes (2 out) go.
    gm->make_circle();
    EXPECT_FALSE(gm->glg.enabled);
    ASSERT_EQ(gm->db_tiles.size(), 9u);
    for (const auto& t : gm->db_tiles) {
        EXPECT_GE(t->xy().x, 1);
        EXPECT_LE(t->xy().x, 3);
        EXPECT_GE(t->xy().y, 1);
        EXPECT_LE(t->xy().y, 3);
    }
    // A cut neighbour counts as none at once, before the end of the frame destroys it.
    EXPECT_EQ(T(1, 1).neighbor(0), nullptr);
    EXPECT_EQ(T(1, 1).neighbor(3), nullptr);
    EXPECT_EQ(T(1, 1).neighbor(2), &T(2, 1));
}

TEST_F(GridBuild, AWallBlocksBothWaysAndDisableWallsClearsAllFourSides) {
    Build(3, 3);
    tile& centre = T(1, 1);
    centre.add_wall(2);
    EXPECT_TRUE(centre.blocked(2));
    EXPECT_TRUE(T(2, 1).blocked(0));
    EXPECT_TRUE(centre.walls_s->shown(2));
    EXPECT_TRUE(T(2, 1).walls_s->shown(0));
    EXPECT_EQ(centre.open_neighbor(2), nullptr);

    // A wall on the edge has no neighbour to close.
    T(0, 0).add_wall(0);
    EXPECT_TRUE(T(0, 0).blocked(0));

    for (int side = 0; side < 4; ++side) centre.add_wall(side);
    centre.disable_walls();
    for (int side = 0; side < 4; ++side) {
        EXPECT_FALSE(centre.blocked(side));
        EXPECT_FALSE(centre.walls_s->shown(side));
        tile* n = centre.neighbor(side);
        EXPECT_FALSE(n->blocked(grid_demo::opposite_side(side)));
        EXPECT_FALSE(n->walls_s->shown(grid_demo::opposite_side(side)));
    }
    EXPECT_TRUE(T(0, 0).blocked(0));  // other tiles keep theirs
}

}  // namespace
}  // namespace gridtest
