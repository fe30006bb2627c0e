#pragma once
// The scene's HUD: the references to its buttons, panels and readouts, the result panels, the
// congratulation message and the bike panel through which a locked bike is bought or tried.
// Most readouts are written by the bike, the scene controller and the tutorial.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "riding/RideHud.h"

class BikePlaceholder;

class UIManager : public TarvelScripts::RideHud {
public:
    // The current HUD: set when one is created, the newest wins.
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<engine::GameObject> GetonBikeBtn;   // Offered inside an unlocked bike's trigger
    engine::Ref<engine::GameObject> UnlockBikeBtn;  // Opens the bike panel inside a locked bike's trigger
    engine::Ref<engine::GameObject> GetoffBikeBtn;  // Get-off button, shown at a standstill
    engine::Ref<engine::Text> AngleText;            // Stunt angle readout
    engine::Ref<engine::Text> CurrentScoreText;     // Cash score of the running wheelie
    engine::Ref<engine::Text> StuntTimerText;       // Time of the running stunt
    engine::Ref<engine::Text> CashText;             // The player's cash
    engine::Ref<engine::GameObject> CrashedPanel;   // Result panel of a crash
    engine::Ref<engine::GameObject> BustedPanel;    // Result panel of a police catch
    engine::Ref<engine::GameObject> StuckPanel;     // Result panel of a stuck bike
    engine::Ref<engine::GameObject> PausePanel;     // Shown while paused
    engine::Ref<engine::GameObject> LoadingPanel;   // Shown while a scene load waits
    engine::Ref<engine::Text> CrashedBestTimeText, CrashedCurrentTimeText, CrashedRewardText;
    engine::Ref<engine::Text> BustedBestTimeText, BustedCurrentTimeText, BustedRewardText;
    engine::Ref<engine::Text> StuckBestTimeText, StuckCurrentTimeText, StuckRewardText;
    engine::Ref<engine::Text> SpeedText;            // Speed readout (km/h); its parent is the speed panel
    engine::Ref<engine::GameObject> ScoresPanel;    // Stunt score readouts
    engine::Ref<engine::GameObject> StuntPanel;     // Stunt angle and timer readouts
    engine::Ref<engine::GameObject> BikePanel;      // Buy or try the bike in reach
    engine::Ref<engine::Text> BikeNameText;         // Name of the bike in reach
    engine::Ref<engine::Text> BikePriceText;        // Its price in cash
    engine::Ref<engine::Button> PurchaseButton;     // Buy button, interactable only with enough cash
    engine::Ref<engine::GameObject> CongratsPanel;  // The congratulation message
    engine::Ref<engine::Text> CongratsMsgText;
    engine::Ref<engine::GameObject> ProtectionButton;  // Offers the crash protection
    engine::Ref<engine::Image> ProtectionTimer;        // Its countdown fill
    engine::Ref<engine::GameObject> ProtectionActive;  // Shown while the protection runs
    engine::Ref<engine::GameObject> AdTimerUI;         // The ad-break countdown label

    void ShowCongrats(const std::string& msg);
    void ShowCrashedPanel();
    void ShowBustedPanel();
    void ShowStuckPanel();
    void ShowBikePanel();
    // Closing without buying; may ask for an interstitial first.
    void HideBikePanel();
    void CloseBikePanel();
    void UnlockBike();
    void TryBike();

    // Cash as the HUD shows it when the scene starts ("$250").
    static std::string StartCashLabel(int cash);

    // The bike's view of the HUD.
    StuntReadouts StuntTexts() const override;
    void ShowScores(bool show) override;
    void ShowStuntHud(bool show) override;
    void ShowCashText(const std::string& text) override;
    void ShowSpeedText(const std::string& text) override;
    // Never in the tutorial, never once the run has failed.
    void OfferGetOff(bool canGetOff) override;

    void Awake() override;
    void Start() override;

private:
    void ShowResultPanel(const engine::Ref<engine::GameObject>& panel, const engine::Ref<engine::Text>& bestTime,
                         const engine::Ref<engine::Text>& currentTime, const engine::Ref<engine::Text>& reward);
    // The placeholder in reach, or null.
    static BikePlaceholder* PlaceholderInReach();
    // The trial's reward: the bike in reach rides at once, for this visit only.
    void GrantTrial(BikePlaceholder* asked);

    // The placeholder whose bike the panel shows; a purchase is only for that one.
    engine::Ref<BikePlaceholder> panelPlaceholder_;
};
