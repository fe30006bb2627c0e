// The windowed run as the app uses it: window, renderer, SDL input into Input, screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/app/window/SdlInputBridge.h"
#include "platform/app/window/WindowLoop.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// An empty key means that the SDL key must have no mapping.
struct KeyMapCase {
    int sdl;
    std::optional<KeyCode> key;
};

TEST(SdlInputBridge, MapsTheKeysTheGameKnows) {
    // The cases sit on the ends of each range: A and Z, 0 and 9, F1 and F12, with F13 just past
    // the last one. Both enter keys share Return.
    const KeyMapCase cases[] = {
        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},          {SDLK_w, KeyCode::W},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},     {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},       {SDLK_UP, KeyCode::UpArrow},   {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_F13, std::nullopt},      {SDLK_CAPSLOCK, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlInputBridge::MapKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    // SDL counts left 1, middle 2, right 3, while the input side wants left 0, right 1, middle 2.
    // Subtracting one would therefore swap the right and middle buttons.
    EXPECT_EQ(SdlInputBridge::MapMouseButton(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(SdlInputBridge::MapMouseButton(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(SdlInputBridge::MapMouseButton(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(SdlInputBridge::MapMouseButton(SDL_BUTTON_X1), std::nullopt);
}

TEST(SdlInputBridge, FeedsKeysPointerAndTouchButNotRepeats) {
    // Input is static and shared by all tests in the process, so it is cleared here and again at
    // the end.
    Input::Reset();
    // The size is needed for two conversions: flipping y, since SDL counts from the top and Input
    // from the bottom, and scaling touches. The pointer at y 10 becomes 100 - 10 = 90.
    SdlInputBridge bridge(200, 100);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    bridge.Handle(key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 50;
    motion.motion.y = 10;  // from the top
    bridge.Handle(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window: 0.5 * 200 = 100 across, and (1 -
    // 0.25) * 100 = 75 up from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    bridge.Handle(finger);
    // The getters are asked after AdvanceFrame, so all three events count as input of the same
    // frame.
    Input::AdvanceFrame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 90));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 75));

    // The repeat names a key that was never pressed. If the bridge let it through, A would now be
    // held; Space stays held because no key-up came for it.
    key.key.repeat = 1;  // held key auto-repeat
    key.key.keysym.sym = SDLK_a;
    bridge.Handle(key);
    Input::AdvanceFrame(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));

    // Losing focus releases held keys: their key-up would go to another window.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    bridge.Handle(focus);
    Input::AdvanceFrame(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    // The release shows up as a normal key-up, so game code that waits for the edge gets it too.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Input::Reset();
}

// Presses W through SDL on the second frame and records when the game saw it.
struct KeyWatcher : Component {
    // Counted up at the start of Update, so the first frame is 1.
    int frame = 0;
    // -1 means the key was never seen.
    int sawW = -1;
    void Update() override {
        ++frame;
        // By now the input for frame 2 has been taken, so the press can't be seen before frame 3.
        // SDL_PushEvent copies the event, so the local may go out of scope.
        if (frame == 2) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_w;
            SDL_PushEvent(&e);
        }
        if (Input::GetKeyDown(KeyCode::W)) sawW = frame;
    }
};

TEST(WindowLoop, ScreenshotRunDrawsTheSceneAndFeedsInput) {
    // Has to be set before Available, which is the first here to need SDL's video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string reason;
    if (!Window::Available(reason, true)) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << reason;
    Input::Reset();
    auto path = std::filesystem::temp_directory_path() / "bike_window_loop_shot.png";
    // A picture left by an earlier run could otherwise pass for the one from this run.
    std::filesystem::remove(path);
    int code = 0;
    // Declared outside the block because the watcher belongs to the scene inside it; its result is
    // copied out while the engine still exists.
    int sawW = -1;
    {
        Engine engine;
        engine.AddModule<InputModule>();
        GameObject* box = GameObject::Create("Box");
        box->AddComponent<MeshRenderer>(PrimitiveType::Box, Material::Solid(Color::Orange()));
        auto* watcher = box->AddComponent<KeyWatcher>();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetForward({0.3f, -1.0f, 0.5f});
        sun->AddComponent<Light>();
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        // The camera looks at the origin, where the box was left, so the box covers the middle
        // pixel that is checked later.
        cam->transform().SetPosition({0, 1, -4});
        cam->transform().LookAt({0, 0, 0});
        cam->AddComponent<Camera>();

        WindowLoopOptions options;
        options.window.width = 256;
        options.window.height = 144;
        options.loop.screenshotPath = path.string();
        options.loop.screenshotFrames = 5;
        std::vector<double> clocks;
        options.loop.beforeFrame = [&](double clock) { clocks.push_back(clock); };
        code = RunWindowLoop(engine, options);
        sawW = watcher->sawW;
        ASSERT_EQ(clocks.size(), 5u);
        // The clock starts at 0 and grows by 1/60 each frame, so the fifth frame reads 4/60,
        // however long the frames really took.
        EXPECT_DOUBLE_EQ(clocks[4], 4.0 / 60.0) << "screenshot runs use the fixed clock";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sawW, 3) << "a key pressed during frame 2 is down in frame 3";
    EXPECT_EQ(Screen::width(), 256);

    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(PngFile::Read(path.string(), rgba, width, height, error)) << error;
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 144);
    {
        // Four bytes per pixel: (72 * 256 + 128) * 4 = 74240 is the red byte of the middle pixel,
        // and two further on is its blue. The margin of 60 leaves room for shading.
        std::size_t centre = (static_cast<std::size_t>(height / 2) * width + width / 2) * 4;
        EXPECT_GT(rgba[centre], rgba[centre + 2] + 60) << "the orange box fills the middle";
    }
    std::set<unsigned> colours;
    // Red, green and blue are packed into one number and alpha is left out. Eight different
    // colours rule out a flat or merely cleared picture.
    for (std::size_t i = 0; i < rgba.size(); i += 4) colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    EXPECT_GE(colours.size(), 8u);
    std::filesystem::remove(path);
    // Input and Screen are static and outlive the engine, so they are put back for the tests that
    // follow.
    Input::Reset();
    Screen::Reset();
}

}  // namespace
