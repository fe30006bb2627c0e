// The grid demo drawn offscreen: a hovered way shows in the walker's colour on the board, an
// unreachable tile in red, plain tiles let the board show through. The PNGs go to
// $WORLD_SCREENSHOT_DIR when set, else to the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "grid_demo/character.h"
#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "scenes/GridDemoScene.h"

namespace scenes {
namespace {

using grid_demo::tile;

// Draws the grid demo into a hidden 640 by 360 window and judges the hover colours from the pixels
// read back. Shoot runs frames, copies the picture into rgba_ with its width_ and height_, and
// saves it as a PNG; Pixel then looks up a tile's middle in that copy. After a change to the
// board, Shoot must therefore run before Pixel, or Pixel reads the earlier picture. Where no
// suitable OpenGL context can be opened, the tests are skipped.
class GridDemoScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment. It has to be in place
        // before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::RenderSettings::Reset();
        auto window = std::make_unique<engine::Window>();
        engine::WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.hidden = true;
        std::string reason;
        // The skip leaves SetUp at once and the test body does not run, so render_ is not used
        // while null; TearDown still runs.
        if (!window->Open(options, reason)) GTEST_SKIP() << "no OpenGL 3.3 context here: " << reason;
        render_ = &engine_.AddModule<engine::RenderModule>(std::move(window));
        ASSERT_TRUE(render_->ready()) << render_->error();
        parts_ = BuildGridDemoWith({});
        engine_.RunFrames(3, 1.0 / 60.0);
    }
    void TearDown() override {
        engine::RenderSettings::Reset();
        engine::Screen::Reset();
    }

    tile& T(int x, int y) { return *parts_.grid->db_tiles[static_cast<std::size_t>(x * 10 + y)]; }

    void Shoot(const std::string& name) {
        // Frames run first so that a hover change made just before the call is in the picture.
        engine_.RunFrames(2, 1.0 / 60.0);
        ASSERT_TRUE(render_->ReadFrame(rgba_, width_, height_));
        const char* dir = std::getenv("WORLD_SCREENSHOT_DIR");
        std::filesystem::path path = dir ? dir : ::testing::TempDir();
        std::filesystem::create_directories(path);
        std::string error;
        // A failed save does not stop the test, as the colour checks need only rgba_, which is
        // already filled.
        EXPECT_TRUE(render_->SaveScreenshot((path / ("grid_" + name + ".png")).string(), error)) << error;
    }
    // The drawn colour (0..255) at the middle of a tile.
    glm::vec3 Pixel(const tile& t) const {
        const glm::vec3 p = engine::Camera::main()->WorldToScreenPoint(t.transform().position());
        // Rows in the copy count from the top, the camera's y from the bottom: with a height of
        // 360, y 0 is row 359.
        const int x = static_cast<int>(p.x), y = height_ - 1 - static_cast<int>(p.y);
        // Four bytes per pixel, row after row: at width 640, x 10 in row 2 starts at (2 * 640 +
        // 10) * 4 = 5160.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }

    engine::Engine engine_;
    engine::RenderModule* render_ = nullptr;
    GridDemoParts parts_;
    std::vector<unsigned char> rgba_;
    int width_ = 0, height_ = 0;
};

TEST_F(GridDemoScreenshot, AHoveredWayIsDrawnInTheWalkersColourAndTheClosedRoomInRed) {
    grid_demo::character& walker = *parts_.walker;
    walker.place_on(T(1, 1));
    parts_.grid->find_paths_static(walker);
    // This fixture has no input module, so the hover is set on the manager directly.
    parts_.grid->hover_tile(&T(6, 2));
    Shoot("hover_path");
    for (const tile* step : T(6, 2).db_path_lowest()) {
        const glm::vec3 c = Pixel(*step);
        // Margins between channels, rather than exact values, leave room for shading and blending.
        EXPECT_GT(c.g, c.r + 80.0f) << step->gameObject().name;
        EXPECT_GT(c.g, c.b + 60.0f) << step->gameObject().name;
    }
    const glm::vec3 board = Pixel(T(6, 7));
    EXPECT_LT(board.g, 120.0f) << "a plain tile shows the dark board";

    parts_.grid->hover_tile(&T(13, 8));
    Shoot("unreachable");
    const glm::vec3 red = Pixel(T(13, 8));
    EXPECT_GT(red.r, red.g + 100.0f);
    EXPECT_GT(red.r, red.b + 100.0f);
}

}  // namespace
}  // namespace scenes
