/*
 * Checks where a walker with the big flag fits, how its squares are coloured, how it moves and
 * where it starts. Its position is given by an anchor tile, from which a 2×2 square extends
 * towards +x and +y. Path tests search from the walker's tile first, then hover a target, then
 * right-click, because the click acts on what the hover selected.
 */
#include <set>

#include "GridFixture.h"
#include "grid_demo/footprint.h"
#include "grid_demo/tile_colors.h"
#include "platform/core/Debug.h"
#include "platform/math/Random.h"

namespace gridtest {
namespace {

namespace colors = grid_demo::tile_colors;
using grid_demo::footprint_valid;

class BigWalker : public GridFixture {
protected:
    // The flag is set before a test builds or settles the grid, so the choice of the start tile
    // already takes it into account.
    BigWalker() { walker->big = true; }
};

TEST_F(BigWalker, FootprintNeedsTheWholeSquareWithoutInnerWalls) {
    struct Case {
        const char* name;
        glm::ivec3 wall;  // x, y, side; side -1: none
        glm::ivec2 anchor;
        bool valid;
    };
    // Anchor (1,1) covers (1,1), (2,1), (1,2) and (2,2). The four walled rows that fail each close
    // one of the four edges inside that square, while side 0 of (1,1) faces (0,1), outside it.
    const Case cases[] = {
        {"open interior", {0, 0, -1}, {1, 1}, true},
        {"last column", {0, 0, -1}, {2, 0}, false},
        {"last row", {0, 0, -1}, {0, 2}, false},
        {"anchor side 1 walled", {1, 1, 1}, {1, 1}, false},
        {"anchor side 2 walled", {1, 1, 2}, {1, 1}, false},
        {"upper tile's side 2 walled", {1, 2, 2}, {1, 1}, false},
        {"right tile's side 1 walled", {2, 1, 1}, {1, 1}, false},
        {"a wall on the outside does not count", {1, 1, 0}, {1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(3, 3);
        if (c.wall.z >= 0) T(c.wall.x, c.wall.y).add_wall(c.wall.z);
        EXPECT_EQ(footprint_valid(T(c.anchor.x, c.anchor.y)), c.valid);
    }
}

TEST_F(BigWalker, AnInvalidAnchorShowsItsPresentTilesRedAndCannotBeWalkedTo) {
    Build(3, 3);
    Settle();
    Stand(0, 0);
    gm->find_paths_static(*walker);
    EXPECT_FALSE(T(2, 1).has_path());
    gm->hover_tile(&T(2, 1));  // last column: no side-2 neighbour
    EXPECT_EQ(T(2, 1).color(), colors::invalid);
    EXPECT_EQ(T(2, 2).color(), colors::invalid);  // its side-1 neighbour
    EXPECT_EQ(T(1, 1).color(), colors::plain);
    EXPECT_EQ(T(0, 0).color(), colors::plain);    // no path: the walker's square is not shown

    engine::LogCapture log;
    RightClick();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "no valid tile selected"), 1u);
    EXPECT_FALSE(walker->moving);
}

TEST_F(BigWalker, APathColoursTheSquareAtEveryStepAndTheWalkerStandsOnSquareCentres) {
    Build(4, 4);
    Settle();
    Stand(0, 0);
    EXPECT_EQ(walker->transform().position(), glm::vec3(1.0f, 0.0f, 1.0f));  // centre of the 2×2
    gm->find_paths_static(*walker);
    // The path leaves out the start tile and lists anchors, not every tile covered.
    EXPECT_EQ(PathTo(2, 0), (Path{{1, 0}, {2, 0}}));
    EXPECT_FALSE(T(3, 0).has_path());
    gm->hover_tile(&T(2, 0));
    // The squares at anchors (0,0), (1,0) and (2,0) together cover columns 0 to 3 of rows 0 and 1,
    // so row 2 must stay plain.
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) EXPECT_EQ(T(x, y).color(), walker->col) << x << "," << y;
        EXPECT_EQ(T(x, 2).color(), colors::plain);
    }
    RightClick();
    ASSERT_TRUE(walker->moving);
    engine_.RunFor(3.0, kFrame);
    EXPECT_FALSE(walker->moving);
    EXPECT_EQ(walker->tile_s.get(), &T(2, 0));
    // The centre lies one unit from the anchor's grid coordinates on both axes, so anchor (2,0)
    // gives (3, 0, 1).
    EXPECT_TRUE(Near(walker->transform().position(), glm::vec3(3.0f, 0.0f, 1.0f)));
}

TEST_F(BigWalker, StartsOnlyOnAnchorsItFits) {
    Build(3, 3);
    T(0, 0).add_wall(2);  // (0,0) no longer fits
    std::set<const tile*> starts;
    // The start is drawn at random, so many seeds are tried, each with a fresh manager that shares
    // the same tiles and walker.
    for (unsigned seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        engine::GameObject* grid = engine::GameObject::Create("Grid");
        auto* other = grid->AddComponent<grid_manager>();
        other->db_tiles = gm->db_tiles;
        other->char_s = walker;
        engine_.RunFrames(2, kFrame);
        ASSERT_TRUE(walker->tile_s);
        EXPECT_TRUE(footprint_valid(*walker->tile_s)) << Show({walker->tile_s->xy()});
        starts.insert(walker->tile_s.get());
        engine::Destroy(grid);
    }
    // A 3×3 grid has four possible anchors and the wall rules out one. Reaching all three others
    // shows that the choice is not stuck on one tile.
    EXPECT_EQ(starts.size(), 3u);  // (1,0), (0,1), (1,1)
}

TEST_F(BigWalker, WithNoRoomAnywhereItStartsOnTheFirstTileWithAWarningAndFindsNoWay) {
    Build(1, 4);  // one column: no square fits
    // Capturing begins before Settle, since the warning is logged while the start tile is chosen.
    engine::LogCapture log;
    Settle();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no tile fits the big walker"), 1u);
    ASSERT_EQ(walker->tile_s.get(), &T(0, 0));
    // Only the neighbour in +y exists, so the walker is shifted half a tile along z and not at all
    // along x.
    EXPECT_TRUE(Near(walker->transform().position(), T(0, 0).transform().position() + glm::vec3(0.0f, 0.0f, 0.5f)));
    for (const auto& t : gm->db_tiles) EXPECT_FALSE(t->has_path());
    gm->hover_tile(&T(0, 2));
    EXPECT_EQ(T(0, 2).color(), colors::invalid);
}

}  // namespace
}  // namespace gridtest
