/*
 * Drives the HUD through its public methods and button presses, then checks the panels, the game
 * state, the stored preferences and the recorded ad requests. The purchase and trial tests park a
 * bike, walk the player into its reach and open the bike panel before they buy, try or close. The
 * bike in reach and the bike the panel was opened for are separate state, and several tests make
 * them differ on purpose. Tests that look at AdsManager or ads_ call Ads() first.
 */
#include <filesystem>
#include <string>

#include "HudFixture.h"
#include "platform/store/PlayerPrefs.h"

namespace hudtest {
namespace {

using Hud = HudFixture;

TEST_F(Hud, LockedBikeOpensThePanelWithItsPriceAndBuyableOnlyWithTheCash) {
    Ads();
    struct Case {
        int cash;
        bool buyable;
    };
    // 99 is one short of the price, 100 is exactly enough and 250 leaves change, so the comparison
    // with the price has to accept equality.
    for (const Case c : {Case{99, false}, Case{100, true}, Case{250, true}}) {
        GameManager::SetCash(c.cash);
        BikePlaceholder& bike = Park({.id = 4, .price = 100});
        WalkIn(bike);
        hud_.unlock->Press();
        EXPECT_TRUE(Shown(ui().BikePanel));
        EXPECT_EQ(ui().BikeNameText->text, "Bike 4");
        EXPECT_EQ(ui().BikePriceText->text, "100");
        EXPECT_EQ(ui().PurchaseButton->interactable, c.buyable) << c.cash;
        // The pause flag is held for as long as the panel is open, and closing the panel has to
        // release it again.
        EXPECT_TRUE(AdsManager::instance->PauseAdBreakAds);
        EXPECT_EQ(ads_->mrecs.back(), "unlock_bik_pnl");
        ui().CloseBikePanel();
        EXPECT_FALSE(AdsManager::instance->PauseAdBreakAds);
        WalkOut(bike);
        // The next round parks another bike with the same id, so this one is left and destroyed
        // first; otherwise two bikes would compete for the player's reach.
        engine::Destroy(&bike.gameObject());
    }
}

TEST_F(Hud, PanelNeedsABikeInReach) {
    ui().ShowBikePanel();
    EXPECT_FALSE(Shown(ui().BikePanel));
}

TEST_F(Hud, PurchaseIsRefusedWithTooLittleCashEvenWhenPressedFromCode) {
    GameManager::SetCash(100);
    BikePlaceholder& bike = Park({.id = 5, .price = 100});
    WalkIn(bike);
    ui().ShowBikePanel();
    GameManager::SetCash(60);  // spent while the panel was open
    // This call bypasses the button, which was enabled when the panel opened at 100 cash.
    // UnlockBike therefore has to compare the cash again: 60 is below 100, so nothing is spent or
    // stored.
    ui().UnlockBike();
    EXPECT_EQ(GameManager::Cash(), 60);
    EXPECT_FALSE(bike.IsBikeUnlocked);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Bike_5_Unlocked"));
    EXPECT_TRUE(Shown(ui().BikePanel));
    // A refused purchase leaves the panel open but updates the button to the cash of 60.
    EXPECT_FALSE(ui().PurchaseButton->interactable);
}

TEST_F(Hud, PurchaseIsOnlyForTheBikeThePanelShows) {
    GameManager::SetCash(500);
    BikePlaceholder& shown = Park({.id = 1, .price = 100});
    // Parked 30 units away, so that walking to one bike does not put the other in reach.
    BikePlaceholder& other = Park({.id = 2, .price = 300}, {-30.0f, 0.0f, 0.0f});
    WalkIn(shown);
    ui().ShowBikePanel();
    WalkOut(shown);
    WalkIn(other);
    // The cash of 500 would cover either price. The refusal comes from the mismatch alone: the
    // panel was opened for bike 1, while bike 2 is now in reach.
    ui().UnlockBike();
    EXPECT_EQ(GameManager::Cash(), 500);
    EXPECT_FALSE(other.IsBikeUnlocked);
    EXPECT_FALSE(shown.IsBikeUnlocked);
}

TEST_F(Hud, PurchaseSpendsTheCashStoresTheUnlockAndLetsThePlayerRide) {
    Ads();
    GameManager::SetCash(100);
    BikePlaceholder& bike = Park({.id = 3, .price = 100});
    // Confirms the lock is visible beforehand, so that its absence after the purchase is a real
    // change.
    ASSERT_TRUE(LockShown(bike));
    WalkIn(bike);
    hud_.unlock->Press();
    hud_.buy->Press();

    EXPECT_EQ(GameManager::Cash(), 0);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Cash", -1), 0);
    EXPECT_EQ(ui().CashText->text, "0");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bike_3_Unlocked"), 1);
    EXPECT_TRUE(bike.IsBikeUnlocked);
    EXPECT_FALSE(LockShown(bike));
    EXPECT_FALSE(Shown(ui().BikePanel));
    EXPECT_FALSE(AdsManager::instance->PauseAdBreakAds);
    EXPECT_EQ(ads_->mrecHides, 1);
    // The player has not moved since the purchase, so the two buttons must swap without a new walk
    // into reach.
    EXPECT_TRUE(Shown(ui().GetonBikeBtn));
    EXPECT_FALSE(Shown(ui().UnlockBikeBtn));

    hud_.getOn->Press();
    Run(0.05);
    EXPECT_NE(game_->RiddenBike(), nullptr);
    EXPECT_FALSE(bike.gameObject().activeSelf());
    // An interstitial may appear with a delay, so an empty list right after the purchase would
    // prove nothing.
    Run(3.0);
    EXPECT_TRUE(ads_->interstitials.empty());  // buying asks for no interstitial
}

TEST_F(Hud, BoughtBikeIsUnlockedAfterTheStoreIsReopened) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "hud_store_reopen";
    // Leftovers of an aborted run could hold bike 9 as already unlocked, so the directory is
    // emptied first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
    GameManager::SetCash(300);
    BikePlaceholder& bike = Park({.id = 9, .price = 200});
    WalkIn(bike);
    ui().ShowBikePanel();
    ui().UnlockBike();
    engine::PlayerPrefs::Close();

    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
    // The first placeholder still carries its own unlocked flag, so a second one with the same id
    // is needed to show that the unlock comes from the store. The cash left is 300 - 200 = 100.
    BikePlaceholder& again = Park({.id = 9, .price = 200}, {0.0f, 0.0f, 30.0f});
    EXPECT_TRUE(again.IsBikeUnlocked);
    EXPECT_FALSE(LockShown(again));
    EXPECT_EQ(GameManager::Cash(), 100);
    // The store is closed before its directory is deleted, so it is not left open on removed
    // files.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

// Each row of the suite fulfils one more condition than the row before it, and the trial ride
// starts only when all three hold.
struct TrialCase {
    const char* name;
    bool facade, controller, ready;
    bool rides;
};

class Trial : public HudFixture, public ::testing::WithParamInterface<TrialCase> {};

TEST_P(Trial, RunsOnlyAfterARewardedAdAndLastsTheVisit) {
    const TrialCase& c = GetParam();
    if (c.facade) Ads(c.controller);
    // The guard is for rows that set up no ads, where there may be no recorder to configure.
    if (ads_) ads_->rewardedReady = c.ready;
    BikePlaceholder& bike = Park({.id = 11, .price = 1000});
    WalkIn(bike);
    ui().ShowBikePanel();
    hud_.tryBike->Press();
    Run(0.05);
    EXPECT_EQ(bike.IsBikeUnlocked, c.rides);
    EXPECT_EQ(LockShown(bike), !c.rides);
    EXPECT_EQ(Shown(ui().BikePanel), !c.rides);
    EXPECT_EQ(game_->RiddenBike() != nullptr, c.rides);
    // Holds for the successful trial too: it unlocks the placeholder in memory only and writes no
    // preference, which is why a new placeholder with the same id is locked.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Bike_11_Unlocked"));
    if (c.rides) {
        EXPECT_EQ(ads_->rewarded.back(), "bike_get_env");
        EXPECT_FALSE(Shown(ui().UnlockBikeBtn));
        EXPECT_FALSE(AdsManager::instance->PauseAdBreakAds);
        // The next visit's placeholder starts locked again.
        BikePlaceholder& nextVisit = Park({.id = 11, .price = 1000}, {0.0f, 0.0f, -30.0f});
        EXPECT_FALSE(nextVisit.IsBikeUnlocked);
    }
}

INSTANTIATE_TEST_SUITE_P(Hud, Trial,
                         ::testing::Values(TrialCase{"NoFacade", false, false, false, false},
                                           TrialCase{"NoAdController", true, false, false, false},
                                           TrialCase{"NoAdReady", true, true, false, false},
                                           TrialCase{"RewardedAd", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, TryWithoutABikeInReachClosesThePanelAndItsAd) {
    Ads();
    BikePlaceholder& bike = Park({});
    WalkIn(bike);
    ui().ShowBikePanel();
    // Leaving reach does not go through the panel's close button, so TryBike meets an open panel
    // without a bike. It must still close it and release the ad pause, without requesting a
    // rewarded ad.
    WalkOut(bike);
    ui().TryBike();
    EXPECT_FALSE(Shown(ui().BikePanel));
    EXPECT_FALSE(AdsManager::instance->PauseAdBreakAds);
    EXPECT_TRUE(ads_->rewarded.empty());
}

class CloseWithoutBuying : public HudFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseWithoutBuying, AsksForTheInterstitialOnlyWhenSwitchedOn) {
    const bool on = GetParam();
    services::LumoRemoteConfig::UnlockBikeInter = on;
    Ads();
    BikePlaceholder& bike = Park({});
    WalkIn(bike);
    hud_.unlock->Press();
    hud_.closeBikePanel->Press();
    EXPECT_FALSE(Shown(ui().BikePanel));
    Run(3.0);  // past the facade's loading panel
    // Fatal on a mismatch, because front() below must not be called on an empty list.
    ASSERT_EQ(ads_->interstitials.size(), on ? 1u : 0u);
    if (on) {
        EXPECT_EQ(ads_->interstitials.front(), "Intr_no_unlock_bike");
    }
}

INSTANTIATE_TEST_SUITE_P(Hud, CloseWithoutBuying, ::testing::Bool());

TEST_F(Hud, ResultPanelsShowTimesWithOneDecimalAndTheBareReward) {
    // Pointers to members let one loop drive three panels that differ only in which method and
    // fields they use.
    struct Case {
        void (UIManager::*show)();
        engine::Ref<engine::GameObject> UIManager::*panel;
        engine::Ref<engine::Text> UIManager::*best;
        engine::Ref<engine::Text> UIManager::*current;
        engine::Ref<engine::Text> UIManager::*reward;
        float bestTime, runTime;
        int earned;
        const char *bestText, *runText, *rewardText;
    };
    // The times are rounded, not cut off: 3.96 becomes "4.0s" and 12.34 becomes "12.3s". Zero
    // still shows its decimal, and 1200 gets no separator or currency sign.
    const Case cases[] = {
        {&UIManager::ShowCrashedPanel, &UIManager::CrashedPanel, &UIManager::CrashedBestTimeText,
         &UIManager::CrashedCurrentTimeText, &UIManager::CrashedRewardText, 12.34f, 0.0f, 0, "12.3s", "0.0s", "0"},
        {&UIManager::ShowBustedPanel, &UIManager::BustedPanel, &UIManager::BustedBestTimeText,
         &UIManager::BustedCurrentTimeText, &UIManager::BustedRewardText, 7.0f, 3.96f, 45, "7.0s", "4.0s", "45"},
        {&UIManager::ShowStuckPanel, &UIManager::StuckPanel, &UIManager::StuckBestTimeText,
         &UIManager::StuckCurrentTimeText, &UIManager::StuckRewardText, 0.0f, 0.0f, 1200, "0.0s", "0.0s", "1200"},
    };
    for (const Case& c : cases) {
        // The values are set before the panel is shown, because showing it fills the texts. The
        // best time falls from row to row (12.34, 7.0, 0.0), so the setter must also accept a
        // lower value.
        GameManager::SetBestStuntTime(c.bestTime);
        game_->CurrentBestStuntTime = c.runTime;
        game_->CurrentRewardEarned = c.earned;
        UIManager& hud = ui();
        ASSERT_FALSE(Shown(hud.*c.panel));
        (hud.*c.show)();
        EXPECT_TRUE(Shown(hud.*c.panel));
        EXPECT_EQ((hud.*c.best)->text, c.bestText);
        EXPECT_EQ((hud.*c.current)->text, c.runText);
        EXPECT_EQ((hud.*c.reward)->text, c.rewardText);
    }
}

TEST_F(Hud, CashReadsWithDollarAtStartAndSpeedPanelFollowsTheRide) {
    GameManager::SetCash(250);
    const scenes::GameHud second = scenes::BuildGameHud();  // the newest HUD wins
    Run(0.05);
    ASSERT_EQ(UIManager::Instance.get(), second.ui.get());
    EXPECT_EQ(second.ui->CashText->text, "$250");
    // The speed panel is reached as the parent of its text. The check below makes sure this is not
    // the HUD's root, whose hiding would mean something else.
    engine::GameObject& speedPanel = second.ui->SpeedText->gameObject().transform().parent()->gameObject();
    EXPECT_NE(&speedPanel, &second.ui->gameObject());
    EXPECT_FALSE(speedPanel.activeSelf());

    BikePlaceholder& bike = Park({.unlocked = true});
    WalkIn(bike);
    second.getOn->Press();
    // Checked without running a frame: the press itself has to show the panel and reset its text.
    EXPECT_TRUE(speedPanel.activeSelf());
    EXPECT_EQ(second.ui->SpeedText->text, "0");
}

TEST_F(Hud, CongratsShowsTheMessage) {
    ui().ShowCongrats("Tutorial Completed");
    EXPECT_TRUE(Shown(ui().CongratsPanel));
    EXPECT_EQ(ui().CongratsMsgText->text, "Tutorial Completed");
}

}  // namespace
}  // namespace hudtest
