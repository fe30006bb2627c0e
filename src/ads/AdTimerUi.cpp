/*
 * Shows the ad-break countdown as text, rewritten at start and at each tick of the facade while
 * the component is enabled.
 */
#include "ads/AdTimerUi.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "platform/ui/Text.h"
#include "services/LumoRemoteConfig.h"

// Both parts round down: 125.9 gives 02:05 and 59.9 gives 00:59.
std::string AdTimerUi::Label(float secondsLeft) {
    const float t = std::max(secondsLeft, 0.0f);
    const int minutes = static_cast<int>(std::floor(t / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    return fmt::format("AD IN: {:02}:{:02}", minutes, seconds);
}

void AdTimerUi::OnEnable() {
    // The listener captures a bare this and the event is static, so it must be removed before the
    // component goes; 0 means not registered and blocks a second registration.
    if (listener_ == 0) listener_ = AdsManager::AdBreakTimerTick.AddListener([this] { Write(); });
}

void AdTimerUi::Start() {
    if (!services::LumoRemoteConfig::remove_ads_panel) gameObject().SetActive(false);
    Write();
}

void AdTimerUi::OnDisable() { StopListening(); }

void AdTimerUi::OnDestroy() { StopListening(); }

void AdTimerUi::StopListening() {
    if (listener_ == 0) return;
    AdsManager::AdBreakTimerTick.RemoveListener(listener_);
    listener_ = 0;
}

void AdTimerUi::Write() {
    if (!timerText || !AdsManager::instance) return;
    timerText->text = Label(AdsManager::instance->adBreakTimerCheck);
}
