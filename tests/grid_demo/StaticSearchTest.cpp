#include <cstdlib>

#include "DepthFirstReference.h"
#include "GridFixture.h"
#include "grid_demo/tile_colors.h"

namespace gridtest {
namespace {

namespace colors = grid_demo::tile_colors;

class StaticSearch : public GridFixture {
protected:
    struct Wall {
        int x, y, side;
    };
    void AddWalls(std::initializer_list<Wall> walls) {
        for (const Wall& w : walls) T(w.x, w.y).add_wall(w.side);
    }
    // The snake through a 3×3: (0,0) (1,0) (2,0) (2,1) (1,1) (0,1) (0,2) (1,2) (2,2).
    void BuildSnake() {
        Build(3, 3);
        AddWalls({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}});
    }
};

TEST_F(StaticSearch, EveryTileGetsAFewestStepsChainAndTheStartItsWayOutAndBack) {
    Build(4, 4);
    SearchFrom(1, 2);
    for (const auto& t : gm->db_tiles) {
        const Path path = Coordinates(t->db_path_lowest());
        if (t->xy() == glm::ivec2(1, 2)) continue;
        const glm::ivec2 d = t->xy() - glm::ivec2(1, 2);
        ASSERT_EQ(path.size(), static_cast<std::size_t>(std::abs(d.x) + std::abs(d.y))) << Show(path);
        glm::ivec2 at{1, 2};
        for (glm::ivec2 step : path) {
            EXPECT_EQ(std::abs(step.x - at.x) + std::abs(step.y - at.y), 1) << Show(path);
            at = step;
        }
        EXPECT_EQ(at, t->xy());
    }
    EXPECT_EQ(PathTo(1, 2), (Path{{0, 2}, {1, 2}}));  // first open side is 0
}

TEST_F(StaticSearch, TiesGoToTheFirstRouteInSideOrder) {
    struct Case {
        const char* name;
        std::vector<Wall> walls;
        glm::ivec2 start, target;
        Path expected;
    };
    const Case cases[] = {
        // Around a wall in front of the walker: left (side 0) before right (side 2).
        {"around a wall", {{1, 0, 1}}, {1, 0}, {1, 2}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
        // A diagonal: the walker's side-1 neighbour is expanded before its side-2 neighbour.
        {"diagonal up and right", {}, {1, 1}, {2, 2}, {{1, 2}, {2, 2}}},
        // Down and left: side 0 first again.
        {"diagonal down and left", {}, {1, 1}, {0, 0}, {{0, 1}, {0, 0}}},
        // The start's own path leaves by the first open side.
        {"start with side 0 walled", {{1, 1, 0}}, {1, 1}, {1, 1}, {{1, 2}, {1, 1}}},
        {"start in a corner", {}, {0, 0}, {0, 0}, {{0, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(3, 3);
        for (const Wall& w : c.walls) T(w.x, w.y).add_wall(w.side);
        SearchFrom(c.start.x, c.start.y);
        EXPECT_EQ(PathTo(c.target.x, c.target.y), c.expected) << Show(PathTo(c.target.x, c.target.y));
        const auto reference = DepthFirstReference::Static(T(c.start.x, c.start.y), {});
        EXPECT_EQ(Coordinates(reference.at(&T(c.target.x, c.target.y))), c.expected);
    }
}

TEST_F(StaticSearch, WalledOffTilesHaveNoPath) {
    Build(4, 4);
    // (2,3) and (3,3) closed off together in the corner.
    AddWalls({{2, 3, 0}, {2, 3, 3}, {3, 3, 3}});
    SearchFrom(0, 0);
    EXPECT_FALSE(T(2, 3).has_path());
    EXPECT_FALSE(T(3, 3).has_path());
    EXPECT_TRUE(T(3, 2).has_path());
    EXPECT_EQ(PathTo(1, 3).size(), 4u);

    // A walker boxed in alone reaches nothing, not even its own way back.
    Build(3, 3);
    for (int side = 0; side < 4; ++side) T(1, 1).add_wall(side);
    SearchFrom(1, 1);
    for (const auto& t : gm->db_tiles) EXPECT_FALSE(t->has_path()) << Show({t->xy()});
}

TEST_F(StaticSearch, MaxTilesStopsAtSevenStepsColoursTheReachBlueAndShowsTheEighthRed) {
    BuildSnake();
    gm->find_path = efind_path::max_tiles;
    SearchFrom(0, 0);
    EXPECT_EQ(PathTo(1, 2).size(), 7u);
    EXPECT_EQ(T(1, 2).color(), colors::reachable);
    EXPECT_FALSE(T(2, 2).has_path());  // 8 steps along the snake
    EXPECT_EQ(T(2, 2).color(), colors::plain);
    for (const auto& t : gm->db_tiles) EXPECT_LE(t->db_path_lowest().size(), 7u);

    gm->hover_tile(&T(2, 2));
    EXPECT_EQ(T(2, 2).color(), colors::invalid);
    EXPECT_EQ(T(2, 1).color(), colors::reachable);
    EXPECT_EQ(T(0, 0).color(), walker->col);

    // Without the limit the eighth step is found.
    gm->find_path = efind_path::once_per_turn;
    gm->find_paths_static(*walker);
    EXPECT_EQ(PathTo(2, 2), (Path{{1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

}  // namespace
}  // namespace gridtest
