/*
 * Checks the on-screen controls: the joystick, the jump and sprint buttons, and the touch input
 * that passes them to the character's input record. A test pointer presses the real HUD elements,
 * and the tests then compare the joystick reading, the input record and the distance walked. They
 * also cover the cases where the touch input must hold back, namely a tutorial that stops
 * movement, a missing joystick and a missing input record. SpawnWithHud comes first because it
 * fills in the HUD and the stick's centre.
 */
#include <gtest/gtest.h>

#include "OnFootFixture.h"
#include "platform/core/Debug.h"
#include "game/OnFootHoldButton.h"
#include "game/OnFootTouchInput.h"
#include "game/TutorialHandler.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestPointer.h"
#include "scenes/prefabs/OnFootHud.h"

namespace onfoottest {
namespace {

using engine::UiTestPointer;

// A tutorial with the flag that holds the character still.

class OnFootTouchTest : public OnFootFixture {
protected:
    OnFootController& SpawnWithHud() {
        OnFootController& c = Spawn();
        hud = scenes::BuildOnFootHud(c);
        Run(kFrame);
        // The centre is read after a frame has run with the new HUD, and the pushes below are
        // measured from it.
        stickCenter = UiTestPointer::CenterOf(hud.joystick->background->gameObject());
        return c;
    }
    TutorialHandler& AddTutorial(bool stop) {
        auto* t = engine::GameObject::Create("Tutorial")->AddComponent<TutorialHandler>();
        t->stopMovement = stop;
        return *t;
    }
    // Pushes the stick to its rim in `direction` and keeps holding it.
    void PushStick(glm::vec2 direction) {
        // The press lands on the centre, so the stick's reading comes from the movement alone. The
        // direction is expected to have length one.
        UiTestPointer::PressAt(stickCenter);
        UiTestPointer::MoveTo(stickCenter + direction * 150.0f);
    }
    // This is the straight distance between start and end, height included, so it equals the path
    // only while the character walks in a straight line.
    float Travel(double seconds) {
        const glm::vec3 from = Position();
        Run(seconds);
        return glm::length(Position() - from);
    }

    scenes::OnFootHud hud;
    glm::vec2 stickCenter{0.0f};
};

TEST_F(OnFootTouchTest, TheJoystickWritesTheMoveInputEachFrameAndWalksTheCharacter) {
    OnFootController& c = SpawnWithHud();
    PushStick({1.0f, 0.0f});
    Run(1.5);
    EXPECT_EQ(hud.touch->moveInput, glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(inputs().move, glm::vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(c.speed(), 2.0f);
    const float x = Position().x;
    Run(1.0);
    EXPECT_NEAR(Position().x - x, 2.0f, 0.03f);
    UiTestPointer::Release();
    Run(1.0);
    EXPECT_EQ(inputs().move, glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(c.speed(), 0.0f);
}

TEST_F(OnFootTouchTest, TheKeysSteerTheJoystickToo) {
    SpawnWithHud();
    engine::Input::FeedKey(engine::KeyCode::A, true);
    Run(1.5);
    // The key moves the joystick itself, so the character is steered through the same path as with
    // a finger.
    EXPECT_EQ(hud.joystick->Direction(), glm::vec2(-1.0f, 0.0f));
    const float x = Position().x;
    Run(1.0);
    EXPECT_NEAR(Position().x - x, -2.0f, 0.03f);
}

struct HoldCase {
    const char* name;
    bool tutorial;      // a tutorial handler is live
    bool stopMovement;  // its flag
    bool held;          // the character stays put
};

// In the last row the flag has no effect, since no handler is created to carry it. It shows that a
// missing tutorial leaves the character free.
const HoldCase kHoldCases[] = {
    {"flag set", true, true, true},
    {"flag clear", true, false, false},
    {"no tutorial", false, true, false},
};

TEST_F(OnFootTouchTest, TheTutorialFlagHoldsTheCharacterStillAgainstStickAndKeys) {
    for (const HoldCase& hc : kHoldCases) {
        SCOPED_TRACE(hc.name);
        SpawnWithHud();
        PushStick({0.0f, 1.0f});
        Run(0.1);
        // The stick is read once before the tutorial exists, which gives moveInput a known value
        // to compare with after the stick has moved on.
        ASSERT_EQ(hud.touch->moveInput, glm::vec2(0.0f, 1.0f));
        TutorialHandler* tutorial = hc.tutorial ? &AddTutorial(hc.stopMovement) : nullptr;
        UiTestPointer::MoveTo(stickCenter + glm::vec2(150.0f, 0.0f));  // now pushed right
        engine::Input::FeedKey(engine::KeyCode::W, true);
        // The character may already be walking, so it gets half a second to stop or reach full
        // speed before the distance is taken.
        Run(0.5);
        const float moved = Travel(1.0);
        if (hc.held) {
            EXPECT_EQ(inputs().move, glm::vec2(0.0f));
            EXPECT_EQ(hud.touch->moveInput, glm::vec2(0.0f, 1.0f));  // the last reading stays
            EXPECT_LT(moved, 1e-3f);
        } else {
            // Stick and key point different ways here, so the free rows check the distance covered
            // and not its direction.
            EXPECT_NEAR(moved, 2.0f, 0.05f);
        }
        // Pointer, key, HUD and character would all carry over into the next row, which builds its
        // own set.
        UiTestPointer::Release();
        engine::Input::FeedKey(engine::KeyCode::W, false);
        if (tutorial) engine::Destroy(&tutorial->gameObject());
        engine::Destroy(hud.canvas.get());
        engine::Destroy(player_);
        Run(0.1);
    }
}

TEST_F(OnFootTouchTest, WhileHeldStillTheJumpAndSprintButtonsStillWork) {
    OnFootController& c = SpawnWithHud();
    AddTutorial(true);
    UiTestPointer::PressAt(UiTestPointer::CenterOf(hud.sprint->gameObject()));
    // No frame is run between press and check: the button writes the input record during the
    // press.
    EXPECT_TRUE(inputs().sprint);
    UiTestPointer::Release();
    EXPECT_FALSE(inputs().sprint);
    UiTestPointer::PressAt(UiTestPointer::CenterOf(hud.jump->gameObject()));
    // The finger stays on the button until the character leaves the ground, so the request is
    // still there when the controller looks at it.
    EXPECT_TRUE(RunUntil(0.5, [&] { return !c.Grounded; }));
    UiTestPointer::Release();
    EXPECT_FALSE(inputs().jump);
    EXPECT_TRUE(RunUntil(2.0, [&] { return c.Grounded; }));
}

TEST_F(OnFootTouchTest, PressingJumpOrSprintGivesOneSelectionPulseAndReleasingNone) {
    SpawnWithHud();
    struct Case {
        const char* name;
        // Pointers to the method and to the field let both buttons go through the same checks.
        void (OnFootTouchInput::*call)(bool);
        bool OnFootInputs::*field;
    };
    const Case cases[] = {
        {"jump", &OnFootTouchInput::VirtualJumpInput, &OnFootInputs::jump},
        {"sprint", &OnFootTouchInput::VirtualSprintInput, &OnFootInputs::sprint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Haptics::ResetCounts();
        (hud.touch.get()->*c.call)(true);
        EXPECT_TRUE(inputs().*c.field);
        EXPECT_EQ(engine::Haptics::SelectionCount(), 1);
        (hud.touch.get()->*c.call)(false);
        EXPECT_FALSE(inputs().*c.field);
        // The count is still 1 after the release, so letting go adds no pulse of its own.
        EXPECT_EQ(engine::Haptics::SelectionCount(), 1);
    }
    // The on-screen buttons go the same way.
    engine::Haptics::ResetCounts();
    UiTestPointer::PressAt(UiTestPointer::CenterOf(hud.jump->gameObject()));
    UiTestPointer::Release();
    EXPECT_EQ(engine::Haptics::SelectionCount(), 1);
}

TEST_F(OnFootTouchTest, WithoutAJoystickTheTouchInputLeavesTheMoveToOtherSources) {
    SpawnWithHud();
    // With a joystick attached its reading would overwrite the move each frame. Without one, the
    // single call below has to last for the whole second.
    hud.touch->dynamicJoystick = nullptr;
    inputs().useInputActions = false;
    hud.touch->VirtualMoveInput({0.0f, -1.0f});
    hud.touch->VirtualLookInput({3.0f, 4.0f});
    Run(1.0);
    EXPECT_EQ(inputs().move, glm::vec2(0.0f, -1.0f));
    EXPECT_EQ(inputs().look, glm::vec2(3.0f, 4.0f));
    // A second at 2 m/s, less the easing, takes the character more than 1 m south.
    EXPECT_LT(Position().z, -1.0f);
}

TEST_F(OnFootTouchTest, WithoutAnInputRecordTheControlsWarnOnceAndWriteNothing) {
    SpawnWithHud();
    engine::LogCapture log;
    hud.touch->inputs = nullptr;
    PushStick({1.0f, 0.0f});
    hud.touch->VirtualJumpInput(true);
    Run(0.5);
    EXPECT_EQ(inputs().move, glm::vec2(0.0f));
    EXPECT_FALSE(inputs().jump);
    // The stick is held for 30 frames and jump is pressed as well, yet a single warning is
    // expected.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No input record"), 1u);
}

}  // namespace
}  // namespace onfoottest
