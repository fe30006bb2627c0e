/*
 * Drives joysticks, drag areas and key-bound buttons, and checks the values and events that come
 * out. Pointer calls through UiTestPointer take effect at once, while keys and mouse input given
 * to Input::Feed calls are handled when Frame() runs, so the place of each Frame() is part of what
 * a test says. A key binding acts on its widget as a pointer would, with a down, an up and a
 * click, and is subject to the same covering by panels. PointerRecorder components write those
 * events to a log in the order they arrive.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "UiFixture.h"
#include "platform/input/InputActions.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputActionBinding.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiKeyBinding.h"
#include "platform/ui/UiTestPointer.h"

using namespace engine;
using engine::test::PointerRecorder;

namespace {

class JoystickKeyTest : public engine::test::UiFixture {
protected:
    // A ring of radius 100 near the lower-left corner; `center` is its centre.
    Joystick* MakeStick() {
        // Tests must call this before they use center, which is zero until then. It is taken from
        // the ring itself, so offsets from it map straight to stick values: 100 units are a full
        // deflection.
        Joystick* stick = UiBuilder::CreateJoystick(root(), "Joystick", {0, 0}, {100, 100}, 200);
        center = UiTestPointer::CenterOf(stick->background->gameObject());
        return stick;
    }
    glm::vec2 center{0.0f};
};

TEST_F(JoystickKeyTest, JoystickValuesFollowThePointerWithDeadZoneAndUnitLimit) {
    Joystick* stick = MakeStick();
    stick->deadZone = 0.1f;
    EXPECT_EQ(center, glm::vec2(100 + 150, 100 + 150));
    // The offset is the pointer's distance from the ring's centre, and expected is the direction
    // the stick should then give.
    struct Case {
        glm::vec2 offset;
        glm::vec2 expected;
    };
    const std::vector<Case> cases = {
        {{5, 0}, {0, 0}},            // inside the dead zone
        {{0, -9}, {0, 0}},
        {{50, 0}, {0.5f, 0}},        // values past the dead zone are not rescaled
        {{0, 80}, {0, 0.8f}},
        {{-60, -80}, {-0.6f, -0.8f}},
        {{300, 0}, {1, 0}},          // beyond the rim: unit length
        {{150, 150}, {0.70710678f, 0.70710678f}},
    };
    for (const Case& c : cases) {
        // Presses 1 unit off the centre, inside the dead zone, so the value checked comes from the
        // move that follows.
        UiTestPointer::PressAt(center + glm::vec2(0, 1));
        UiTestPointer::MoveTo(center + c.offset);
        // An offset of 50 over the radius of 100 gives 0.5. For (150, 150) the raw value (1.5,
        // 1.5) is longer than 1 and is cut to unit length, which leaves 0.7071 on each axis.
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_TRUE(stick->isHeld());
        UiTestPointer::Release();
        // Releasing drops the value to exactly zero, so one case cannot leak into the next.
        EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
        EXPECT_FALSE(stick->isHeld());
    }
}

TEST_F(JoystickKeyTest, HorizontalOnlyStickIgnoresVerticalMovementAndMovesItsHandle) {
    Joystick* stick = MakeStick();
    stick->axisOptions = AxisOptions::Horizontal;
    UiTestPointer::PressAt(center + glm::vec2(40, 90));
    // 40 of 100 gives 0.4, and the 90 upwards must neither show in the vertical value nor move the
    // handle sideways.
    EXPECT_NEAR(stick->Horizontal(), 0.4f, 1e-4f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    EXPECT_NEAR(stick->handle->anchoredPosition.x, 40.0f, 1e-3f);
    UiTestPointer::Release();
    EXPECT_EQ(stick->handle->anchoredPosition, glm::vec2(0.0f));
}

TEST_F(JoystickKeyTest, FloatingStickRecentresOnThePressAndReturnsAfterwards) {
    Joystick* stick = MakeStick();
    stick->mode = JoystickMode::Floating;
    glm::vec2 rest = stick->background->anchoredPosition;
    UiTestPointer::PressAt(center + glm::vec2(100, 0));  // near the edge of the touch area
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "the ring comes to the thumb";
    UiTestPointer::MoveTo(center + glm::vec2(150, 0));
    // The ring's centre is now at the press point, so the thumb is 50 from it and reads 0.5.
    // Measured from the old centre, 150 would have read as the full 1.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    UiTestPointer::Release();
    EXPECT_EQ(stick->background->anchoredPosition, rest);
}

TEST_F(JoystickKeyTest, HeldKeyPressesTheBoundButtonUntilReleased) {
    std::vector<std::string> log;
    Button* wheelie = UiBuilder::CreateButton(root(), "Wheelie", "W", {1, 0}, {-200, 200}, {150, 150});
    wheelie->gameObject().AddComponent<PointerRecorder>(log);
    wheelie->gameObject().AddComponent<UiKeyBinding>(KeyCode::LeftShift);
    int clicks = 0;
    wheelie->onClick.AddListener([&] { ++clicks; });

    Input::FeedKey(KeyCode::LeftShift, true);
    Frame();
    EXPECT_TRUE(wheelie->isPressed());
    // Further frames with the key still down must not send another down, so the log keeps its
    // single entry.
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"r.down"}));
    Input::FeedKey(KeyCode::LeftShift, false);
    Frame();
    EXPECT_FALSE(wheelie->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"r.down", "r.up", "r.click"}));
    EXPECT_EQ(clicks, 1);

    Input::FeedKey(KeyCode::LeftShift, true);  // a tap within one frame
    Input::FeedKey(KeyCode::LeftShift, false);
    // Both key changes are fed before this frame, so it has to deliver a complete press and
    // release although the key is already up when it runs.
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(wheelie->isPressed());
}

// The wheelie control hides under a held key and shows again after the key went up and down:
// the old press ends and the key, held again, presses it anew.
TEST_F(JoystickKeyTest, KeyHeldAcrossAHiddenSpellPressesTheWidgetAgain) {
    std::vector<std::string> log;
    Button* wheelie = UiBuilder::CreateButton(root(), "Wheelie", "W", {1, 0}, {-200, 200}, {150, 150});
    wheelie->gameObject().AddComponent<PointerRecorder>(log);
    wheelie->gameObject().AddComponent<UiKeyBinding>(KeyCode::LeftShift);
    Input::FeedKey(KeyCode::LeftShift, true);
    Frame();
    // The widget is hidden in mid-press, so the press is still open when the key goes up and down
    // again below.
    wheelie->gameObject().SetActive(false);
    Frame();
    Input::FeedKey(KeyCode::LeftShift, false);
    Frame();
    Input::FeedKey(KeyCode::LeftShift, true);
    Frame();
    wheelie->gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(wheelie->isPressed());
    // The first press is closed with its up and click before the new down, so handlers see the
    // events in matching pairs.
    EXPECT_EQ(log, (std::vector<std::string>{"r.down", "r.up", "r.click", "r.down"}));
    Input::FeedKey(KeyCode::LeftShift, false);
    Frame();
    EXPECT_FALSE(wheelie->isPressed());

    // Hidden and shown with the key up all along: just the late release.
    log.clear();
    Input::FeedKey(KeyCode::LeftShift, true);
    Frame();
    // This time no frame runs between hiding the widget and letting the key go.
    wheelie->gameObject().SetActive(false);
    Input::FeedKey(KeyCode::LeftShift, false);
    Frame();
    wheelie->gameObject().SetActive(true);
    Frame();
    EXPECT_FALSE(wheelie->isPressed());
    // There is no second down here, because the key is up when the widget comes back.
    EXPECT_EQ(log, (std::vector<std::string>{"r.down", "r.up", "r.click"}));
}

TEST_F(JoystickKeyTest, KeyCannotPressAButtonCoveredByAPanel) {
    std::vector<std::string> log;
    Button* brake = UiBuilder::CreateButton(root(), "Brake", "B", {0.5f, 0.5f}, {0, 0}, {150, 150});
    brake->gameObject().AddComponent<PointerRecorder>(log);
    brake->gameObject().AddComponent<UiKeyBinding>(KeyCode::S, KeyCode::DownArrow);
    // Made after the button, so it lies in front and fills the place where the button is. The test
    // uses the second of the two bound keys.
    UiBuilder::CreatePanel(root(), "ResultPanel", Color::Black());
    Input::FeedKey(KeyCode::DownArrow, true);
    Frame();
    Input::FeedKey(KeyCode::DownArrow, false);
    Frame();
    EXPECT_TRUE(log.empty());
}

// Throttle held while the pause panel goes away: the held key presses the button then, and a
// key let go under the panel presses nothing.
TEST_F(JoystickKeyTest, KeyHeldWhileItsPanelClosesPressesTheButtonOnceUncovered) {
    std::vector<std::string> log;
    Button* gas = UiBuilder::CreateButton(root(), "Gas", "G", {0.5f, 0.5f}, {0, 0}, {150, 150});
    gas->gameObject().AddComponent<PointerRecorder>(log);
    gas->gameObject().AddComponent<UiKeyBinding>(KeyCode::W);
    Image* pause = UiBuilder::CreatePanel(root(), "PausePanel", Color::Black());
    Input::FeedKey(KeyCode::W, true);
    // Two frames pass with the key down and the button covered, so the press must wait for as long
    // as the panel stays.
    Frame();
    Frame();
    EXPECT_TRUE(log.empty());
    pause->gameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(gas->isPressed());
    Input::FeedKey(KeyCode::W, false);
    Frame();
    // One press in total: the frames spent under the panel were not counted as presses of their
    // own.
    EXPECT_EQ(log, (std::vector<std::string>{"r.down", "r.up", "r.click"}));

    log.clear();
    pause->gameObject().SetActive(true);
    // The key goes down and up while the panel is showing, so nothing is left to deliver once it
    // closes.
    Input::FeedKey(KeyCode::W, true);
    Frame();
    Input::FeedKey(KeyCode::W, false);
    Frame();
    pause->gameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(JoystickKeyTest, KeysSteerTheJoystickWhenNoPointerHoldsIt) {
    Joystick* stick = MakeStick();
    Input::FeedKey(KeyCode::D, true);
    Frame();
    EXPECT_EQ(stick->Direction(), glm::vec2(1, 0));
    Input::FeedKey(KeyCode::UpArrow, true);
    Frame();
    // Right and up together would be (1, 1), which is longer than 1, so it is scaled to 0.7071 on
    // each axis. Diagonal steering is no stronger than straight steering.
    EXPECT_NEAR(stick->Horizontal(), 0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.70710678f, 1e-5f);
    Input::FeedKey(KeyCode::D, false);
    Input::FeedKey(KeyCode::UpArrow, false);
    Frame();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));

    // A thumb on the stick wins over the keys.
    Input::FeedKey(KeyCode::A, true);
    UiTestPointer::PressAt(center + glm::vec2(0, -50));
    // This frame handles the held A key while the pointer is on the stick, and must not overwrite
    // the pointer's value.
    Frame();
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-4f);
    // The key alone would have pushed the stick to the left, so a horizontal value of zero shows
    // that it was left out altogether and not mixed in.
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    UiTestPointer::Release();
}

TEST_F(JoystickKeyTest, DragAreaDeliversDeltasPerEventAndPerFrame) {
    std::vector<std::string> log;
    DragArea* area = UiBuilder::CreateDragArea(root(), "LookArea");
    auto* recorder = area->gameObject().AddComponent<PointerRecorder>(log);
    std::vector<glm::vec2> events;
    area->onDrag.AddListener([&](glm::vec2 d) { events.push_back(d); });

    UiTestPointer::PressAt({1000, 500});
    // The total is split into three equal moves, so each event carries (10, -4).
    UiTestPointer::DragBy({30, -12}, 3);
    ASSERT_EQ(events.size(), 3u);
    for (glm::vec2 d : events) {
        EXPECT_NEAR(d.x, 10.0f, 1e-4f);
        EXPECT_NEAR(d.y, -4.0f, 1e-4f);
    }
    EXPECT_EQ(recorder->deltas.size(), 3u) << "IDragHandler components on the area get them too";
    // No frame has run since the press, so the three moves of 10 add up to 30.
    EXPECT_NEAR(area->frameDelta().x, 30.0f, 1e-4f);
    UiTestPointer::Release();
    Frame();
    EXPECT_EQ(area->frameDelta(), glm::vec2(0.0f)) << "the frame sum starts again each frame";

    // A real mouse drag, through the window feed.
    events.clear();
    Input::FeedPointerPosition(500, 500);
    Input::FeedMouseButton(0, true);
    Frame();
    Input::FeedPointerPosition(520, 490);  // right 20, down 10 on the window
    Frame();
    Input::FeedMouseButton(0, false);
    Frame();
    ASSERT_EQ(events.size(), 1u);
    // Window y and UI y run opposite ways, so going from 500 to 490 arrives as +10. The frames
    // that only press or release the button add no event.
    EXPECT_EQ(events[0], glm::vec2(20, 10));
}

TEST_F(JoystickKeyTest, InputActionsReadTheBoundJoystickAndDragArea) {
    Joystick* stick = MakeStick();
    DragArea* area = UiBuilder::CreateDragArea(root(), "LookArea");
    // The stick has to stay in front, so that the area does not take the touches meant for it
    // where the two overlap.
    area->transform().SetSiblingIndex(0);  // behind the stick
    InputActions actions;
    BindJoystickToMove(actions, *stick);
    BindDragAreaToLook(actions, *area, 0.1f);

    stick->SetInput({0, 0.5f});
    // No Frame() runs in this test, so the bound actions must follow the stick and the area as
    // soon as those change.
    EXPECT_NEAR(actions.move().y, 0.5f, 1e-5f);
    UiTestPointer::PressAt({1500, 800});
    UiTestPointer::DragBy({40, 0});
    // The factor of 0.1 given to the binding turns the 40 units dragged into 4.
    EXPECT_NEAR(actions.look().x, 4.0f, 1e-4f);
    UiTestPointer::Release();

    stick->gameObject().SetActive(false);
    // The stick was still set to (0, 0.5) when it was hidden. Without this reset a hidden stick
    // would go on moving the player.
    EXPECT_EQ(actions.move(), glm::vec2(0.0f));
}

}  // namespace
