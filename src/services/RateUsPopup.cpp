/*
 * Counts scaled play time, opens a star prompt when enough has passed, and gives the clicked star
 * one of two endings. Update leads to ShowRateUI, a star button to StarClick, and that starts the
 * Answer coroutine. Up to three stars bring the thank-you panel and a restarted timer; four or
 * five store the rated flag, ask for a store review and destroy the object.
 */
#include "services/RateUsPopup.h"

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "services/AdControllerLink.h"
#include "services/AnalyticsEvents.h"
#include "services/InappReviewManager.h"
#include "services/LumoAnalysisManager.h"
#include "services/LumoRemoteConfig.h"

namespace services {

namespace {
constexpr const char* kRatedKey = "RateUsPopup_IsRated";
constexpr const char* kFirstShownKey = "IsFirstTimeRateUsDisplayed";
}  // namespace

bool RateUsPopup::IsRated() { return engine::PlayerPrefs::GetInt(kRatedKey, 0) != 0; }
void RateUsPopup::SetIsRated() { engine::PlayerPrefs::SetInt(kRatedKey, 1); }
bool RateUsPopup::IsFirstTimeRateUsDisplayed() { return engine::PlayerPrefs::GetInt(kFirstShownKey, 0) != 0; }
void RateUsPopup::SetIsFirstTimeRateUsDisplayed() { engine::PlayerPrefs::SetInt(kFirstShownKey, 1); }

void RateUsPopup::Awake() {
    if (IsRated()) engine::Destroy(&gameObject());
}

void RateUsPopup::Update() {
    if (IsRated() || Active(rateUsBG) || Active(thankYouPanel)) return;
    timerCount += engine::Time::deltaTime();
    // With a period of 300, a new player is asked at 60 s and then after every 300 s; the stored
    // flag makes the early prompt a one-off.
    if (!IsFirstTimeRateUsDisplayed() && timerCount >= kFirstPromptSeconds) {
        SetIsFirstTimeRateUsDisplayed();
        ShowRateUI();
    } else if (timerCount >= static_cast<float>(LumoRemoteConfig::Rate_us_popup)) {
        ShowRateUI();
    }
}

void RateUsPopup::ShowRateUI() {
    timerCount = 0.0f;
    for (const auto& star : stars) SetActive(star, false);
    SetActive(thankYouPanel, false);
    SetActive(rateUsBG, true);
    SetActive(rateUsPanel, true);
}

void RateUsPopup::StarClick(int i) {
    if (i < 0 || i >= static_cast<int>(stars.size())) {
        engine::Debug::LogWarning(fmt::format("RateUsPopup: no star {}", i));
        return;
    }
    if (answering_) return;  // a second click would send a second answer
    // A click with i = 2 lights images 0 to 2 and turns the others off.
    for (int s = 0; s < static_cast<int>(stars.size()); ++s) SetActive(stars[s], s <= i);
    StartCoroutine(Answer(i));
}

engine::Routine RateUsPopup::Answer(int i) {
    answering_ = true;
    // The index is 0-based, so 2 is the third star.
    if (i <= 2) {
        co_await engine::WaitForSeconds(0.5f);
        // Only the star panel goes; the background stays up, so Update keeps the timer still
        // behind the thank-you panel.
        SetActive(rateUsPanel, false);
        SetActive(thankYouPanel, true);
        timerCount = 0.0f;
        if (LumoAnalysisManager* analytics = LumoAnalysisManager::instance()) {
            analytics->CustomEvent(analytics_events::RateLessThanFour);
        }
        answering_ = false;
        co_return;
    }
    if (LumoAnalysisManager* analytics = LumoAnalysisManager::instance()) {
        analytics->CustomEvent(fmt::format("Rate_US_{}_Star", i + 1));
    }
    // `answering_` stays true on this path, so later clicks are ignored until the object is gone.
    SetIsRated();
    if (AdControllerLink* ads = AdControllerLink::instance.get()) {
        // The coroutine runs on the review manager, because this object is destroyed a second
        // later.
        if (InappReviewManager* review = ads->iapInstance.get()) review->StartCoroutine(review->requireRate());
    }
    co_await engine::WaitForSeconds(1.0f);
    engine::Destroy(&gameObject());
}

}  // namespace services
