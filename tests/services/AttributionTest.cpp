// Install attribution: the connect, the forwarded record of each paid ad-network event, and the
// mediation revenue the attribution SDK follows by itself.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/sdk/AdImpression.h"
#include "services/TenjinAdMobIntegration.h"
#include "services/TenjinSdkInitializer.h"
#include "ServicesFixture.h"

namespace {

using services::TenjinSdkInitializer;
using Level = engine::LogLevel;

// Tests here share one key through the constructor. Most get their component from Connected(), so
// the connect has already run; the one about early calls builds its component by hand to stand
// before that point.
class Attribution : public servicestest::ServicesFixture {
protected:
    // The key is a static, so it is put in place before each test body, ahead of any Start that
    // connects with it.
    Attribution() { TenjinSdkInitializer::TenjinKey = "TESTKEY0123456789ABCDEFGHIJKLMNOP"; }
    // Each call makes a new object and runs one frame so that its Start connects. Earlier
    // components are not destroyed, so a second call stands for a reload while the first still
    // exists.
    TenjinSdkInitializer& Connected() {
        auto* c = engine::GameObject::Create("TenjinSdkInitializer")->AddComponent<TenjinSdkInitializer>();
        Tick();
        return *c;
    }
    // Passing false leaves the response info unset, which is the case where a paid event must be
    // dropped.
    static std::shared_ptr<engine::AdNetworkAd> Ad(bool withResponse = true) {
        auto ad = std::make_shared<engine::AdNetworkAd>();
        if (withResponse) ad->SetResponseInfo(engine::AdResponseInfo{"resp-1", "com.example.Adapter"});
        return ad;
    }
};

}  // namespace

TEST_F(Attribution, ConnectsInOrderAndAReloadConnectsTheSameHandleAgain) {
    TenjinSdkInitializer& first = Connected();
    ASSERT_TRUE(first.instance);
    // The call list is compared before the second connect, because both components share one
    // handle and its connect count goes on to 2.
    EXPECT_EQ(first.instance->calls(),
              (std::vector<std::string>{"setAppStoreType", "connect", "subscribeMediationImpressions"}));
    EXPECT_EQ(first.instance->appStoreType(), engine::AppStoreType::googleplay);
    TenjinSdkInitializer& second = Connected();
    EXPECT_EQ(TenjinSdkInitializer::initializer.get(), &second) << "the newest wins";
    EXPECT_EQ(second.instance, first.instance) << "one handle per key";
    EXPECT_EQ(second.instance->connectCount(), 2);
    // Only the start of the key is searched for, in the whole dumped parameters, so a shortened
    // key would be caught as well.
    for (const auto& e : Stored()) EXPECT_EQ(e.params.dump().find("TESTKEY"), std::string::npos) << "the key is never kept";
}

TEST_F(Attribution, APaidEventBecomesOneExactRecordOnTheSdkThread) {
    TenjinSdkInitializer& tenjin = Connected();
    const auto ad = Ad();
    tenjin.AdmobBannerSubscription(ad, "banner-unit");
    struct Row {
        engine::AdValue value;
        const char* json;
    };
    // The values cover zero, the largest 64-bit integer and a negative amount with no currency.
    // The middle row needs integer handling all the way: through a double, 9223372036854775807
    // would round to 9223372036854775808 and the text would differ.
    const Row rows[] = {
        {{0, "USD", engine::AdValuePrecision::Precise},
         R"({"currency_code":"USD","ad_unit_id":"banner-unit","response_id":"resp-1","precision_type":"Precise","mediation_adapter_class_name":"com.example.Adapter","value_micros":0})"},
        {{std::numeric_limits<std::int64_t>::max(), "EUR", engine::AdValuePrecision::Estimated},
         R"({"currency_code":"EUR","ad_unit_id":"banner-unit","response_id":"resp-1","precision_type":"Estimated","mediation_adapter_class_name":"com.example.Adapter","value_micros":9223372036854775807})"},
        {{-5, "", engine::AdValuePrecision::Unknown},
         R"({"currency_code":"","ad_unit_id":"banner-unit","response_id":"resp-1","precision_type":"Unknown","mediation_adapter_class_name":"com.example.Adapter","value_micros":-5})"},
    };
    // One subscription serves all three events, so the records must come out one per event and in
    // delivery order.
    for (const Row& row : rows) ad->DeliverPaidEvent(row.value);
    const auto forwarded = tenjin.instance->forwardedImpressions();
    // This has to stop the test on a wrong size, since the loop below indexes the vector without a
    // check.
    ASSERT_EQ(forwarded.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(forwarded[i], rows[i].json);
    EXPECT_EQ(StoredNames("attribution").back(), "eventAdImpressionAdMob");
}

TEST_F(Attribution, TwiceSubscribedForwardsTwiceAndNoResponseInfoForwardsNothing) {
    TenjinSdkInitializer& tenjin = Connected();
    const auto twice = Ad();
    tenjin.AdmobAppOpenSubscription(twice, "app-open");
    tenjin.AdmobAppOpenSubscription(twice, "app-open");
    // One event reaches two listeners, so 1 x 2 = 2 equal records are expected; subscribing does
    // not filter out duplicates.
    twice->DeliverPaidEvent({1500, "USD", engine::AdValuePrecision::PublisherProvided});
    auto forwarded = tenjin.instance->forwardedImpressions();
    ASSERT_EQ(forwarded.size(), 2u);
    EXPECT_EQ(forwarded[0], forwarded[1]);

    engine::LogCapture log;
    const auto bare = Ad(false);
    tenjin.AdmobRewardedSubscription(bare, "rewarded");
    bare->DeliverPaidEvent({10, "USD", engine::AdValuePrecision::Precise});
    // The handle still holds the two records from above, so an unchanged 2 means that the bare ad
    // added none.
    EXPECT_EQ(tenjin.instance->forwardedImpressions().size(), 2u);
    EXPECT_FALSE(log.Contains("rewarded impression")) << "dropped without a line";
}

TEST_F(Attribution, AFailedForwardLogsItsPrefixAndTheNextEventStillForwards) {
    struct Row {
        void (*listen)(const std::shared_ptr<engine::AdNetworkAd>&, const std::string&,
                       services::TenjinAdMobIntegration::Callback);
        const char* prefix;
    };
    using I = services::TenjinAdMobIntegration;
    // The adaptive banner shares its prefix with the plain banner, so the log text alone does not
    // tell these two apart.
    const Row rows[] = {
        {&I::ListenForBannerViewImpressions, "error parsing bannerView impression "},
        {&I::ListenForAdaptiveBannerViewImpressions, "error parsing bannerView impression "},
        {&I::ListenForAppOpenViewImpressions, "error parsing appOpen impression "},
        {&I::ListenForMRecViewImpressions, "error parsing mrecView impression "},
        {&I::ListenForInterstitialAdStaticImpressions, "error parsing interstitialAd static impression "},
        {&I::ListenForInterstitialAdVideoImpressions, "error parsing interstitialAd video impression "},
        {&I::ListenForRewardedAdImpressions, "error parsing rewardedAd impression "},
        {&I::ListenForRewardedInterstitialAdImpressions, "error parsing rewardedInterstitialAd impression "},
    };
    for (const Row& row : rows) {
        // A fresh capture for each row keeps the count below at 1, as the two banner rows log the
        // same line.
        engine::LogCapture log;
        const auto ad = Ad();
        int calls = 0;
        // Only the first call throws. The listener has to catch it, or the exception would leave
        // DeliverPaidEvent and end the test; the second call shows that the listener stayed
        // subscribed.
        row.listen(ad, "unit", [&](const std::string&) {
            if (++calls == 1) throw std::runtime_error("bad record");
        });
        ad->DeliverPaidEvent({1, "USD", engine::AdValuePrecision::Precise});
        ad->DeliverPaidEvent({2, "USD", engine::AdValuePrecision::Precise});
        EXPECT_EQ(calls, 2) << row.prefix;
        // The line is the prefix followed directly by the exception's text. A count of 1 for two
        // events also shows that the successful one logs no error.
        EXPECT_EQ(log.Count(Level::Info, std::string(row.prefix) + "bad record"), 1u);
    }
}

TEST_F(Attribution, BeforeConnectOrWithoutAnAdNothingIsSubscribed) {
    // Connected() is not used here because it would run the frame that connects.
    auto* early = engine::GameObject::Create("TenjinSdkInitializer")->AddComponent<TenjinSdkInitializer>();
    const auto ad = Ad();
    early->AdmobBannerSubscription(ad, "banner");  // its Start (the connect) has not run yet
    EXPECT_EQ(ad->OnAdPaid.listenerCount(), 0u);
    Tick();
    early->AdmobBannerSubscription(nullptr, "banner");
    early->AdmobBannerSubscription(ad, "banner");
    // Three attempts leave one listener: the early one was not kept for later, or the count would
    // be 2, and the null ad was passed over without harm.
    EXPECT_EQ(ad->OnAdPaid.listenerCount(), 1u);
}

TEST_F(Attribution, MediationRevenueIsFollowedOnceConnected) {
    // The event is static and can be raised with no component present; unit-0 must be missing from
    // the list at the end.
    engine::MediationRevenue::Paid.Invoke({"unit-0", "BANNER", "net", 0.5});  // before: not followed
    Connected();
    const engine::AdImpressionRecord scripted[] = {{"unit-1", "INTER", "network-a", 0.0125},
                                                   {"unit-2", "REWARDED", "network-b", 0.04}};
    for (const auto& r : scripted) engine::MediationRevenue::Paid.Invoke(r);
    std::vector<std::string> followed;
    for (const auto& e : Stored()) {
        // The store can hold other events too, so only the mediation records are picked out, in
        // stored order.
        if (e.name == "mediationImpression") followed.push_back(e.params.dump());
    }
    EXPECT_EQ(followed, (std::vector<std::string>{
                            R"({"ad_unit_id":"unit-1","ad_format":"INTER","network_name":"network-a","revenue":0.0125})",
                            R"({"ad_unit_id":"unit-2","ad_format":"REWARDED","network_name":"network-b","revenue":0.04})"}));
}
