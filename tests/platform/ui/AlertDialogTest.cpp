/*
 * Opens alert dialogs over a UI and checks how they block, complete and disappear. A choice comes
 * either from a click on a button named AlertButton plus its index, or from a direct Choose call,
 * and both arrive at the onComplete listeners as that index. Completion takes effect at once,
 * while the object itself lives until the frame ends, so the tests look at both moments.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/UiTestPointer.h"

using namespace engine;

namespace {

class AlertDialogTest : public engine::test::UiFixture {};

TEST_F(AlertDialogTest, ModalBlocksTheSceneAndCompletesWithTheChosenButtonOnce) {
    Button* play = UiBuilder::CreateButton(root(), "Play", "Play", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    int playClicks = 0;
    play->onClick.AddListener([&] { ++playClicks; });

    Ref<AlertDialog> alert = AlertDialog::Show("No Internet Connection", "Check Your Internet Connection And Try Again.",
                                               {"Retry", "Cancel"});
    std::vector<int> results;
    alert->onComplete.AddListener([&](int i) { results.push_back(i); });
    Frame();

    UiTestPointer::ClickAt({50, 50});  // the scene's button fills the screen behind the dialog
    EXPECT_FALSE(ClickButtonByName("Play"));
    EXPECT_EQ(playClicks, 0);

    Time::SetTimeScale(0.0f);  // an alert also works while the game is paused
    EXPECT_TRUE(ClickButtonByName("AlertButton1"));
    // Indexes start at zero, so AlertButton1 is "Cancel", the second label given to Show.
    EXPECT_EQ(results, (std::vector<int>{1}));
    alert->Choose(0);
    EXPECT_EQ(results, (std::vector<int>{1})) << "a dialog completes once";
    EXPECT_FALSE(ClickButtonByName("AlertButton0")) << "the dialog is gone from the moment it completes";

    Frame();
    EXPECT_FALSE(alert) << "destroyed at the end of the frame";
    UiTestPointer::ClickAt({50, 50});
    // The same point now reaches the scene's button. A count of one, not two, also shows that the
    // blocked click was dropped, not kept for later.
    EXPECT_EQ(playClicks, 1);
}

TEST_F(AlertDialogTest, NoButtonsGivesOneOkAndOutOfRangeChoicesAreIgnored) {
    Ref<AlertDialog> alert = AlertDialog::Show("Try Later", "Ad is Not Available right now.", {});
    ASSERT_EQ(alert->buttons(), (std::vector<std::string>{"OK"}));
    int completions = 0;
    alert->onComplete.AddListener([&](int) { ++completions; });
    // The single default button makes 0 the one valid index, so 3 and -1 lie beyond either end and
    // must leave the dialog open for the real click below.
    alert->Choose(3);
    alert->Choose(-1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(alert->completed());
    UiTestPointer::Click(*GameObject::Find("AlertButton0"));
    EXPECT_EQ(completions, 1);
}

}  // namespace
