// Renders each world offscreen (SDL_VIDEODRIVER=offscreen needs no display) from a rider's view
// and from above, and checks the frames read: sky above, ground below, many colours. The PNGs go
// to $WORLD_SCREENSHOT_DIR when set, else to the test's temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/NativeAdHolder.h"
#include "scenes/world/ArenaWorld.h"
#include "scenes/world/CityWorld.h"

namespace scenes::test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct View {
    const char* name;
    glm::vec3 eye;     // (m)
    glm::vec3 target;  // (m)
};

// Owns an engine with a hidden window and one camera. A test builds its world into the active
// scene and then calls Shoot for one view after another. The two pointers refer to things held by
// the engine and stay null when SetUp skips.
class WorldScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument of 0 keeps a driver that is already set in the environment. This has
        // to come before the window opens, since SDL picks its video driver when it starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Render settings are static, so values from an earlier test would otherwise reach this
        // one.
        engine::RenderSettings::Reset();
        auto window = std::make_unique<engine::Window>();
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        std::string reason;
        // Leaves SetUp and skips the test body, so a machine without a usable context reports a
        // skip instead of a failure.
        if (!window->Open(options, reason)) GTEST_SKIP() << "no OpenGL 3.3 context here: " << reason;
        // The window's ownership moves to the module, so the local pointer is empty from here on.
        render_ = &engine_.AddModule<engine::RenderModule>(std::move(window));
        ASSERT_TRUE(render_->ready()) << render_->error();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera_ = cam->AddComponent<engine::Camera>();
        // The city view from above stands about 494 m from its target, so the far plane leaves
        // ample room behind it.
        camera_->farClipPlane = 1500.0f;
    }
    // GoogleTest runs this after a skipped SetUp as well, so it touches static state and not the
    // two pointers.
    void TearDown() override {
        engine::RenderSettings::Reset();
        engine::Screen::Reset();
    }

    static std::filesystem::path OutputDir() {
        const char* dir = std::getenv("WORLD_SCREENSHOT_DIR");
        std::filesystem::path path = dir ? dir : ::testing::TempDir();
        std::filesystem::create_directories(path);
        return path;
    }

    // Renders the view, saves it and checks the frame: a scene of many colours whose top and
    // bottom differ, with blue sky at the top when the view looks out rather than down.
    void Shoot(const std::string& world, const View& view, bool skyInFrame) {
        SCOPED_TRACE(view.name);
        camera_->transform().SetPosition(view.eye);
        camera_->transform().LookAt(view.target);
        // Frames have to run after the camera moves, or the frame read back would still show the
        // previous view.
        engine_.RunFrames(2, 1.0 / 60.0);
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        // A failed assertion here leaves Shoot and not the calling test, so the remaining views
        // are still taken.
        ASSERT_TRUE(render_->ReadFrame(rgba, w, h));
        std::string error;
        const auto path = OutputDir() / (world + "_" + view.name + ".png");
        EXPECT_TRUE(render_->SaveScreenshot(path.string(), error)) << error;

        auto at = [&](int x, int y) {
            // Four bytes per pixel, row by row from the top. In a frame 640 wide, pixel (320, 2)
            // starts at byte (2 * 640 + 320) * 4 = 6400.
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]);
        };
        std::set<int> colours;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            // Keeps the top five bits of each channel, so near-equal shades count once. The colour
            // (200, 100, 50) becomes 25, 12 and 6, packed as 25990.
            colours.insert((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
        }
        EXPECT_GE(colours.size(), 150u);
        // Mean colours of the top and bottom tenth of the frame: sky and ground must differ.
        auto band = [&](int from, int to) {
            glm::vec3 sum(0.0f);
            for (int y = from; y < to; ++y) {
                for (int x = 0; x < w; x += 4) sum += at(x, y);
            }
            // Every fourth column is sampled, and (w + 3) / 4 is that number rounded up. For 640
            // by 360 the top band has 36 rows of 160 samples, 5760 in all.
            return sum / static_cast<float>((to - from) * ((w + 3) / 4));
        };
        const glm::vec3 top = band(0, h / 10);
        const glm::vec3 bottom = band(h - h / 10, h);
        // Channels run from 0 to 255, so this is a distance in colour space; a blank or evenly
        // filled frame gives 0.
        EXPECT_GT(glm::length(top - bottom), 30.0f) << "top and bottom of the frame look alike";
        if (skyInFrame) {
            const glm::vec3 sky = at(w / 2, 2);
            // Blue must clearly exceed red, which a grey or white top of frame would not satisfy.
            EXPECT_GT(sky.b, sky.r + 10.0f) << "sky at the top";
        }
        EXPECT_GT(render_->stats().drawn, 5);
    }

    engine::Engine engine_;
    engine::RenderModule* render_ = nullptr;
    engine::Camera* camera_ = nullptr;
};

TEST_F(WorldScreenshotTest, ArenaReadsFromTheGridAndFromAbove) {
    ArenaWorld world = BuildArenaWorld(engine_.activeScene());
    const glm::vec3 p = world.start.position;
    const glm::vec3 f = world.start.forward();
    // A chase view: 9 m behind the start and 3 m up, looking at a point 40 m ahead.
    Shoot("arena", {"rider", p - f * 9.0f + glm::vec3(0.0f, 3.0f, 0.0f), p + f * 40.0f}, true);
    Shoot("arena", {"start", world.playerSpawn.position + glm::vec3(-4.0f, 4.0f, -8.0f), world.start.position}, true);
    // The camera looks down from 150 m, so the sky check is switched off.
    Shoot("arena", {"above", {-120.0f, 150.0f, -170.0f}, {60.0f, 0.0f, 20.0f}}, false);
    for (const auto& board : {world.adTrackRight1, world.adTrackLeft1, world.adTrackLeft2, world.adTrackLeft3}) {
        // The builder leaves the boards inactive, so they have to be shown before the last view.
        board->SetActive(true);
    }
    Shoot("arena", {"boards", {-4.0f, 5.0f, -10.0f}, {0.0f, 2.0f, 60.0f}}, true);
}

TEST_F(WorldScreenshotTest, CityReadsFromTheStreetAndFromAbove) {
    CityWorld world = BuildCityWorld(engine_.activeScene());
    const glm::vec3 p = world.start.position;
    const glm::vec3 f = world.start.forward();
    Shoot("city", {"rider", p - f * 9.0f + glm::vec3(0.0f, 3.0f, 0.0f), p + f * 40.0f}, true);
    const glm::vec3 spawn = world.playerSpawn.position;
    Shoot("city", {"start", spawn - world.playerSpawn.forward() * 7.0f + glm::vec3(0.0f, 3.5f, 0.0f),
                   world.placeholderSpots[2].position}, false);
    Shoot("city", {"plaza", {-40.0f, 25.0f, -60.0f}, {0.0f, 0.0f, 5.0f}}, true);
    Shoot("city", {"above", {-260.0f, 260.0f, -330.0f}, {0.0f, 0.0f, 0.0f}}, false);
    world.adCity1->SetActive(true);
    world.adCity2->SetActive(true);
    // A rider in the first board's volume: its native ad is drawn on the face.
    engine::AdNetworkSdk::Reset();
    engine::GameObject* rider = engine::GameObject::Create("Rider");
    rider->tag = "Player";
    // The trigger is called directly with a collider on a player-tagged object, so no rider has to
    // be driven into the volume.
    world.adCity1->GetComponent<engine::NativeAdHolder>()->OnTriggerEnter(*rider->AddComponent<engine::BoxCollider>());
    // Waits for the format's own load time plus a tenth of a second, so the ad has arrived before
    // it is counted and photographed.
    engine_.RunFor(engine::AdNetworkSdk::FormatProfile(engine::AdNetworkFormat::Native).loadSeconds + 0.1, 1.0 / 60.0);
    EXPECT_EQ(world.adCity1->GetComponent<engine::NativeAdHolder>()->adsShown(), 1);
    Shoot("city", {"board", p + glm::vec3(-5.0f, 3.0f, -14.0f), world.adCity1->transform().position()}, true);
    engine::AdNetworkSdk::Reset();
}

}  // namespace
}  // namespace scenes::test
