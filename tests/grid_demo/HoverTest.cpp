#include <map>

#include "GridFixture.h"
#include "grid_demo/tile_colors.h"

namespace gridtest {
namespace {

namespace colors = grid_demo::tile_colors;
using grid_demo::side_order;

class Hover : public GridFixture {
protected:
    // One letter per tile, rows from the top (y = 2) down: w walker colour, b blue, r red, . plain.
    std::string Picture() {
        std::string out;
        for (int y = 2; y >= 0; --y) {
            for (int x = 0; x < 3; ++x) {
                const engine::Color c = T(x, y).color();
                out += c == walker->col ? 'w' : c == colors::reachable ? 'b' : c == colors::invalid ? 'r'
                       : c == colors::plain                               ? '.'
                                                                          : '?';
            }
            if (y > 0) out += '/';
        }
        return out;
    }
};

TEST_F(Hover, EachModeColoursThePathTheWalkerAndTheTargetItsOwnWay) {
    struct Case {
        efind_path mode;
        const char* picture;  // after hovering (2,2) from (0,0) with (1,1) boxed off on three sides
    };
    const Case cases[] = {
        {efind_path::once_per_turn, "www/w../w.."},  // (0,1) (0,2) (1,2) (2,2)
        {efind_path::max_tiles, "www/wbb/wbb"},
        {efind_path::on_click, "..w/.../w.."},       // the target and the walker only, no search
        {efind_path::on_hover, "www/w../w.."},       // searched on the hover, up first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Build(3, 3);
        for (int side : {0, 2, 3}) T(1, 1).add_wall(side);
        gm->find_path = c.mode;
        Stand(0, 0);
        if (grid_demo::is_static(c.mode)) gm->find_paths_static(*walker);
        const side_order before = gm->db_direction_order;
        gm->hover_tile(&T(2, 2));
        EXPECT_EQ(Picture(), c.picture);
        EXPECT_EQ(walker->selected_tile_s.get(), &T(2, 2));
        if (c.mode == efind_path::on_click) {
            EXPECT_EQ(gm->db_direction_order, before);
            EXPECT_FALSE(T(2, 2).has_path());
        }
    }
}

TEST_F(Hover, WhileWalkingOnlyTheTargetIsShownAndNothingIsSearched) {
    Build(3, 3);
    gm->find_path = efind_path::on_hover;
    Stand(0, 0);
    walker->moving = true;
    gm->hover_tile(&T(2, 2));
    EXPECT_EQ(Picture(), "..w/.../...");
    EXPECT_FALSE(T(2, 2).has_path());
}

TEST_F(Hover, AnUnreachableTileIsMarkedRedExceptInModeOnClick) {
    Build(3, 3);
    T(2, 2).add_wall(0);
    T(2, 2).add_wall(3);
    for (efind_path mode : {efind_path::once_per_turn, efind_path::on_hover, efind_path::on_click}) {
        gm->find_path = mode;
        SearchFrom(0, 0);
        gm->hover_tile(&T(2, 2));
        EXPECT_EQ(T(2, 2).color(), mode == efind_path::on_click ? walker->col : colors::invalid);
        EXPECT_EQ(T(0, 0).color(), walker->col);
    }
}

TEST_F(Hover, SwitchingTheModeOrTheSizeRepaintsForTheNewOneButNotDuringAWalk) {
    Build(3, 3);
    Stand(1, 1);
    gm->switch_mode(efind_path::max_tiles);
    EXPECT_EQ(Picture(), "bbb/bbb/bbb");  // nothing hovered yet: the reach alone
    gm->switch_mode(efind_path::on_hover);
    EXPECT_EQ(Picture(), ".../.../...");

    // The big walker needs its square: from the last column it steps to the nearest fit.
    Stand(2, 1);
    EXPECT_TRUE(gm->switch_big(true));
    EXPECT_TRUE(walker->big);
    EXPECT_EQ(walker->tile_s->xy(), glm::ivec2(1, 1));

    walker->moving = true;
    EXPECT_FALSE(gm->switch_big(false));
    EXPECT_TRUE(walker->big);
    gm->switch_mode(efind_path::once_per_turn);
    EXPECT_EQ(gm->find_path, efind_path::once_per_turn);
    // Not searched yet (a big walker's search would leave the last row without paths): that
    // waits for the arrival.
    EXPECT_TRUE(T(2, 2).has_path());
}

}  // namespace
}  // namespace gridtest
