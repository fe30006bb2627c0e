#include <cstdlib>

#include "DepthFirstReference.h"
#include "GridFixture.h"
#include "grid_demo/direction_order.h"
#include "grid_demo/tile_colors.h"

namespace gridtest {
namespace {

using grid_demo::side_order;

TEST(DirectionOrder, FirstSideAlongTheLargestDisplacementTiesInSideOrder) {
    struct Case {
        glm::ivec2 d;
        side_order order;
    };
    const Case cases[] = {
        {{-2, 2}, {0, 1, 2, 3}},  // left ties with up: side 0
        {{0, 3}, {1, 2, 3, 0}},
        {{3, 0}, {2, 3, 0, 1}},
        {{0, -3}, {3, 0, 1, 2}},
        {{0, 0}, {0, 1, 2, 3}},   // the start itself
        {{2, 2}, {1, 2, 3, 0}},   // up ties with right: side 1
        {{2, -2}, {2, 3, 0, 1}},  // right ties with down: side 2
        {{-1, -3}, {3, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid_demo::direction_order({5, 5}, glm::ivec2(5, 5) + c.d), c.order) << c.d.x << "," << c.d.y;
    }
}

class RealtimeSearch : public GridFixture {};

TEST_F(RealtimeSearch, TheTargetGetsAShortestPathTriedInItsDirectionsOrder) {
    Build(3, 3);
    Stand(1, 1);
    struct Case {
        glm::ivec2 target;
        Path expected;
    };
    const Case cases[] = {
        {{2, 2}, {{1, 2}, {2, 2}}},  // up first
        {{2, 0}, {{2, 1}, {2, 0}}},  // right first
        {{0, 0}, {{0, 1}, {0, 0}}},  // left first
        {{1, 0}, {{1, 0}}},
    };
    for (const Case& c : cases) {
        gm->find_paths_realtime(*walker, T(c.target.x, c.target.y));
        EXPECT_EQ(PathTo(c.target.x, c.target.y), c.expected) << Show(PathTo(c.target.x, c.target.y));
    }
    // The order depends on the target: toward (2,0) the search tried right first.
    gm->find_paths_realtime(*walker, T(2, 0));
    EXPECT_EQ(gm->db_direction_order, (side_order{2, 3, 0, 1}));
}

TEST_F(RealtimeSearch, LengthsAreShortestDistancesAndUnreachableTargetsGetNone) {
    Build(4, 4);
    // A wall across most of row 1 to 2: the way up is at x = 3.
    for (int x = 0; x < 3; ++x) T(x, 1).add_wall(1);
    T(1, 3).add_wall(0);
    T(1, 3).add_wall(2);
    T(1, 3).add_wall(3);
    Stand(0, 0);
    gm->find_paths_realtime(*walker, T(0, 3));
    EXPECT_EQ(PathTo(0, 3).size(), 9u);  // over to (3,1), up, back along row 2, up to (0,3)
    EXPECT_EQ(Coordinates(DepthFirstReference::Toward(T(0, 0), T(0, 3), false)), PathTo(0, 3));
    gm->find_paths_realtime(*walker, T(1, 3));
    EXPECT_TRUE(PathTo(1, 3).empty());
}

TEST_F(RealtimeSearch, TheWalkersOwnTileAsTargetHasNoPathAndHoversRed) {
    Build(3, 3);
    Stand(1, 1);
    gm->find_paths_realtime(*walker, T(1, 1));
    EXPECT_EQ(gm->db_direction_order, (side_order{0, 1, 2, 3}));
    EXPECT_TRUE(PathTo(1, 1).empty());
    EXPECT_TRUE(DepthFirstReference::Toward(T(1, 1), T(1, 1), false).empty());

    gm->find_path = efind_path::on_hover;
    gm->hover_tile(&T(1, 1));
    EXPECT_EQ(T(1, 1).color(), grid_demo::tile_colors::invalid);
}

}  // namespace
}  // namespace gridtest
