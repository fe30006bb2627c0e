/*
 * Writes the HUD's labels and panels and carries a locked bike through purchase or trial.
 * ShowBikePanel remembers the placeholder in reach; UnlockBike spends cash only while that same
 * placeholder is in reach, and TryBike shows a rewarded ad whose callback hands over to
 * GrantTrial. Both successful ends go through CloseBikePanel, which takes back the ad and the
 * ad-break pause set on opening. Run state and cash come from GameManager.
 */
#include "game/UIManager.h"

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "game/TutorialState.h"
#include "platform/core/Debug.h"
#include "platform/core/Shown.h"
#include "riding/StuntLabels.h"
#include "services/LumoRemoteConfig.h"

namespace {

using engine::SetShown;

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

// Publishes this HUD twice: as Instance for code that knows the full class, and as
// RideHud::Current for code that knows only the riding interface.
void UIManager::Awake() {
    Instance = this;
    RideHud::Current = this;
}

UIManager::StuntReadouts UIManager::StuntTexts() const { return {CurrentScoreText, StuntTimerText, AngleText}; }

void UIManager::ShowScores(bool show) { SetShown(ScoresPanel, show); }

void UIManager::ShowStuntHud(bool show) {
    SetShown(ScoresPanel, show);
    SetShown(StuntPanel, show);
}

void UIManager::ShowCashText(const std::string& text) { SetText(CashText, text); }

void UIManager::ShowSpeedText(const std::string& text) {
    // Asked every step and mostly the same: leave the label untouched then.
    if (SpeedText && SpeedText->text != text) SpeedText->text = text;
}

void UIManager::OfferGetOff(bool canGetOff) {
    const bool runOver = GameManager::Instance && GameManager::Instance->IsGameOver;
    // Returning here leaves the button as it is, shown or hidden; it does not switch it off.
    if (InTutorial() || runOver || !GetoffBikeBtn) return;
    GetoffBikeBtn->SetActive(canGetOff);
}

void UIManager::Start() {
    SetText(CashText, StartCashLabel(GameManager::Cash()));
    if (SpeedText) {
        // A HUD without a speed panel holds the readout on its own canvas; that stays shown.
        engine::Transform* panel = SpeedText->gameObject().transform().parent();
        if (panel && &panel->gameObject() != &gameObject()) panel->gameObject().SetActive(false);
    }
}

std::string UIManager::StartCashLabel(int cash) { return fmt::format("${}", cash); }

void UIManager::ShowCongrats(const std::string& msg) {
    SetText(CongratsMsgText, msg);
    SetShown(CongratsPanel, true);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound(sound->Congrats);
}

void UIManager::ShowCrashedPanel() {
    ShowResultPanel(CrashedPanel, CrashedBestTimeText, CrashedCurrentTimeText, CrashedRewardText);
}

void UIManager::ShowBustedPanel() {
    ShowResultPanel(BustedPanel, BustedBestTimeText, BustedCurrentTimeText, BustedRewardText);
}

void UIManager::ShowStuckPanel() { ShowResultPanel(StuckPanel, StuckBestTimeText, StuckCurrentTimeText, StuckRewardText); }

// Shared by the three result panels. The best time comes from a static call and shows even without
// a GameManager instance; the current time and the reward then fall back to 0.
void UIManager::ShowResultPanel(const engine::Ref<engine::GameObject>& panel, const engine::Ref<engine::Text>& bestTime,
                                const engine::Ref<engine::Text>& currentTime, const engine::Ref<engine::Text>& reward) {
    SetShown(panel, true);
    const GameManager* game = GameManager::Instance.get();
    SetText(bestTime, TarvelScripts::StuntTimerLabel(GameManager::BestStuntTime()));
    SetText(currentTime, TarvelScripts::StuntTimerLabel(game ? game->CurrentBestStuntTime : 0.0f));
    SetText(reward, TarvelScripts::CashLabel(game ? game->CurrentRewardEarned : 0));
}

// Null covers two cases, no GameManager and no placeholder in reach, so callers need a single
// test.
BikePlaceholder* UIManager::PlaceholderInReach() {
    GameManager* game = GameManager::Instance.get();
    return game ? game->bikePlaceholder.get() : nullptr;
}

void UIManager::ShowBikePanel() {
    BikePlaceholder* placeholder = PlaceholderInReach();
    if (!placeholder) {
        engine::Debug::LogWarning("No bike placeholder found to show the bike panel.");
        return;
    }
    // CloseBikePanel takes this ad down and clears the pause, so a new way out of the panel has to
    // go through it. The placeholder test above comes first, so a refused opening leaves the ads
    // untouched.
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowMRec("unlock_bik_pnl");
        ads->PauseAdBreakAds = true;
    }
    panelPlaceholder_ = placeholder;
    SetShown(BikePanel, true);
    SetText(BikeNameText, placeholder->BikeName);
    SetText(BikePriceText, fmt::format("{}", placeholder->BikePrice));
    // Judged once, on opening, and the exact price is enough: at a price of 500, cash of 500
    // enables the button and 499 disables it.
    if (PurchaseButton) PurchaseButton->interactable = GameManager::Cash() >= placeholder->BikePrice;
}

void UIManager::CloseBikePanel() {
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->HideMRec();
        ads->PauseAdBreakAds = false;
    }
    SetShown(BikePanel, false);
    panelPlaceholder_ = nullptr;
}

// The interstitial is requested while the ad-break pause is still set. The panel closes whether or
// not one was requested.
void UIManager::HideBikePanel() {
    AdsManager* ads = AdsManager::instance.get();
    if (ads && services::LumoRemoteConfig::UnlockBikeInter) ads->ShowInterstitialAd("Intr_no_unlock_bike", false);
    CloseBikePanel();
}

void UIManager::UnlockBike() {
    BikePlaceholder* placeholder = PlaceholderInReach();
    if (!placeholder) {
        engine::Debug::LogWarning("No bike placeholder found to unlock the bike.");
        return;
    }
    // The button state alone is not trusted: the panel may show another bike than the one in
    // reach now, and the cash may have changed since it opened.
    if (placeholder != panelPlaceholder_.get()) {
        engine::Debug::LogWarning("The bike in reach is not the one the bike panel shows.");
        return;
    }
    const int cash = GameManager::Cash();
    if (cash < placeholder->BikePrice) {
        engine::Debug::LogWarning(fmt::format("Not enough cash to unlock {}.", placeholder->BikeName));
        // Brings the button in line with the cash just read. The panel stays open, so the trial
        // can still be chosen.
        if (PurchaseButton) PurchaseButton->interactable = false;
        return;
    }
    // The label is filled by reading the cash back, so it shows the stored balance: 800 with a
    // price of 500 leaves 300.
    GameManager::SetCash(cash - placeholder->BikePrice);
    SetText(CashText, TarvelScripts::CashLabel(GameManager::Cash()));
    placeholder->Unlock(true);
    // This also empties panelPlaceholder_, so a second call before the panel opens again fails the
    // comparison above and takes no more cash.
    CloseBikePanel();
    SetShown(GetonBikeBtn, true);
    SetShown(UnlockBikeBtn, false);
}

void UIManager::TryBike() {
    BikePlaceholder* placeholder = PlaceholderInReach();
    if (!placeholder) {
        // The whole panel closes, so its ad and the ad-break pause do not stay behind.
        CloseBikePanel();
        engine::Debug::LogWarning("No bike placeholder found or bike is not unlocked to try.");
        return;
    }
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    // The callback runs at a moment this call does not control, so it captures Refs instead of raw
    // pointers and tests the HUD again before using it.
    engine::Ref<UIManager> self(this);
    engine::Ref<BikePlaceholder> asked(placeholder);
    ads->ShowRewardedAd("bike_get_env", [self, asked] {
        if (self) self->GrantTrial(asked.get());
    });
}

// The comparison uses the bike captured when the ad was requested, not panelPlaceholder_, so
// closing the panel in the meantime does not cancel the trial.
void UIManager::GrantTrial(BikePlaceholder* asked) {
    BikePlaceholder* placeholder = PlaceholderInReach();
    // Only the bike the ad was watched for, and only while it is still in reach.
    if (!placeholder || placeholder != asked) return;
    placeholder->Unlock(false);
    CloseBikePanel();
    SetShown(UnlockBikeBtn, false);
    // Mounting comes last, once the bike is unlocked and the panel and its ad are gone.
    if (GameManager* game = GameManager::Instance.get()) game->GetOnBike();
}
