/*
 * Checks how raw input events turn into state that holds for one frame. The Feed functions only
 * collect events; AdvanceFrame, called through Frame, applies them, and the getters then answer
 * the same until the next advance. Press and release edges, mouse motion and fed axes last a
 * single frame, while held keys and the pointer position stay. The state is static in Input, so
 * the fixture resets it around each test. The last test lets InputModule do the advancing from
 * Engine::Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCode.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // The height is needed to turn y from top-down to bottom-up: 50 from the top becomes 600 -
        // 50 = 550.
        Input::SetScreenSize(800, 600);
    }
    void TearDown() override { Input::Reset(); }
    static void Frame(float dt = 0.02f) { Input::AdvanceFrame(dt); }
};

TEST_F(InputTest, KeyIsDownForOneFrameHeldUntilReleasedThenUpForOneFrame) {
    Input::FeedKey(KeyCode::W, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "fed input takes effect at the next frame";
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Input::FeedKey(KeyCode::W, true);  // key repeat from the window is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    Input::FeedKey(KeyCode::W, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameStillCountsAsAPress) {
    Input::FeedKey(KeyCode::Space, true);
    Input::FeedKey(KeyCode::Space, false);
    Frame();
    // Both edges and the released state hold in the same frame. The edges are kept apart from the
    // held state; otherwise a tap shorter than a frame would be lost.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, RawKeyAxes) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal;
        float vertical;
    };
    // Directions count and not keys: A with LeftArrow stays at -1 and does not reach -2, while
    // opposite directions cancel to 0 even when one is an arrow and the other a letter.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::A, KeyCode::D}, 0, 0},
        {{KeyCode::A, KeyCode::LeftArrow}, -1, 0},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::UpArrow, KeyCode::RightArrow}, 1, 1},
        {{KeyCode::DownArrow, KeyCode::W}, 0, 0},
    };
    for (const Case& c : cases) {
        // Keys stay held until released, so without this the keys of one case would carry over
        // into the next.
        Input::Reset();
        for (KeyCode k : c.held) Input::FeedKey(k, true);
        Frame();
        std::string label;
        for (KeyCode k : c.held) label += std::string(KeyCodeName(k)) + " ";
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << label;
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << label;
    }
}

TEST_F(InputTest, SmoothedAxisRampsSnapsThroughZeroOnReversalAndFallsBack) {
    Input::FeedKey(KeyCode::D, true);
    Frame(0.1f);
    // The axis moves towards its target by 3 per second, so 0.1 s gives 0.3.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    // Ten more steps of 0.3 would make 3.3, so the value has to stop at its target of 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Input::FeedKey(KeyCode::D, false);
    Input::FeedKey(KeyCode::A, true);
    Frame(0.1f);
    // The value drops from 1 to 0 before the step is taken, giving -0.3; without the snap it would
    // be 0.7.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f) << "reversal starts from 0";
    Input::FeedKey(KeyCode::A, false);
    Frame(0.05f);
    // The way back to 0 uses the same rate: -0.3 + 3 * 0.05 = -0.15.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);
    Frame(0.1f);
    // The step of 0.3 is larger than the 0.15 left, so it must stop at 0 and not swing to the
    // other side.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, PointerPositionIsFlippedToBottomLeftAndMotionGivesMouseAxesForOneFrame) {
    EXPECT_FALSE(Input::mousePresent());
    Input::FeedPointerPosition(100, 50);  // 50 px below the top
    Input::FeedMouseMotion(10, -20);      // right and up on screen
    Input::FeedMouseMotion(5, 0);
    Frame();
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 550));
    // Motion within a frame adds up, (10 + 5) * 0.1 = 1.5. For y the sign is turned so that up is
    // positive, and -20 becomes 2.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.5f) << "pointer axes are not smoothed";
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 550)) << "the pointer stays where it was";
}

TEST_F(InputTest, MouseButtonsAreKeysToo) {
    Input::FeedMouseButton(1, true);
    Input::FeedMouseButton(7, true);  // no such button: ignored
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    Input::FeedMouseButton(1, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    Input::FeedTouch(3, TouchPhase::Began, 10, 590);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Touches are flipped like the pointer: 600 - 590 = 10.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 10));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    Input::FeedTouch(3, TouchPhase::Moved, 20, 580);
    Input::FeedTouch(3, TouchPhase::Moved, 30, 570);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The two moves merge into one step, measured from last frame's (10, 10) to the final (30,
    // 30).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 20));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    Input::FeedTouch(3, TouchPhase::Ended, 30, 570);
    Frame();
    // A finished touch stays listed for one more frame, so that readers get to see its Ended
    // phase.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputTest, FedAxisLastsOneFrameAndAddsToTheSource) {
    Input::FeedAxis("Mouse X", 4.0f);
    Input::FeedAxis("Horizontal", 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, UnknownAxisIsZeroWithOneWarning) {
    LogCapture capture;
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    // Both getters ask for the same unknown name, yet it is reported only once.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Throttle"), 1u);
}

TEST_F(InputTest, ReleaseAllLetsGoOfHeldKeysAndTouches) {
    Input::FeedKey(KeyCode::W, true);
    Input::FeedMouseButton(0, true);
    Input::FeedTouch(1, TouchPhase::Began, 5, 5);
    Frame();
    Input::ReleaseAll();
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // A forced release still gives the normal up edge, so code waiting for the key to come up is
    // not left hanging.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // The phase is Canceled and not Ended, which lets readers tell a forced release from a lifted
    // finger.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(KeyCodeTest, NamesRoundTripAndAliasesParse) {
    // The loop leaves out value 0. The name "None", which an out-of-range code also gets, does not
    // parse back to a key, as checked below.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        auto parsed = KeyCodeFromName(KeyCodeName(key));
        ASSERT_TRUE(parsed.has_value()) << KeyCodeName(key);
        EXPECT_EQ(*parsed, key);
    }
    EXPECT_EQ(KeyCodeFromName("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("Up"), KeyCode::UpArrow);
    EXPECT_EQ(KeyCodeFromName("Enter"), KeyCode::Return);
    EXPECT_FALSE(KeyCodeFromName("None").has_value());
    EXPECT_FALSE(KeyCodeFromName("Hyper").has_value());
    EXPECT_FALSE(KeyCodeFromName("").has_value());
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(9999)), "None");
}

// Records what a component sees in each Update, which shows whether input was advanced before
// components ran.
struct KeyWatcher : Component {
    std::vector<bool> downs;
    void Update() override { downs.push_back(Input::GetKeyDown(KeyCode::Return)); }
};

TEST_F(InputTest, ModuleAppliesFeedOncePerEngineFrame) {
    Engine engine;
    auto& module = engine.AddModule<InputModule>();
    auto* watcher = GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
    Input::FeedKey(KeyCode::Return, true);
    engine.Tick(0.02);
    // Another advance here would end the one-frame press, and the check on the next line would
    // fail.
    module.EnsureFrameApplied();  // a second caller in the same frame changes nothing
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    engine.Tick(0.02);
    // The key is never released, so the false in the second tick means that the edge has passed
    // and not that the key is up.
    EXPECT_EQ(watcher->downs, (std::vector<bool>{true, false}));
}

}  // namespace
