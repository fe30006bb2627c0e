// The grid demo scene as a player meets it: the mouse over a tile shows the way, the right
// button walks there, the panel switches the mode and the walker's size.
#include <gtest/gtest.h>

#include "grid_demo/character.h"
#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "grid_demo/tile_colors.h"
#include "grid_demo/tile_pointer.h"
#include "grid_demo/walls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiKeyBinding.h"
#include "platform/ui/UiModule.h"
#include "scenes/GridDemoScene.h"
#include "scenes/SceneRegistry.h"

namespace scenes {
namespace {

using grid_demo::efind_path;
using grid_demo::tile;
namespace colors = grid_demo::tile_colors;

// Plays the grid demo without drawing it, through fed mouse input and panel buttons found by name,
// then reads the tiles' colours and paths and the walker's state. Input takes effect in the tick
// after it is fed, so the helpers feed first and tick afterwards. The tests that check ways first
// put the walker on a known tile, which makes the path lengths predictable. The registry test
// loads the scene again by name and looks its objects up there instead of using the fixture's
// parts_.
constexpr double kFrame = 1.0 / 60.0;

// Input and Screen are static and outlive a single test, so both are reset before the modules are
// added, and the input once more at the end.
class GridDemoScene : public ::testing::Test {
protected:
    GridDemoScene() {
        engine::Input::Reset();
        engine::Screen::Reset();
        // The input side gets the same size as Screen, whose height PointAt uses to flip its y
        // coordinate.
        engine::Input::SetScreenSize(engine::Screen::width(), engine::Screen::height());
        engine_.AddModule<engine::InputModule>();
        engine_.AddModule<engine::UiModule>();
        parts_ = BuildGridDemoWith({});
        engine_.RunFrames(3, kFrame);  // the walker takes its start tile
    }
    ~GridDemoScene() override { engine::Input::Reset(); }

    // Tiles lie column by column, ten to a column: (6, 2) is index 62, and the last of the 160,
    // (15, 9), is index 159. Keep y within 0 to 9, as a y of 10 would land in the next column.
    tile& T(int x, int y) { return *parts_.grid->db_tiles[static_cast<std::size_t>(x * 10 + y)]; }
    // Moves the mouse onto a tile as the camera shows it.
    void PointAt(const tile& t) {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(t.transform().position());
        // The camera's screen y grows upwards and the pointer's downwards, hence the flip: on a
        // screen 720 high, 100 becomes 620.
        engine::Input::FeedPointerPosition(screen.x, static_cast<float>(engine::Screen::height()) - screen.y);
        engine_.Tick(kFrame);
    }
    // Press and release get a frame each, so the scene sees the button down in one tick and up in
    // the next.
    void RightClick() {
        engine::Input::FeedMouseButton(1, true);
        engine_.Tick(kFrame);
        engine::Input::FeedMouseButton(1, false);
        engine_.Tick(kFrame);
    }
    // Presses the component directly, so the mouse stays where PointAt left it. A missing button
    // ends only this helper, not the calling test.
    void Press(const char* button) {
        engine::GameObject* go = engine::GameObject::Find(button);
        ASSERT_TRUE(go) << button;
        go->GetComponent<engine::Button>()->Press();
        engine_.Tick(kFrame);
    }

    engine::Engine engine_;
    GridDemoParts parts_;
};

TEST_F(GridDemoScene, IsRegisteredByNameAndStartsWithTheWalkerOnAReachableGrid) {
    // The scene has to be registered before it can be loaded by name.
    RegisterAll();
    engine::SceneManager::LoadScene(kGridDemoSceneName);
    engine_.RunFrames(3, kFrame);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "GridDemo");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), kGridDemoBuildIndex);
    auto* grid = engine::GameObject::Find("GridManager")->GetComponent<grid_demo::grid_manager>();
    ASSERT_EQ(grid->db_tiles.size(), 160u);
    ASSERT_TRUE(grid->char_s->tile_s);
    EXPECT_TRUE(grid->char_s->tile_s->has_path());  // searched from the start: its own way back
    EXPECT_TRUE(engine::GameObject::Find("tile_13_7")->GetComponent<grid_demo::walls>()->shown(0));
}

TEST_F(GridDemoScene, TheMouseShowsTheWayAndTheRightButtonWalksIt) {
    grid_demo::character& walker = *parts_.walker;
    walker.place_on(T(1, 1));
    // The ways are searched from the walker's tile, so this has to follow place_on.
    parts_.grid->find_paths_static(walker);
    PointAt(T(6, 2));
    EXPECT_EQ(parts_.pointer->current(), &T(6, 2));
    EXPECT_EQ(walker.selected_tile_s.get(), &T(6, 2));
    const std::vector<tile*> way = T(6, 2).db_path_lowest();
    // Five tiles along x and one along y make six steps. The list leaves out the start tile, which
    // is why (1, 1) is checked separately below.
    ASSERT_EQ(way.size(), 6u);
    for (const tile* step : way) EXPECT_EQ(step->color(), walker.col);
    EXPECT_EQ(T(1, 1).color(), walker.col);
    EXPECT_EQ(T(6, 6).color(), colors::plain);

    RightClick();
    ASSERT_TRUE(walker.moving);
    // Four seconds are 240 frames, the time allowed for walking the six steps.
    engine_.RunFor(4.0, kFrame);
    EXPECT_FALSE(walker.moving);
    EXPECT_EQ(walker.tile_s.get(), &T(6, 2));

    PointAt(T(13, 8));  // inside the closed room
    EXPECT_EQ(T(13, 8).color(), colors::invalid);
}

TEST_F(GridDemoScene, ThePanelSwitchesTheModeAndTheBigWalker) {
    grid_demo::character& walker = *parts_.walker;
    walker.place_on(T(0, 0));
    Press("OnHoverButton");
    EXPECT_EQ(parts_.grid->find_path, efind_path::on_hover);
    PointAt(T(3, 0));
    EXPECT_EQ(T(3, 0).db_path_lowest().size(), 3u);  // searched on entering the tile

    Press("MaxTilesButton");
    EXPECT_EQ(parts_.grid->find_path, efind_path::max_tiles);
    EXPECT_EQ(T(15, 9).color(), colors::plain);  // out of reach
    // Two along x and five along y make seven steps, still within reach. (3, 5) is at least eight
    // steps away and gets no path.
    EXPECT_EQ(T(2, 5).db_path_lowest().size(), 7u);  // up the open left edge, over the wall's end
    EXPECT_FALSE(T(3, 5).has_path());

    engine::GameObject& big = *engine::GameObject::Find("BigToggle");
    EXPECT_TRUE(big.GetComponent<engine::UiKeyBinding>()) << "B switches it";
    EXPECT_EQ(big.transform().Find("KeyText"), nullptr) << "its label names the key; the box stays clear";
    big.GetComponent<engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(walker.big);
    EXPECT_EQ(walker.tr_body->localScale().x, 2.0f);
    EXPECT_EQ(walker.tile_s.get(), &T(0, 0));  // the square fits at the corner
}

}  // namespace
}  // namespace scenes
