/*
 * Drives whole walks through the same steps a player takes: hover a tile, right-click, let frames
 * pass, then check where the walker stands and what was searched or coloured. Most tests call
 * Settle before placing the walker, because the start routine would otherwise move it to a random
 * tile. The last two tests check that start routine itself, with tiles and without.
 */
#include <cmath>
#include <set>

#include "GridFixture.h"
#include "grid_demo/tile_colors.h"
#include "platform/core/Debug.h"
#include "platform/math/Random.h"

namespace gridtest {
namespace {

class Walk : public GridFixture {
protected:
    // Tiles the walker stands on, frame by frame, until it stops (at most `seconds`).
    Path Follow(double seconds) {
        Path visited{walker->tile_s->xy()};
        // The time limit ends the loop if the walker never arrives: 5 s allows about 300 ticks.
        for (double t = 0.0; t < seconds && walker->moving; t += kFrame) {
            engine_.Tick(kFrame);
            // Only a change of tile is recorded, so many frames on one tile give one entry, while
            // a tile entered again later would appear twice.
            if (walker->tile_s->xy() != visited.back()) visited.push_back(walker->tile_s->xy());
        }
        return visited;
    }
};

TEST_F(Walk, TheRequestIsIgnoredWhileWalkingOnTheOwnTileAndWithoutAPath) {
    Build(4, 4);
    // (3,3) is the corner, so walls on its left and lower sides close it completely.
    T(3, 3).add_wall(0);
    T(3, 3).add_wall(3);
    Settle();
    SearchFrom(0, 0);
    engine::LogCapture log;

    gm->hover_tile(&T(0, 0));  // the walker's own tile
    RightClick();
    EXPECT_FALSE(walker->moving);

    gm->hover_tile(&T(3, 3));  // walled off
    RightClick();
    EXPECT_FALSE(walker->moving);
    // The two refused clicks log this message once between them, and the click during the walk
    // below must not add another.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "no valid tile selected"), 1u);

    gm->hover_tile(&T(2, 0));
    RightClick();
    ASSERT_TRUE(walker->moving);
    gm->hover_tile(&T(0, 3));
    RightClick();  // still walking to (2,0)
    EXPECT_EQ(walker->tar_tile_s.get(), &T(2, 0));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "no valid tile selected"), 1u);
}

TEST_F(Walk, TheWalkerVisitsThePathInOrderThenSearchesAgainAndReHovers) {
    Build(4, 4);
    // The wall above (1,0) blocks the straight two-step way, so the path goes round by the left in
    // four.
    T(1, 0).add_wall(1);
    Settle();
    SearchFrom(1, 0);
    gm->hover_tile(&T(1, 2));
    const Path planned = PathTo(1, 2);
    EXPECT_EQ(planned, (Path{{0, 0}, {0, 1}, {0, 2}, {1, 2}}));
    RightClick();
    ASSERT_TRUE(walker->moving);
    EXPECT_TRUE(walker->db_moves[4]->gameObject().activeSelf());
    EXPECT_EQ(walker->db_moves[4]->position(), T(1, 2).transform().position());
    EXPECT_EQ(walker->move_speed, 2.0f);

    Path visited = Follow(5.0);
    EXPECT_FALSE(walker->moving);
    // The stored path leaves out the start tile, while the visited list begins with it.
    EXPECT_EQ(visited, (Path{{1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}}));
    EXPECT_TRUE(Near(walker->transform().position(), T(1, 2).transform().position()));
    EXPECT_FALSE(walker->db_moves[4]->gameObject().activeSelf());
    // Searched again from the new tile, and the selected tile re-hovered from there.
    EXPECT_EQ(PathTo(1, 2), (Path{{0, 2}, {1, 2}}));
    // The new search has to go round the same wall to get back.
    EXPECT_EQ(PathTo(1, 0), (Path{{0, 2}, {0, 1}, {0, 0}, {1, 0}}));
    EXPECT_EQ(T(1, 2).color(), walker->col);
    EXPECT_EQ(T(0, 0).color(), grid_demo::tile_colors::plain);
}

TEST_F(Walk, OnClickSearchesAtTheRequestAndTheBodyFacesTheWayWithoutNaNAfterwards) {
    Build(4, 4);
    gm->find_path = efind_path::on_click;
    Settle();
    // Placed after Settle and without a search, so a path to (3,0) can only come from the click.
    Stand(0, 0);
    walker->tr_body->SetLocalPosition({0.0f, 0.0f, 0.0f});
    gm->hover_tile(&T(3, 0));
    EXPECT_FALSE(T(3, 0).has_path());
    RightClick();
    ASSERT_TRUE(walker->moving);
    EXPECT_EQ(PathTo(3, 0).size(), 3u);
    engine_.RunFor(0.5, kFrame);
    // Walking along +x, the body has turned to face it.
    EXPECT_GT(walker->tr_body->forward().x, 0.9f);
    engine_.RunFor(3.0, kFrame);
    EXPECT_FALSE(walker->moving);
    EXPECT_TRUE(walker->body_looking);
    // Standing on the look marker: nothing to face, the body keeps its heading.
    const glm::vec3 facing = walker->tr_body->forward();
    // Normalising a zero-length direction would give NaN here.
    EXPECT_FALSE(std::isnan(facing.x) || std::isnan(facing.z));
    EXPECT_GT(facing.x, 0.9f);
}

TEST_F(Walk, ABodySetOffTheWalkersOriginStillArrives) {
    Build(3, 3);
    Settle();
    SearchFrom(0, 0);
    // The body is off the walker's origin in height and along z, and this must not keep the walk
    // from ending.
    walker->tr_body->SetLocalPosition({0.0f, 0.5f, 0.2f});
    gm->hover_tile(&T(0, 2));
    RightClick();
    engine_.RunFor(3.0, kFrame);
    EXPECT_FALSE(walker->moving);
    EXPECT_EQ(walker->tile_s.get(), &T(0, 2));
}

TEST_F(Walk, TheStartIsARandomTileButNeverTheLastOne) {
    Build(3, 2);
    std::set<const tile*> starts;
    for (unsigned seed = 0; seed < 60; ++seed) {
        engine::Random::InitState(seed);
        // Each round adds a new manager on the same tiles, so the start routine runs again with a
        // new seed.
        auto* other = engine::GameObject::Create("Grid")->AddComponent<grid_manager>();
        other->db_tiles = gm->db_tiles;
        other->char_s = walker;
        engine_.Tick(kFrame);
        // The routine first puts the walker on the front tile, wherever the last round left it,
        // and picks at random one tick later.
        EXPECT_EQ(walker->tile_s.get(), gm->db_tiles.front().get());  // until the short wait is over
        engine_.Tick(kFrame);
        starts.insert(walker->tile_s.get());
        EXPECT_EQ(walker->transform().position(), walker->tile_s->transform().position());
        // Removed so that it takes no part in the next round.
        engine::Destroy(&other->gameObject());
    }
    // Six tiles less the last leave five. With an even draw, 60 rounds miss a given tile about
    // once in 700,000 runs, and the fixed seeds make the outcome repeatable.
    EXPECT_EQ(starts.size(), 5u);
    EXPECT_EQ(starts.count(gm->db_tiles.back().get()), 0u);
}

TEST_F(Walk, AGridWithoutTilesStartsWithAWarningAndNoWalker) {
    engine::LogCapture log;
    Settle();
    EXPECT_FALSE(walker->tile_s);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no tiles"), 1u);
    // With no tile under the walker and none selected, hovering, searching and clicking must all
    // pass without effect.
    gm->hover_tile(nullptr);
    gm->find_paths_static(*walker);
    RightClick();
    EXPECT_FALSE(walker->moving);
}

}  // namespace
}  // namespace gridtest
