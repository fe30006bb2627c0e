#include "game/MainMenu.h"

#include "ads/AdsManager.h"
#include "game/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Shown.h"
#include "platform/core/Time.h"
#include "platform/net/Browser.h"
#include "services/AnalyticsSink.h"
#include "services/LumoRemoteConfig.h"

namespace {

// Menu events go out only while an analytics manager is there to take them.
void Send(const char* event) {
    if (services::AnalyticsSink::HasSender()) services::AnalyticsSink::CustomEvent(event);
}

using engine::SetShown;

void ShowLoadingAd() {
    if (AdsManager::instance) AdsManager::instance->ShowMRec(MainMenu::kLoadingPlacement);
}

void HideLoadingAd() {
    if (AdsManager::instance) AdsManager::instance->HideMRec();
}

}  // namespace

void MainMenu::Start() {
    // A game scene may have been left paused, in its fail slow-down or muted.
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetVolume(1.0f);
    Send("MainMenu");
    if (AdsManager::instance && AdsManager::instance->GoToModeSelection) {
        SetShown(MainMenuPanel, false);
        SetShown(ModePanel, true);
        AdsManager::instance->GoToModeSelection = false;
    }
}

void MainMenu::PlayPressed() {
    Send("Play_btn_Clk");
    StartCoroutine(LoadingWait(kModePanelDelay, ModePanel));
    SetShown(MainMenuPanel, false);
}

void MainMenu::ArenaPressed() { ModeChosen("Track_Mode_Selected", "Arena"); }

void MainMenu::OpenWorldPressed() { ModeChosen("City_Mode_Selected", "OpenWorld"); }

void MainMenu::ModeChosen(const char* event, std::string scene) {
    // The loading panel covers the buttons on screen; a second press (or the other mode) must
    // not start a second ad request and a second load.
    if (sceneLoadStarted_) return;
    sceneLoadStarted_ = true;
    Send(event);
    engine::Ref<MainMenu> self(this);
    auto load = [self, scene] {
        if (self) self->StartCoroutine(self->LoadSceneAfterWait(scene));
    };
    AdsManager* ads = AdsManager::instance.get();
    if (ads && services::LumoRemoteConfig::ModeSelectionInter) {
        ads->ShowInterstitialAd(kModeInterPlacement, false, load);
    } else {
        load();
    }
    if (ads) ads->adBreakTimerCheck = static_cast<float>(services::LumoRemoteConfig::timerAdDelay);
}

void MainMenu::OpenPrivacyPolicy() {
    // Set from the configuration when the game starts (the settings panel opens the same page).
    const std::string& url = GameManager::PrivacyPolicyUrl();
    if (url.empty()) {
        engine::Debug::LogWarning("MainMenu: no privacy policy address is configured");
        return;
    }
    engine::Browser::OpenUrl(url);
}

engine::Routine MainMenu::LoadingWait(float delay, engine::Ref<engine::GameObject> panel) {
    SetShown(LoadingPanel, true);
    ShowLoadingAd();
    co_await engine::WaitForSeconds(delay);
    SetShown(panel, true);
    Send("Mode_Selection_Screen");
    SetShown(LoadingPanel, false);
    HideLoadingAd();
}

engine::Routine MainMenu::LoadSceneAfterWait(std::string scene) {
    SetShown(LoadingPanel, true);
    ShowLoadingAd();
    co_await engine::WaitForSeconds(kSceneLoadDelay);
    HideLoadingAd();
    engine::SceneManager::LoadSceneAsync(scene);
}
