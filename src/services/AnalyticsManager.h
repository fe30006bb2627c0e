/*
 * Accepts the kit's analytics calls and discards their arguments. What still acts is the inherited
 * singleton part: Instance() finds or creates the component, and Awake registers it and keeps its
 * object across scene loads. A second instance's Awake destroys its whole object, including other
 * components on it.
 */
#pragma once
// An analytics facade whose operations all do nothing; the live sink is LumoAnalysisManager.
// Kept as the kit's scene-singleton so scenes that hold it behave as before.
#include <string>
#include <string_view>

#include "services/GenericSingletonClass.h"

namespace services {

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
public:
    // The base's Instance() gives this name to the object it creates when it finds no active
    // instance, so the member must keep this exact identifier.
    static constexpr std::string_view kTypeName = "AnalyticsManager";

    // Serves only as a parameter type of rewarded_watch, whose body ignores it.
    enum class rewardedstate {
        FREE_COINS = 0, EXTRA_LIFE = 1, POWER_INCREASE = 2, HEALTH_INCREASE = 3,
        UNLOCK_LEVEL = 4, NO_VIDEO = 5, UNLOCK_PLAYER = 6, DOUBLE_COINS = 7,
    };
    enum class levelState { LEVEL_STARTED = 0, LEVEL_ENDED = 1, HIGH_LEVEL_STARTED = 2, HIGH_LEVEL_ENDED = 3, OTHER_MODES = 4 };

    bool TimeSpentAnalytics = true;  // nothing reads it

    void MoreGamesQuit() {}
    void MoreGamesCancel() {}
    void MoreGamesMore() {}
    void PrivacyPolicyConsentYes() {}
    void PrivacyPolicyConsentNo() {}
    void PrivacyPolicyDocumentReading() {}
    void currentVersion() {}
    void GameStartStatus() {}
    void rateus() {}
    void moregames() {}
    void MatchesWon() {}
    void MatchesLoss() {}
    void HouseAdsNameEvent(const std::string&) {}
    void HouseAds_SpecificGameEvent_Click(const std::string&, const std::string&) {}
    void otherads(int) {}
    void adsServed(const std::string&) {}
    void InternetConnection(bool) {}
    void characterUnlock(int) {}
    void characterDeath(int, int) {}
    void miniEvents(const std::string&, const std::string&) {}
    void rewarded_watch(rewardedstate, int, int) {}
    void LevelStatus(levelState, int) {}
    void AdsLoadStatus(const std::string&) {}
    void InHouseLoadStatus(const std::string&) {}
    void languageSelect(const std::string&) {}
    void AutoFire(const std::string&, bool) {}
    void crossPromotionAnalysis(const std::string&) {}

    // Overrides the component's pause hook with an empty body, so pausing sends nothing from here.
    void OnApplicationPause(bool) override {}

private:
    void userTimeSpent() {}
};

}  // namespace services
