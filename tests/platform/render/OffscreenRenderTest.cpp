// Renders small scenes through the real window, renderer and frame loop on whatever GL the
// machine has (SDL_VIDEODRIVER=offscreen gives EGL without a display) and checks the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <unistd.h>
#include <imgui.h>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

using namespace engine;

namespace {

// Small enough to render quickly; fixed pixel positions in the tests, such as the HUD sample at
// (40, 25), assume this size.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
    // The usual Rec. 601 weights. They add up to 1, so the result stays on the 0 to 255 scale of
    // the channels.
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// Tightly packed RGBA bytes, four per pixel, with no padding between rows. ReadFrame and
// PngFile::Read both fill it, so the same checks serve live frames and saved files.
struct Image {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    Rgb At(int x, int y) const {
        // x and y must lie inside the image. At width 320, pixel (40, 25) starts at byte (25 * 320
        // + 40) * 4 = 32160.
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // The pixel a world point lands on (image rows start at the top).
    Rgb AtWorld(const Camera& camera, glm::vec3 world) const {
        glm::vec3 s = camera.WorldToScreenPoint(world);
        // Screen points count y upwards from the bottom, so the row is flipped: in a 240-row image
        // screen y 0 becomes row 239.
        return At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    }
    // Counts colours after dropping the low three bits of each channel, so that slight shading
    // noise is not counted: 200 and 207 both become 25. The three 5-bit values are packed into one
    // int as the set's key.
    int DistinctColours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            seen.insert((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
        }
        return static_cast<int>(seen.size());
    }
};

// These need a process where video has not started yet, so they come first.
// Opening with a driver that does not exist fails with a reason instead of crashing.
TEST(WindowOpen, UnknownDriverGivesReason) {
    // SDL reads the driver variable when video starts, so changing it later would have no effect
    // on this test.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already started in this process; its driver is fixed";
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Window window;
    std::string reason;
    // The checks here are non-fatal so that the test always reaches the last line, which restores
    // the environment for the tests after it.
    EXPECT_FALSE(window.Open({}, reason));
    EXPECT_FALSE(window.isOpen());
    EXPECT_NE(reason.find("no display available"), std::string::npos) << reason;
    std::string availability;
    EXPECT_FALSE(Window::Available(availability, true));
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowOpen, FallbackDriverCountsAsNoDisplay) {
    // With a display server present SDL could open a real window, and there would be no fallback
    // to test.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is available here";
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already started in this process; its driver is fixed";
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    unsetenv("SDL_VIDEODRIVER");
    std::string reason;
    bool available = Window::Available(reason, false);
    // Restored before the checks. No else is needed, as a variable that was not set before is
    // already unset.
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_FALSE(available);
    EXPECT_NE(reason.find("no display"), std::string::npos) << reason;
}


// Records each callback in order, so a test can check both the values and how many times they were
// reported.
struct PauseRecorder : Component {
    std::vector<bool> pauses;
    std::vector<bool> focus;
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
    void OnApplicationFocus(bool f) override { focus.push_back(f); }
};

// Gives each test a fresh engine with a hidden window and a render module, plus helpers that build
// a known scene, render it and sample pixels. The engine belongs to the fixture object, but
// overlays, RenderSettings, Screen and the quit flag are global and outlive it, so SetUp and
// TearDown reset them around each test.
class OffscreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keep a driver the caller chose; otherwise render without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Reset before the window opens, so that neither the window nor the module starts from
        // settings left by another test.
        RenderSettings::Reset();
        Application::ResetQuit();
        auto window = std::make_unique<Window>();
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        std::string reason;
        // Skipping in SetUp also skips the test body, so no test sees a null render_. TearDown
        // still runs and must work without a window.
        if (!window->Open(options, reason)) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << reason;
        // The module takes ownership of the window. render_ only points at the module, which the
        // engine holds, so it must not be used after engine_ is gone.
        render_ = &engine_.AddModule<RenderModule>(std::move(window));
        ASSERT_TRUE(render_->ready()) << render_->error();
    }
    void TearDown() override {
        // The overlay list is global; a HUD left registered would be drawn over the next test's
        // frames.
        for (int id : overlays_) RemoveOverlay(id);
        RenderSettings::Reset();
        Screen::Reset();
    }

    GameObject* Box(const char* name, glm::vec3 position, glm::vec3 size, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        // The box is centred on its position, so a box of size 2 at y = 1 stands on the ground
        // with its top at y = 2, which is where the colour checks sample.
        go->transform().SetLocalScale(size);
        go->AddComponent<MeshRenderer>(PrimitiveType::Box, Material::Solid(color));
        return go;
    }

    // Ground, a red box casting a shadow to its left, two more boxes, the sun and a camera.
    void BuildScene() {
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::MakePlane(40, 40)),
                                           Material::Solid(Color(0.6f, 0.6f, 0.6f)));
        Box("Red", {0, 1, 0}, glm::vec3(2), Color(0.9f, 0.1f, 0.1f));
        Box("Green", {-5, 0.5f, 4}, glm::vec3(1), Color(0.1f, 0.8f, 0.2f));
        Box("Blue", {4, 0.5f, 3}, glm::vec3(1), Color(0.1f, 0.2f, 0.9f));

        GameObject* sun = GameObject::Create("Sun");
        // The sun needs no position: its direction alone decides the shading and where the shadow
        // falls.
        sun->transform().SetForward(lightDirection);
        sun->AddComponent<Light>();

        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        // The camera looks along +z and slightly down, so it sees both the top of the red box and
        // its front face at z = -1.
        cam->transform().SetPosition({0, 5, -12});
        cam->transform().LookAt({0, 1, 0});
        camera_ = cam->AddComponent<Camera>();
    }

    // The scene of BuildScene with the magenta HUD rectangle of HudOverlay.
    void ExpectLitShadowedSceneWithHud(const Image& image) const {
        // The centre of the HUD rectangle, which spans 10 to 70 across and 10 to 40 down.
        Rgb hud = image.At(40, 25);
        EXPECT_GT(hud.r, 240);
        EXPECT_LT(hud.g, 20);
        EXPECT_GT(hud.b, 240);

        Rgb red = image.AtWorld(*camera_, {0, 2, 0});
        // Colours are compared as ratios between channels, because lighting changes the brightness
        // but should leave the box's own colour dominant.
        EXPECT_GT(red.r, 2 * red.g) << "red box top";
        Rgb green = image.AtWorld(*camera_, {-5, 1, 4});
        EXPECT_GT(green.g, 2 * green.r) << "green box top";
        Rgb blue = image.AtWorld(*camera_, {4, 1, 3});
        EXPECT_GT(blue.b, 2 * blue.r) << "blue box top";

        Rgb sky = image.At(kWidth / 2, 2);
        EXPECT_GT(sky.b, sky.r) << "sky at the top of the frame";

        Rgb lit = image.AtWorld(*camera_, litGround);
        Rgb shadowed = image.AtWorld(*camera_, shadowedGround);
        // Both points lie on the same grey ground, so a difference in brightness comes from the
        // light and not from the material.
        EXPECT_LT(shadowed.luma(), 0.8f * lit.luma()) << "shadowed ground should be darker than lit ground";

        Rgb top = image.AtWorld(*camera_, {0, 2, 0});
        Rgb front = image.AtWorld(*camera_, {0, 1, -1});
        // The direction back to the light is about (0.69, 0.69, 0.21). The top faces it with a dot
        // product of 0.69, while the front, facing -z, gets -0.21 and so no direct light.
        EXPECT_GT(top.luma(), 1.3f * front.luma()) << "the face towards the light should be brighter";
    }

    void HudOverlay() {
        overlays_.push_back(AddOverlay(0, [] {
            ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(10, 10), ImVec2(70, 40), IM_COL32(255, 0, 255, 255));
        }));
    }

    // Runs two frames at a fixed step and reads the result back. The stats that tests look at
    // afterwards belong to these frames too. The read uses a non-fatal check because a fatal one
    // is not allowed in a function that returns a value.
    Image RenderFrame() {
        engine_.RunFrames(2, 1.0 / 60.0);
        Image image;
        EXPECT_TRUE(render_->ReadFrame(image.rgba, image.width, image.height));
        return image;
    }

    // Light travelling left, down and towards the camera: the red box's top is lit, its
    // front is not, and its shadow falls on the ground to its left.
    const glm::vec3 lightDirection = glm::normalize(glm::vec3(-1.0f, -1.0f, -0.3f));
    // Going back towards the light by (0.5, 0.5, 0.15) reaches (-1, 0.5, -0.15), on the red box's
    // left face, so the box blocks the sun here.
    const glm::vec3 shadowedGround{-1.5f, 0.0f, -0.3f};
    // From here the way to the light leads to larger x, away from the red box, and passes the blue
    // box at a distance.
    const glm::vec3 litGround{3.0f, 0.0f, -3.0f};

    Engine engine_;
    RenderModule* render_ = nullptr;
    Camera* camera_ = nullptr;
    // Ids to remove in TearDown. A test that adds an overlay itself must put its id in here as
    // well.
    std::vector<int> overlays_;
};

TEST_F(OffscreenRenderTest, ScreenshotOfLitShadowedSceneWithHud) {
    BuildScene();
    HudOverlay();
    auto path = std::filesystem::temp_directory_path() / "bike_render_test_shot.png";
    // A file left by an earlier run must not pass for this run's screenshot.
    std::filesystem::remove(path);

    FrameLoopOptions options;
    options.screenshotPath = path.string();
    options.screenshotFrames = 3;
    FrameLoopResult result = RunFrameLoop(engine_, *render_, options);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_TRUE(result.screenshotSaved);
    EXPECT_EQ(result.frames, 3);

    Image image;
    std::string error;
    ASSERT_TRUE(PngFile::Read(path.string(), image.rgba, image.width, image.height, error)) << error;
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // A blank or single-colour frame fails here, before the individual points are looked at.
    EXPECT_GE(image.DistinctColours(), 12);

    ExpectLitShadowedSceneWithHud(image);
    std::filesystem::remove(path);
}

// A first frame of UI alone builds nothing for the 3D scene; the frames after it warm the
// scene up without showing any of it, and the scene then draws as it does from cold.
TEST_F(OffscreenRenderTest, SceneWarmsUpBehindUiFramesThenDrawsAsUsual) {
    HudOverlay();
    // Exactly one frame, because the claim is about the first one; RenderFrame would run two and
    // could already start the warm-up.
    engine_.RunFrames(1, 1.0 / 60.0);
    EXPECT_FALSE(render_->sceneWarmedUp());
    engine_.RunFrames(3, 1.0 / 60.0);
    EXPECT_TRUE(render_->sceneWarmedUp());
    Image ui;
    ASSERT_TRUE(render_->ReadFrame(ui.rgba, ui.width, ui.height));
    const Color& horizon = RenderSettings::skyHorizon;
    // The middle and both lower corners, all outside the HUD rectangle. With no camera the frame
    // there should be the plain horizon colour, within 2 of 255 for rounding.
    for (auto [x, y] : {std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth - 5, kHeight - 5}, std::pair{5, kHeight - 5}}) {
        EXPECT_NEAR(ui.At(x, y).r, horizon.r * 255, 2) << "no warm-up draw shows at " << x << "," << y;
        EXPECT_NEAR(ui.At(x, y).b, horizon.b * 255, 2);
    }

    BuildScene();
    ExpectLitShadowedSceneWithHud(RenderFrame());
}

// Frames of UI alone go straight into the window and cannot be read back; frames of the
// scene still go through the renderer's framebuffer.
TEST_F(OffscreenRenderTest, UnreadableFramesOfUiGoStraightToTheWindow) {
    render_->SetFramesReadable(false);
    HudOverlay();
    engine_.RunFrames(1, 1.0 / 60.0);
    Image image;
    EXPECT_FALSE(render_->ReadFrame(image.rgba, image.width, image.height));
    std::string error;
    EXPECT_FALSE(render_->SaveScreenshot((std::filesystem::temp_directory_path() / "bike_unread.png").string(), error));
    EXPECT_NE(error.find("straight to the window"), std::string::npos) << error;

    BuildScene();
    // RenderFrame expects ReadFrame to succeed, so this also shows that scene frames can be read
    // although readable frames are still switched off.
    ExpectLitShadowedSceneWithHud(RenderFrame());
}

// The offscreen window's swap does not flush: frames drawn straight into it must not pile up
// in the driver (each would keep a frame's worth of memory).
TEST_F(OffscreenRenderTest, FramesDrawnStraightToTheWindowDoNotPileUp) {
    render_->SetFramesReadable(false);
    HudOverlay();
    // The second field of statm is the resident size in pages, turned into KB here. Where the file
    // does not exist both readings are 0 and the check passes.
    auto residentKb = [] {
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return resident * (::sysconf(_SC_PAGESIZE) / 1024);
    };
    // The first frames set up fonts, buffers and caches; running them before the baseline keeps
    // those one-time costs out of the measurement.
    engine_.RunFrames(20, 1.0 / 60.0);
    const long before = residentKb();
    engine_.RunFrames(300, 1.0 / 60.0);
    // 320 x 240 pixels of 4 bytes are 300 KB. The limit of 30 frames is 9000 KB, while keeping all
    // 300 would take about 90000 KB, so ordinary allocator noise does not matter.
    const long frameKb = kWidth * kHeight * 4 / 1024;
    EXPECT_LT(residentKb() - before, 30 * frameKb) << "300 frames kept about a frame each";
}

TEST_F(OffscreenRenderTest, ShadowsSettingSwitchesTheShadowOff) {
    BuildScene();
    Image withShadows = RenderFrame();
    EXPECT_TRUE(render_->stats().shadowPass);
    EXPECT_GT(render_->stats().shadowCasters, 0);

    // Takes effect from the next frame on the same scene; TearDown resets it for the following
    // tests.
    RenderSettings::shadows = false;
    Image without = RenderFrame();
    EXPECT_FALSE(render_->stats().shadowPass);

    float lit = without.AtWorld(*camera_, litGround).luma();
    float wasShadowed = without.AtWorld(*camera_, shadowedGround).luma();
    EXPECT_NEAR(wasShadowed, lit, 0.08f * lit) << "with shadows off the ground is lit evenly";
    // Compares the same ground point with and without shadows, which rules out the material or the
    // view angle as the cause of the darkening.
    EXPECT_LT(withShadows.AtWorld(*camera_, shadowedGround).luma(), 0.8f * wasShadowed);
}

TEST_F(OffscreenRenderTest, DisabledAndInactiveRenderersAreNotDrawn) {
    BuildScene();
    GameObject* red = GameObject::Find("Red");
    ASSERT_NE(red, nullptr);
    RenderFrame();
    // The baseline for both checks below, so the test does not depend on how many objects the
    // scene holds.
    int drawnAll = render_->stats().drawn;

    red->GetComponent<MeshRenderer>()->SetEnabled(false);
    Image hidden = RenderFrame();
    EXPECT_EQ(render_->stats().drawn, drawnAll - 1);
    Rgb behind = hidden.AtWorld(*camera_, {0, 1, -1});
    // With the box gone the view ray goes on to the grey ground at about z = 1.75, where red and
    // green are close. The box's own colour has far more red than green and would fail.
    EXPECT_LT(behind.r, behind.g + 40) << "no red where the box was";

    // Switched back on first, so that the second drop by one can only come from the inactive green
    // object.
    red->GetComponent<MeshRenderer>()->SetEnabled(true);
    GameObject::Find("Green")->SetActive(false);
    RenderFrame();
    EXPECT_EQ(render_->stats().drawn, drawnAll - 1);
}

TEST_F(OffscreenRenderTest, ObjectsBehindTheCameraAreCulled) {
    BuildScene();
    // The camera is at z = -12 looking towards +z, so this box is 18 units behind it.
    Box("Behind", {0, 5, -30}, glm::vec3(1), Color::Yellow());
    RenderFrame();
    EXPECT_GE(render_->stats().culled, 1);
}

TEST_F(OffscreenRenderTest, WithoutCameraTheFrameIsSkyAndHud) {
    overlays_.push_back(AddOverlay(0, [] {
        ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(50, 50), IM_COL32(0, 255, 0, 255));
    }));
    // No scene is built, so there is no camera, and the frame consists of the background and the
    // overlay.
    Image image = RenderFrame();
    Rgb hud = image.At(20, 20);
    EXPECT_GT(hud.g, 240);
    EXPECT_LT(hud.r, 20);
    Rgb rest = image.At(kWidth - 10, kHeight - 10);
    const Color& horizon = RenderSettings::skyHorizon;
    EXPECT_NEAR(rest.r, horizon.r * 255, 2);
    EXPECT_NEAR(rest.b, horizon.b * 255, 2);
}

TEST_F(OffscreenRenderTest, ThrowingOverlayIsLoggedAndLaterOverlaysStillDraw) {
    overlays_.push_back(AddOverlay(0, [] {
        // The exception skips ImGui::End, so this window is still open when the overlay is left.
        ImGui::Begin("Half built");
        throw std::runtime_error("boom");
    }));
    // The higher order puts this overlay after the throwing one, so its rectangle shows only if
    // drawing went on.
    overlays_.push_back(AddOverlay(1, [] {
        ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(50, 50), IM_COL32(255, 0, 0, 255));
    }));
    LogCapture capture;
    Image image = RenderFrame();
    // At least one rather than exactly one, because RenderFrame runs two frames and the overlay
    // may throw in both.
    EXPECT_GE(capture.Count(LogLevel::Error, "boom"), 1u);
    EXPECT_GT(image.At(20, 20).r, 240);
}

TEST_F(OffscreenRenderTest, WindowEventsReachApplicationFocusAndPause) {
    GameObject* go = GameObject::Create("Listener");
    auto* recorder = go->AddComponent<PauseRecorder>();
    Uint32 id = SDL_GetWindowID(render_->window().sdlWindow());
    // SDL copies the event into its queue, so the local one may go out of scope. Nothing is
    // handled until PumpEvents runs.
    auto push = [id](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_FOCUS_LOST);  // repeated: reported once
    push(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(render_->window().PumpEvents());
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(render_->window().minimised());
    long long before = render_->framesRendered();
    // Ticks the engine directly and not through the frame loop, so it is the module itself that
    // must skip drawing.
    engine_.Tick(1.0 / 60.0);
    EXPECT_EQ(render_->framesRendered(), before) << "nothing is drawn while minimised";

    push(SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    push(SDL_WINDOWEVENT_CLOSE);
    // The return value turns false once a close request has been seen. The restore and focus
    // events queued before it are still handled in the same call.
    EXPECT_FALSE(render_->window().PumpEvents());
    EXPECT_TRUE(Application::isFocused());
    // Two focus-lost events were pushed but only one false is recorded: repeats of the current
    // state are not passed on.
    EXPECT_EQ(recorder->focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));

    // The close request is remembered, so the loop ends before it draws a first frame.
    FrameLoopResult result = RunFrameLoop(engine_, *render_, {});
    EXPECT_TRUE(result.closed);
    EXPECT_EQ(result.frames, 0);
}

TEST_F(OffscreenRenderTest, LoopStopsOnQuitAndFeedsTheClock) {
    std::vector<double> clocks;
    FrameLoopOptions options;
    options.beforeFrame = [&](double clock) {
        clocks.push_back(clock);
        // Quit is asked for before the third frame, and frames must still be 3: the frame already
        // begun is finished and counted.
        if (clocks.size() == 3) Application::Quit();
    };
    FrameLoopResult result = RunFrameLoop(engine_, *render_, options);
    // The quit flag is global and TearDown leaves it alone, so it is cleared before the checks,
    // one of which can end the test early.
    Application::ResetQuit();
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.frames, 3);
    ASSERT_EQ(clocks.size(), 3u);
    // Equal values are accepted, since two quick frames may read the same clock time.
    EXPECT_LE(clocks[0], clocks[1]);
    EXPECT_LE(clocks[1], clocks[2]);
}

TEST_F(OffscreenRenderTest, ScreenshotToMissingFolderFails) {
    FrameLoopOptions options;
    options.screenshotPath = "/nonexistent-folder/shot.png";
    options.screenshotFrames = 1;
    FrameLoopResult result = RunFrameLoop(engine_, *render_, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.screenshotSaved);
    // The message has to name the path, so that the user can see which folder is missing.
    EXPECT_NE(result.error.find("nonexistent-folder"), std::string::npos) << result.error;
}

TEST_F(OffscreenRenderTest, OpenWindowSetsScreenSize) {
    // Screen::Reset ran after the previous test, so these values can only come from opening the
    // window in SetUp.
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);
}

}  // namespace
