// The ad-network stand-in's own thread: callbacks arrive there (never on the main loop), in
// order, every initialisation completion is called, answers come after their delay on the
// game's unscaled clock however long a frame takes in real time, and a destroyed view hears
// nothing more even while its answers are on their way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdNetworkBannerView.h"
#include "platform/sdk/AdNetworkSdk.h"

namespace {

using engine::AdNetworkSdk;

constexpr double kFrame = 1.0 / 64.0;  // exact in binary: frame n's clock reads n / 64 s

class AdNetworkSdkTest : public ::testing::Test {
protected:
    AdNetworkSdkTest() {
        AdNetworkSdk::Reset();
        engine::MediationAdProfile profile;
        profile.initSeconds = 0.0;
        for (auto& f : profile.formats) f.loadSeconds = 0.0;
        AdNetworkSdk::SetProfile(profile);
    }
    ~AdNetworkSdkTest() override { AdNetworkSdk::Reset(); }
    engine::Engine engine_;
};

TEST_F(AdNetworkSdkTest, CallbacksComeOnTheSdkThreadAndEveryCompletionIsCalled) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> completions{0};
    std::atomic<bool> onMain{false};
    for (int i = 0; i < 5; ++i) {
        AdNetworkSdk::Initialize([&] {
            if (std::this_thread::get_id() == mainThread) onMain = true;
            ++completions;
        });
    }
    EXPECT_EQ(completions, 0) << "never inside the call";
    engine_.Tick(kFrame);
    EXPECT_EQ(completions, 5);
    AdNetworkSdk::Initialize([&] { ++completions; });  // after it is ready, too
    engine_.Tick(kFrame);
    EXPECT_EQ(completions, 6);
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(AdNetworkSdk::IsInitialized());

    std::vector<int> order;
    for (int i = 0; i < 50; ++i) AdNetworkSdk::RunOnSdkThread(0.0, [&order, i] { order.push_back(i); });
    engine_.Tick(kFrame);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

// Delays count the game's unscaled seconds: a frame that takes far longer in real time than
// its delta (a loaded machine) brings nothing early, and a stopped game time holds nothing back.
TEST_F(AdNetworkSdkTest, DelaysRunOnTheGamesUnscaledClockAtTheFrameTheyFallDue) {
    std::vector<std::pair<int, long long>> ran;  // (task, frame it ran in)
    const struct {
        int task;
        double delay;
    } tasks[] = {{0, 0.5}, {1, 0.0}, {2, 0.25}, {3, 0.5}};
    for (const auto& t : tasks) {
        AdNetworkSdk::RunOnSdkThread(t.delay, [&ran, task = t.task] { ran.push_back({task, engine::Time::frameCount()}); });
    }
    engine::Time::SetTimeScale(0.0f);
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 5) std::this_thread::sleep_for(std::chrono::milliseconds(600));  // longer than every delay
        engine_.Tick(kFrame);
    }
    engine::Time::SetTimeScale(1.0f);
    // Frame n has run n deltas; a task falls due in the first frame whose clock has reached it.
    const std::vector<std::pair<int, long long>> expected{{1, 1}, {2, 16}, {0, 32}, {3, 32}};
    EXPECT_EQ(ran, expected);
}

TEST_F(AdNetworkSdkTest, ADestroyedViewHearsNothingMoreWhileTheMainLoopRuns) {
    std::atomic<int> afterDestroy{0};
    std::atomic<int> loaded{0};
    for (int round = 0; round < 200; ++round) {
        auto view = engine::AdNetworkBannerView::Create("unit", engine::AdNetworkSize::Banner(), engine::AdNetworkPosition::Top);
        auto destroyed = std::make_shared<std::atomic<bool>>(false);
        view->OnBannerAdLoaded.AddListener([&loaded, &afterDestroy, destroyed] {
            ++loaded;
            if (*destroyed) ++afterDestroy;
        });
        view->LoadAd({});
        if (round % 3 == 0) engine_.Tick(kFrame);  // the main loop goes on meanwhile
        view->Destroy();
        *destroyed = true;
        view.reset();  // the SDK may hold the last reference
    }
    for (int i = 0; i < 5; ++i) engine_.Tick(kFrame);
    EXPECT_EQ(afterDestroy, 0);
    EXPECT_LE(loaded, 200);
}

}  // namespace
