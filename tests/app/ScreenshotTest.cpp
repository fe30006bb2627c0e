// The game renders its test ride offscreen: lit primitives in the 3D area and the HUD on top.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <tuple>

#include "platform/render/PngFile.h"
#include "support/ProcessRunner.h"

using testsupport::RunProcess;
using testsupport::TempFolder;

namespace {

struct Image {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    // Distinct colours in a rectangle given in fractions of the image (top-left origin).
    std::size_t ColoursIn(float x0, float y0, float x1, float y1) const {
        std::set<std::tuple<int, int, int>> colours;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                colours.insert({p[0] / 8, p[1] / 8, p[2] / 8});  // ignore dithering-level noise
            }
        }
        return colours.size();
    }
};

}  // namespace

TEST(ScreenshotTest, TestRideShowsAShadedSceneAndTheHud) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempFolder data;
    const std::string shot = (data.path / "shot.png").string();
    auto r = RunProcess(BIKEGAME_EXE, {"--scene", "TestRide", "--screenshot", shot, "--data-dir", data.path.string()});
    if (r.err.find("no display available") != std::string::npos) GTEST_SKIP() << "no OpenGL context here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;

    Image image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot, image.rgba, image.width, image.height, error)) << error;
    EXPECT_GE(image.width, 640);
    // The 3D area around the bike: sky, ground shades, the bike and its shadow.
    EXPECT_GE(image.ColoursIn(0.3f, 0.2f, 0.7f, 0.7f), 12u);
    // The touch buttons at the bottom right: several fills plus their labels.
    EXPECT_GE(image.ColoursIn(0.7f, 0.45f, 0.95f, 0.9f), 6u);
}

// The first frame a window shows is the start scene already built: the splash panel with
// its title, not the empty frame before the scene landed.
TEST(ScreenshotTest, TheFirstFrameShowsTheSplash) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempFolder data;
    const std::string shot = (data.path / "first.png").string();
    auto r = RunProcess(BIKEGAME_EXE, {"--screenshot", shot, "--screenshot-frames", "1", "--data-dir", data.path.string()});
    if (r.err.find("no display available") != std::string::npos) GTEST_SKIP() << "no OpenGL context here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;

    Image image;
    std::string error;
    ASSERT_TRUE(engine::PngFile::Read(shot, image.rgba, image.width, image.height, error)) << error;
    const unsigned char* corner = &image.rgba[(static_cast<size_t>(image.height - 4) * image.width + 4) * 4];
    EXPECT_NEAR(corner[0], 0.08 * 255, 3) << "the splash panel covers the window";
    EXPECT_NEAR(corner[2], 0.1 * 255, 3);
    EXPECT_GE(image.ColoursIn(0.3f, 0.35f, 0.7f, 0.5f), 4u) << "the title is drawn";
}
