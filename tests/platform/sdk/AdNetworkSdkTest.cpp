// The ad-network stand-in's own thread: callbacks arrive there (never on the main loop), in
// order, every initialisation completion is called, and a destroyed view hears nothing more
// even while its answers are on their way. Runs free (not held), for the thread sanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/AdNetworkBannerView.h"
#include "platform/sdk/AdNetworkSdk.h"

namespace {

using engine::AdNetworkSdk;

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
    AdNetworkSdk::WaitIdle();
    EXPECT_EQ(completions, 5);
    AdNetworkSdk::Initialize([&] { ++completions; });  // after it is ready, too
    AdNetworkSdk::WaitIdle();
    EXPECT_EQ(completions, 6);
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(AdNetworkSdk::IsInitialized());

    std::vector<int> order;
    for (int i = 0; i < 50; ++i) AdNetworkSdk::RunOnSdkThread(0.0, [&order, i] { order.push_back(i); });
    AdNetworkSdk::WaitIdle();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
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
        if (round % 3 == 0) engine_.Tick(1.0 / 60.0);  // the main loop goes on meanwhile
        view->Destroy();
        *destroyed = true;
        view.reset();  // the SDK may hold the last reference
    }
    AdNetworkSdk::WaitIdle();
    for (int i = 0; i < 5; ++i) engine_.Tick(1.0 / 60.0);
    EXPECT_EQ(afterDestroy, 0);
    EXPECT_LE(loaded, 200);
}

}  // namespace
