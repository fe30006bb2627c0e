// The second network's banner in headless scenarios: where it shows, its fallback to the
// mediation banner and its 64 s retry, the collapsible answer, the country gate and the sizes.
#include <gtest/gtest.h>

#include "AdNetworkFixture.h"
#include "ads/LumoAdmob.h"
#include "platform/core/Time.h"
#include "platform/device/SystemInfo.h"

namespace {

using adstest::AdNetworkFixture;
using engine::AdNetworkFormat;
using engine::AdNetworkSize;
using engine::LogLevel;

class LumoAdmobTest : public AdNetworkFixture {
protected:
    // The display settings are process-wide. Resetting them in the destructor also works when an
    // ASSERT leaves a test early.
    ~LumoAdmobTest() override { engine::SystemInfo::Reset(); }

    // The fields are filled in right after the component is added and before any frame runs, so
    // the first frame already sees the banner ID and the switch. With useBanner false a test can
    // call the manager's methods without a banner being requested on its own.
    LumoAdmob& Manager(bool useBanner = true) {
        auto* m = engine::GameObject::Create("LumoAdmob")->AddComponent<LumoAdmob>();
        m->bannerID = "network-banner";
        m->useBanner = useBanner;
        manager_ = m;
        return *m;
    }
    // Counts the times the mediation banner was asked to step in. Both the type and the placement
    // must match, so other banner shows don't count.
    int FallbackShows() const {
        int n = 0;
        for (const auto& [type, placement] : controller_->bannersShown) n += type == BannerAdTypes::BANNER && placement == "Banner";
        return n;
    }
    LumoAdmob* manager_ = nullptr;
};

TEST_F(LumoAdmobTest, ALoadedBannerTakesTheMediationBannersPlaceAndItsRevenueReachesAttribution) {
    LumoAdmob& m = Manager();
    Frame(3);
    ASSERT_TRUE(m.bannerView);
    EXPECT_TRUE(m.bannerView->drawn());
    EXPECT_EQ(m.bannerView->size(), AdNetworkSize::Banner());
    EXPECT_EQ(m.bannerView->position(), engine::AdNetworkPosition::Top);
    // The mediation banner is hidden once the network's own has loaded, so the two never share the
    // place.
    EXPECT_EQ(controller_->bannersHidden, std::vector<BannerAdTypes>{BannerAdTypes::BANNER});
    EXPECT_EQ(FallbackShows(), 0);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Banner is not collapsible."), 1u);
    EXPECT_TRUE(engine::GameObject::Find("AdNetworkBanner"));
    // One impression paid for the shown ad, forwarded through the simple banner's forwarder.
    EXPECT_EQ(log_.Count(LogLevel::Info, "Banner view recorded an impression."), 1u);
    EXPECT_EQ(ForwardedImpressions(), 1);
    EXPECT_EQ(attribution_->instance->forwardedImpressions().size(), 1u);

    // Hiding keeps the view and its loaded ad, so showing it again brings no new request and no
    // second impression.
    m.HideBanner();
    Frame();
    EXPECT_FALSE(m.bannerView->drawn());
    m.ShowBanner();
    Frame();
    EXPECT_TRUE(m.bannerView->drawn());
    EXPECT_EQ(ForwardedImpressions(), 1) << "the same ad shown again is not paid again";

    // The banner object is separate from the manager's, so the manager has to take it down itself
    // and also clear the static instance.
    engine::Destroy(&m.gameObject());
    Frame(2);
    EXPECT_FALSE(engine::GameObject::Find("AdNetworkBanner"));
    EXPECT_FALSE(LumoAdmob::instance);
}

TEST_F(LumoAdmobTest, EachFailureFallsBackToTheMediationBannerAndRetries64ScaledSecondsLater) {
    // Scripted answers are used up one per load. Three failures are queued, and the fourth load
    // falls back to the default, which fills.
    for (int i = 0; i < 3; ++i) engine::AdNetworkSdk::ScriptNextLoad(AdNetworkFormat::Banner, {false});
    LumoAdmob& m = Manager();
    Frame(3);
    ASSERT_EQ(FallbackShows(), 1);
    double failedAt = engine::Time::timeAsDouble();
    EXPECT_FALSE(m.bannerView->drawn());
    EXPECT_EQ(log_.Count(LogLevel::Info, "loading again in 64 seconds"), 1u);
    EXPECT_EQ(log_.Count(LogLevel::Info, "message: No fill."), 1u);

    // Paused time holds the retry.
    engine::Time::SetTimeScale(0.0f);
    // 100 real seconds are well past the 64 s wait, so a retry timed on real time would show up
    // here.
    Frame(static_cast<int>(100.0 / adstest::kFrame));
    EXPECT_EQ(FallbackShows(), 1);
    engine::Time::SetTimeScale(1.0f);

    // Each retry asks for a new view 64 s of running time after its failure (and the frame
    // that drains the queue), not growing with the failures.
    for (int failure = 2; failure <= 3; ++failure) {
        // A retry builds a new view instead of reloading the old one. Keeping the failed view
        // makes the change of pointer a sign that the retry has started.
        const auto failedView = m.bannerView;
        ASSERT_TRUE(FrameUntil([&] { return m.bannerView != failedView; }));
        const double waited = engine::Time::timeAsDouble() - failedAt;
        // The clock read here is scaled and stood still during the pause, so the stopped 100 s
        // don't count. The wait may end up to two frames late but never early, and it stays 64 s
        // for each failure.
        EXPECT_GE(waited, LumoAdmob::kRetrySeconds);
        EXPECT_LE(waited, LumoAdmob::kRetrySeconds + 2.0 * adstest::kFrame);
        Frame(1);
        EXPECT_EQ(FallbackShows(), failure);
        failedAt = engine::Time::timeAsDouble();
    }
    // The fourth load fills: the mediation banner goes and this banner shows.
    ASSERT_TRUE(FrameUntil([&] { return m.bannerView && m.bannerView->drawn(); }));
    // One entry in total means that the failed loads left the mediation banner alone and only the
    // fill hid it.
    EXPECT_EQ(controller_->bannersHidden.size(), 1u);
}

TEST_F(LumoAdmobTest, ACollapsibleRequestAnsweredPlainlyAsksOnceForAStandardBannerAndShowsIt) {
    // The first value fills the load and the second makes the answer a plain banner, although a
    // collapsible one was requested.
    engine::AdNetworkSdk::ScriptNextLoad(AdNetworkFormat::Banner, {true, false});
    LumoAdmob& m = Manager();
    m.isCollapsible = true;
    // An anchored size is chosen on purpose. The collapsible request must ignore it, and the plain
    // request that follows must use it again.
    m.bannerSize = static_cast<int>(LumoAdmob::BannerType::AnchoredBannerAutoHeight);
    Frame(2);
    const auto first = m.bannerView;
    ASSERT_TRUE(first);
    ASSERT_EQ(first->lastRequest().extras.count("collapsible"), 1u);
    EXPECT_EQ(first->lastRequest().extras.at("collapsible"), "bottom");
    EXPECT_EQ(first->size(), AdNetworkSize::Banner()) << "a collapsible request is always a standard banner";
    Frame(3);
    ASSERT_TRUE(m.bannerView);
    EXPECT_NE(m.bannerView, first);
    EXPECT_TRUE(first->destroyed());
    EXPECT_FALSE(first->drawn());
    // One line for each of the two loads, both answered with a plain banner.
    EXPECT_EQ(log_.Count(LogLevel::Info, "Banner is not collapsible."), 2u);
    // The switch goes off before the second request. If it stayed on, each plain answer would lead
    // to another collapsible request without end.
    EXPECT_FALSE(m.isCollapsible);
    EXPECT_EQ(m.bannerView->lastRequest().extras.count("collapsible"), 0u);
    EXPECT_TRUE(m.bannerView->size().adaptive);
    EXPECT_TRUE(m.bannerView->drawn());

    // A collapsible banner closed after it expanded: the next request is a plain one.
    m.CollapsibleToggle(true);
    m.LoadBanner();
    Frame(2);
    ASSERT_TRUE(m.bannerView->IsCollapsible());
    ASSERT_EQ(m.bannerView->lastRequest().extras.count("collapsible"), 1u);
    EXPECT_EQ(m.bannerView->lastRequest().extras.at("collapsible"), "bottom");
    EXPECT_EQ(m.bannerView->size(), AdNetworkSize::Banner());
    // The manager replaces its view after the close, so a handle of its own is needed to compare
    // the old one with the new.
    auto collapsible = m.bannerView;
    collapsible->SimulateExpandAndClose();
    Frame(3);
    EXPECT_NE(m.bannerView, collapsible);
    EXPECT_FALSE(m.isCollapsible);
    EXPECT_EQ(m.bannerView->lastRequest().extras.count("collapsible"), 0u);
}

TEST_F(LumoAdmobTest, UnderTheCountryGateNoBannerIsRequestedOrShown) {
    // The flag is static and set before the manager exists, so even the request of the first frame
    // meets the gate.
    CountryCheck::CountryChecker::russiaCountry = true;
    LumoAdmob& m = Manager();
    Frame(3);
    EXPECT_FALSE(m.bannerView);
    m.LoadBanner();  // a control asking later gets nothing either
    Frame(3);
    EXPECT_FALSE(m.bannerView);
    EXPECT_FALSE(engine::GameObject::Find("AdNetworkBanner"));
    EXPECT_EQ(ForwardedImpressions(), 0);

    // With the gate open again, useBanner is the only reason left for the missing view.
    CountryCheck::CountryChecker::russiaCountry = false;
    LumoAdmob& off = Manager(false);
    Frame(3);
    EXPECT_FALSE(off.bannerView) << "useBanner off requests nothing";
}

TEST_F(LumoAdmobTest, SizesFollowTheTypeTableAndTextSettingsNeedAnInteger) {
    // 2.5 times the baseline density makes the scale factor exactly 2.5, which the rounding case
    // below depends on.
    engine::SystemInfo::SetDisplay(60, 2.5f * engine::SystemInfo::kBaselineDpi);
    LumoAdmob& m = Manager(false);
    const AdNetworkSize adaptive = AdNetworkSize::AnchoredAdaptiveFullWidth();
    struct Case {
        int type;
        AdNetworkSize size;
    };
    // The last two rows lie outside the type table, above and below it, and both end up as the
    // standard 320 x 50.
    const Case cases[] = {
        {0, {320, 50}}, {1, {300, 250}}, {2, {468, 60}}, {3, {728, 90}}, {4, adaptive},
        {5, {adaptive.width, 62, false}},  // 25 x 2.5 = 62.5, half to even
        {7, {320, 50}}, {-1, {320, 50}},
    };
    m.anchoredBannerHeight = 25;
    for (const Case& c : cases) {
        m.bannerSize = c.type;
        EXPECT_EQ(m.RequestedSize(), c.size) << "type " << c.type;
    }
    EXPECT_EQ(LumoAdmob::GetBannerHeightDp(25), 62);
    // The two helpers go opposite ways at this density: the height is multiplied, 25 x 2.5, and
    // the pixels are divided, 50 / 2.5.
    EXPECT_FLOAT_EQ(LumoAdmob::ConvertPixelsToDp(50.0f), 20.0f);

    m.SetSize("3");
    EXPECT_EQ(m.bannerSize, 3);
    // The whole text must be a number. A trailing letter, a leading space or no text at all leaves
    // the earlier 3 in place instead of setting 0 or a partial value.
    for (const char* text : {"abc", "", "3x", " 2"}) {
        m.SetSize(text);
        EXPECT_EQ(m.bannerSize, 3) << '"' << text << '"';
    }
    m.SetHeight("-5");  // a height of no size keeps the network's own
    m.bannerSize = 5;
    EXPECT_EQ(m.RequestedSize().height, adaptive.height);
}

}  // namespace
