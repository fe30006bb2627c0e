// An in-world native-ad board: one fetched ad and one impression per pass of the player, the
// re-arm 15 s (scaled) after the player left, the paid line, and revenue forwarding.
#include <gtest/gtest.h>

#include "AdNetworkFixture.h"
#include "ads/NativeAdExitHandler.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/NativeAdHolder.h"

namespace {

using adstest::AdNetworkFixture;
using engine::LogLevel;

// Builds one board with a face below it, and two bodies that differ by their tag. The holder and
// the handler sit on the same object: the holder fetches and shows the ad, the handler logs its
// events and re-arms it.
class NativeAdBoardTest : public AdNetworkFixture {
protected:
    NativeAdBoardTest() {
        // The profile is copied, changed and set again before the board exists, so its first ad
        // already has this revenue. The board's ads take it from the MRec entry.
        auto profile = engine::AdNetworkSdk::Profile();
        profile.of(engine::MediationAdFormat::MRec).revenue = 1.25;
        engine::AdNetworkSdk::SetProfile(profile);
        board_ = engine::GameObject::Create("ImAD_TrackR");
        face_ = engine::GameObject::Create("Panel", &board_->transform());
        holder_ = board_->AddComponent<engine::NativeAdHolder>();
        holder_->adUnitId = "network-native";
        holder_->face = face_;
        handler_ = board_->AddComponent<NativeAdExitHandler>();
        player_ = Body("Bike", "Player");
        other_ = Body("AiBike", "");
    }
    engine::Collider* Body(const char* name, const char* tag) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<engine::BoxCollider>();
    }
    // The player passes the board: in, a moment inside, out.
    void Pass(engine::Collider& who) {
        holder_->OnTriggerEnter(who);
        Frame(3);
        handler_->OnTriggerExit(who);
        Frame();
    }
    int Impressions() const { return static_cast<int>(log_.Count(LogLevel::Info, "Ad impression event received!")); }

    engine::GameObject* board_ = nullptr;
    engine::GameObject* face_ = nullptr;
    engine::NativeAdHolder* holder_ = nullptr;
    NativeAdExitHandler* handler_ = nullptr;
    engine::Collider* player_ = nullptr;
    engine::Collider* other_ = nullptr;
};

TEST_F(NativeAdBoardTest, OnePassShowsOneAdAndTheBoardReArmsFifteenScaledSecondsAfterThePlayerLeft) {
    Frame();
    Pass(*player_);
    EXPECT_EQ(Impressions(), 1);
    EXPECT_EQ(holder_->adsShown(), 1);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Ad Paid Event: Revenue = 1.25 USD, Precision = Precise"), 1u);
    ASSERT_EQ(face_->transform().childCount(), 1);
    EXPECT_TRUE(face_->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>());
    EXPECT_EQ(ForwardedImpressions(), 1) << "the board's revenue reaches attribution";

    // Back within 15 s: the condition is not re-armed yet, no second ad.
    Frame(static_cast<int>(10.0 / adstest::kFrame));
    Pass(*player_);
    EXPECT_EQ(Impressions(), 1);
    // Pausing holds the wait: 14 s after the second exit nothing, then the two resets come.
    engine::Time::SetTimeScale(0.0f);
    // Thirty real seconds would cover both waits if they didn't stand still with the time scale.
    Frame(static_cast<int>(30.0 / adstest::kFrame));
    EXPECT_EQ(handler_->resets(), 0);
    engine::Time::SetTimeScale(1.0f);
    // The first exit's wait has about 5 s left when time runs again, and the second exit's ends
    // about 10 s later. Two resets therefore come, one for each exit.
    ASSERT_TRUE(FrameUntil([&] { return handler_->resets() == 1; }));
    EXPECT_EQ(log_.Count(LogLevel::Info, "ImAD_TrackR: native ad reset"), 1u);
    EXPECT_TRUE(holder_->fetchArmed());
    ASSERT_TRUE(FrameUntil([&] { return handler_->resets() == 2; })) << "each exit re-arms once";

    Pass(*player_);
    // Three passes give two impressions, since the middle one came before the re-arm.
    EXPECT_EQ(Impressions(), 2);
    EXPECT_EQ(face_->transform().childCount(), 1) << "the new creative replaces the old";
}

TEST_F(NativeAdBoardTest, OthersPassingDoNothingAndAGoneBoardHearsNoMore) {
    Frame();
    Pass(*other_);
    // 20 s is longer than the 15 s wait, so a reset caused by the other body would have come. The
    // board is also still armed, so that body didn't use up the player's ad.
    Frame(static_cast<int>(20.0 / adstest::kFrame));
    EXPECT_EQ(Impressions(), 0);
    EXPECT_EQ(handler_->resets(), 0);
    EXPECT_TRUE(holder_->fetchArmed());

    // Deactivating the board stops a pending re-arm.
    Pass(*player_);
    board_->SetActive(false);
    Frame(static_cast<int>(20.0 / adstest::kFrame));
    EXPECT_EQ(handler_->resets(), 0);

    // The amount is in millionths of the currency unit, so 2,000,000 is logged as 2 EUR.
    const engine::AdValue value{2'000'000, "EUR", engine::AdValuePrecision::Estimated};
    // The board is inactive here and the line is still logged, so the listeners last as long as
    // the handler and not just while the board is active.
    holder_->OnAdPaid.Invoke(value);
    EXPECT_EQ(log_.Count(LogLevel::Info, "Ad Paid Event: Revenue = 2 EUR, Precision = Estimated"), 1u);
    board_->SetActive(true);
    // Only the handler goes. The holder stays and can still raise its events, so the handler must
    // take its listeners off when destroyed. The two paid lines are the one from the pass and the
    // EUR one.
    engine::Destroy(handler_);
    Frame();
    holder_->OnAdPaid.Invoke(value);
    holder_->OnAdImpression.Invoke();
    EXPECT_EQ(log_.Count(LogLevel::Info, "Ad Paid Event: "), 2u) << "the handler left with its listeners";
    EXPECT_EQ(Impressions(), 1);
}

}  // namespace
