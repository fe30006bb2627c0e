/*
 * Checks that toggles and sliders keep their value, their visuals and their change events in step.
 * Values arrive from code, through setters with and without notification, and from a simulated
 * pointer. Listeners append to a local list, and each test compares that list with the changes
 * that should have been reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestPointer.h"

using namespace engine;

namespace {

class ToggleSliderTest : public engine::test::UiFixture {};

TEST_F(ToggleSliderTest, ToggleFiresOnlyWhenItsStateChanges) {
    Toggle* toggle = UiBuilder::CreateToggle(root(), "ShadowsToggle", {0.5f, 0.5f}, {0, 0}, {80, 80}, false);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    toggle->SetIsOn(false);
    EXPECT_TRUE(changes.empty()) << "setting the same state is not a change";
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(toggle->graphic->enabled()) << "the check mark follows the state";

    // A click flips the state, here from on to off, and goes through the same notification as
    // SetIsOn.
    UiTestPointer::Click(toggle->gameObject());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->graphic->enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Neither the silent setter nor the click on a non-interactable toggle may add an event, so
    // the single count below covers both.
    toggle->SetIsOnWithoutNotify(true);
    toggle->interactable = false;
    UiTestPointer::Click(toggle->gameObject());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ToggleSliderTest, WholeNumberSliderClampsRoundsAndFiresOnlyOnChange) {
    Slider* slider = UiBuilder::CreateSlider(root(), "FrameRateSlider", {0.5f, 0.5f}, {0, 0}, {400, 40}, 0, 3, true);
    // Set silently and before the listener is added, so the first step below really is an
    // unchanged value.
    slider->SetValueWithoutNotify(1);
    std::vector<float> fired;
    slider->onValueChanged.AddListener([&](float v) { fired.push_back(v); });

    struct Step {
        float set;
        float value;
        bool fires;
    };
    // The steps run in order and each starts from the value the last one left. Setting 2.5 comes
    // after 3, so rounding to the even 2 fires; rounding halves up would stay at 3 and report
    // nothing.
    const std::vector<Step> steps = {
        {1.0f, 1, false},   // unchanged
        {2.0f, 2, true},
        {2.4f, 2, false},   // rounds back to the same step
        {2.6f, 3, true},
        {2.5f, 2, true},    // halves go to the even step
        {-1.0f, 0, true},   // clamped to the range
        {-5.0f, 0, false},
        {99.0f, 3, true},
        {0.5f, 0, true},
    };
    for (const Step& s : steps) {
        std::size_t before = fired.size();
        slider->SetValue(s.set);
        EXPECT_EQ(slider->value(), s.value) << "set " << s.set;
        // Counts the events of this step alone, so a double report fails as well as a missing one.
        EXPECT_EQ(fired.size() - before, s.fires ? 1u : 0u) << "set " << s.set;
        if (s.fires) {
            EXPECT_EQ(fired.back(), s.value);
        }
    }
}

TEST_F(ToggleSliderTest, NarrowingTheRangeMovesTheValueAndReportsIt) {
    Slider* slider = UiBuilder::CreateSlider(root(), "S", {0.5f, 0.5f}, {0, 0}, {400, 40}, 0, 10, false);
    // Happens before the listener is added, so the list holds just the event caused by the new
    // maximum.
    slider->SetValue(8.0f);
    std::vector<float> fired;
    slider->onValueChanged.AddListener([&](float v) { fired.push_back(v); });
    slider->SetMaxValue(5.0f);
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(fired, (std::vector<float>{5.0f}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    // The fill's right anchor is the normalized value: 5 in the range 0 to 5 is 1.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
}

TEST_F(ToggleSliderTest, PressingAndDraggingAlongTheTrackSetsTheValue) {
    // Track from x = 760 to 1160.
    Slider* slider = UiBuilder::CreateSlider(root(), "S", {0.5f, 0.5f}, {0, 0}, {400, 40}, 0, 3, true);
    std::vector<float> fired;
    slider->onValueChanged.AddListener([&](float v) { fired.push_back(v); });
    // Seven tenths along the track is x = 1040 and the raw value 0.7 * 3 = 2.1, which rounds to 2.
    UiTestPointer::PressAt({760 + 400 * 0.7f, 540});
    EXPECT_EQ(slider->value(), 2.0f);
    // The pointer is past the track and even the screen's edge, yet the drag stays with the slider
    // that was pressed, and the value is clamped to 3.
    UiTestPointer::MoveTo({2000, 540});  // beyond the end
    EXPECT_EQ(slider->value(), 3.0f);
    UiTestPointer::MoveTo({1900, 540});  // still beyond: no change, no event
    UiTestPointer::Release();
    EXPECT_EQ(fired, (std::vector<float>{2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1.0f);
}

}  // namespace
