/*
 * Checks which object a click, tap or press reaches, and what a button does with it. Widgets go
 * under the fixture's root, where a later sibling is drawn over an earlier one, and local counters
 * or a shared log record what the listeners and handlers received. UiTestPointer calls act at
 * once, whereas input given through Input::Feed calls is handled when Frame() runs. Tests of the
 * second kind must therefore run a frame before they look at the result.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestPointer.h"

using namespace engine;
using engine::test::PointerRecorder;

namespace {

class ButtonTest : public engine::test::UiFixture {
protected:
    // The name doubles as the label. The button is 300 by 100 and placed from the middle of the
    // root, so two made with the default position overlap exactly and the later one is in front.
    Button* MakeButton(const std::string& name, glm::vec2 position = {0, 0}) {
        return UiBuilder::CreateButton(root(), name, name, {0.5f, 0.5f}, position, {300, 100});
    }
};

TEST_F(ButtonTest, WiredAndRunTimeListenersBothRunAndRemovingRunTimeOnesKeepsTheWired) {
    Button* button = MakeButton("Brake");
    int wired = 0, runtime = 0;
    button->onClick.AddWiredListener([&] { ++wired; });
    button->onClick.AddListener([&] { ++runtime; });
    UiTestPointer::Click(button->gameObject());
    EXPECT_EQ(wired, 1);
    EXPECT_EQ(runtime, 1);

    // Only the run-time listener goes: the second click takes wired from 1 to 2 while runtime
    // stays at 1.
    button->onClick.RemoveAllListeners();
    UiTestPointer::Click(button->gameObject());
    EXPECT_EQ(wired, 2);
    EXPECT_EQ(runtime, 1);
}

TEST_F(ButtonTest, UninteractableButtonIgnoresClicksButStillBlocksWhatIsBeneath) {
    Button* under = MakeButton("Under");
    Button* over = MakeButton("Over");
    int underClicks = 0, overClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });
    over->onClick.AddListener([&] { ++overClicks; });
    over->interactable = false;

    UiTestPointer::Click(over->gameObject());
    // Press() goes to the button without a pointer, so this shows that the interactable check also
    // holds for direct calls.
    over->Press();
    EXPECT_EQ(overClicks, 0);
    EXPECT_EQ(underClicks, 0);
    EXPECT_FALSE(over->isPressed());

    // Turning the flag back on is enough, as the listener stayed attached while the button was
    // locked. The count of 1 also shows that the refused clicks were not saved up.
    over->interactable = true;
    UiTestPointer::Click(over->gameObject());
    EXPECT_EQ(overClicks, 1);
}

TEST_F(ButtonTest, PanelInFrontBlocksTheButtonUnderItUntilHidden) {
    Button* button = MakeButton("Play");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Image* panel = UiBuilder::CreatePanel(root(), "PausePanel", Color(0, 0, 0, 0.5f));

    glm::vec2 center = UiTestPointer::CenterOf(button->gameObject());
    // The panel was made after the button and has no listener of its own, yet it takes the hit.
    // ClickButtonByName below respects that too and refuses a covered button.
    EXPECT_EQ(EventSystem::Raycast(center), &panel->gameObject());
    UiTestPointer::Click(button->gameObject());
    EXPECT_FALSE(ClickButtonByName("Play"));
    EXPECT_EQ(clicks, 0);

    panel->gameObject().SetActive(false);
    UiTestPointer::Click(button->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CanvasWithHigherSortOrderBlocksEvenWhenMadeEarlier) {
    // Made before the button, so creation order alone would put it behind. The sort order of 5 has
    // to win over that.
    GameObject* overlay = UiBuilder::CreateCanvas("Overlay", {1920, 1080}, 5);
    UiBuilder::CreatePanel(overlay->transform(), "Shade", Color::Black());
    Button* button = MakeButton("Play");  // later object, lower canvas
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    UiTestPointer::Click(button->gameObject());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ClickOnTheLabelReachesTheButtonAndReleaseElsewhereIsNoClick) {
    Button* button = MakeButton("Home", {-400, 0});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    glm::vec2 center = UiTestPointer::CenterOf(button->gameObject());

    UiTestPointer::PressAt(center);
    EXPECT_TRUE(button->isPressed());
    // The button reaches 150 to each side of its centre, so 600 to the right is well outside it.
    UiTestPointer::MoveTo(center + glm::vec2(600, 0));
    UiTestPointer::Release();
    EXPECT_FALSE(button->isPressed()) << "the pointer up still reaches the pressed button";
    EXPECT_EQ(clicks, 0);

    // Half the size is 150 by 50, so an offset of (100, 30) is still within the button.
    UiTestPointer::ClickAt(center + glm::vec2(100, 30));  // on the label area, still inside
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PointerDownAndUpReachEveryHandlerComponentInOrder) {
    std::vector<std::string> log;
    Image* pad = UiBuilder::CreateImage(root(), "Throttle", {0.5f, 0.5f}, {0, 0}, {200, 200});
    pad->gameObject().AddComponent<PointerRecorder>(log, "a");
    auto* skipped = pad->gameObject().AddComponent<PointerRecorder>(log, "off");
    pad->gameObject().AddComponent<PointerRecorder>(log, "b");
    // Disabled after it was added, so it keeps its place between "a" and "b" but must write
    // nothing to the log.
    skipped->SetEnabled(false);
    // A child graphic on top: its hits bubble up to the pad.
    UiBuilder::CreateImage(pad->gameObject().transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {50, 50});

    // The middle of the 1920 by 1080 canvas, where the 50 by 50 icon lies over the pad, so the
    // icon is what gets hit first.
    UiTestPointer::PressAt({960, 540});
    UiTestPointer::Release();
    // Each event goes to all enabled handlers before the next event starts, and the click comes
    // after the ups.
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "b.down", "a.up", "b.up", "a.click", "b.click"}));
}

TEST_F(ButtonTest, ButtonHiddenWhilePressedKeepsItsStateUntilAPointerUpReachesIt) {
    std::vector<std::string> log;
    Image* pad = UiBuilder::CreateImage(root(), "Wheelie", {0.5f, 0.5f}, {0, 0}, {200, 200});
    pad->gameObject().AddComponent<PointerRecorder>(log);
    UiTestPointer::PressAt({960, 540});
    pad->gameObject().SetActive(false);
    UiTestPointer::Release();
    // The release finds the pad inactive, so neither an up nor a click follows. A control that
    // acts between down and up has to cope with a missing up.
    EXPECT_EQ(log, (std::vector<std::string>{"r.down"}));
}

TEST_F(ButtonTest, MouseClickWorksAtTimeScaleZero) {
    Button* button = MakeButton("Resume");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Time::SetTimeScale(0.0f);
    // Runs a frame at the new scale, so that deltaTime is already zero when the click arrives.
    Frame();
    MouseClickAt(UiTestPointer::CenterOf(button->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
}

TEST_F(ButtonTest, TouchTapShorterThanAFrameClicks) {
    Button* button = MakeButton("Jump");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    glm::vec2 c = UiTestPointer::CenterOf(button->gameObject());
    // Touches are fed with y measured down from the top, while CenterOf measures it up from the
    // bottom, hence 1080 - c.y. Both phases are queued before the one Frame(), which must handle
    // the pair in order and not just the last state.
    Input::FeedTouch(0, TouchPhase::Began, c.x, 1080 - c.y);
    Input::FeedTouch(0, TouchPhase::Ended, c.x, 1080 - c.y);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PointerOverUiIsReportedForTheGameToIgnore) {
    MakeButton("Pause", {0, 0});
    Input::FeedPointerPosition(960, 540);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // The button covers x from 810 to 1110 and y from 490 to 590, so (10, 10) is over no widget.
    Input::FeedPointerPosition(10, 10);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(ButtonTest, ClickButtonByNameFindsOnlyActiveInteractableButtons) {
    Button* play = MakeButton("PlayButton");
    // The offsets of 300 keep the three buttons, each 100 high, from overlapping. A refusal below
    // is then due to the button's own state and not to another one covering it.
    Button* hidden = MakeButton("HiddenButton", {0, 300});
    Button* locked = MakeButton("LockedButton", {0, -300});
    hidden->gameObject().SetActive(false);
    locked->interactable = false;
    int clicks = 0;
    play->onClick.AddListener([&] { ++clicks; });
    hidden->onClick.AddListener([&] { ++clicks; });
    locked->onClick.AddListener([&] { ++clicks; });

    EXPECT_TRUE(ClickButtonByName("PlayButton"));
    EXPECT_FALSE(ClickButtonByName("HiddenButton"));
    EXPECT_FALSE(ClickButtonByName("LockedButton"));
    EXPECT_FALSE(ClickButtonByName("NoSuchButton"));
    // All three listeners share the counter, so 1 means that no refused button ran its listener.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
