#pragma once
// Every analytics event name the game sends, with who sends it. Name-only events go through
// LumoAnalysisManager::CustomEvent (or AnalyticsSink from game code).
#include <array>
#include <string_view>

namespace services::analytics_events {

// Menu (the menu scene).
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view PlayButtonClicked = "Play_btn_Clk";
inline constexpr std::string_view TrackModeSelected = "Track_Mode_Selected";
inline constexpr std::string_view CityModeSelected = "City_Mode_Selected";
inline constexpr std::string_view ModeSelectionScreen = "Mode_Selection_Screen";
// Per-mode play time: "{City|Track}_Session_{2,5,10,15,20,25,30}_mint" (the play-time tracker).
inline constexpr std::string_view ModeSessionFormat = "{0}_Session_{1}_mint";
// Tutorial.
inline constexpr std::string_view TutorialStart = "Tutorial_Start";
inline constexpr std::string_view TutorialEnd = "Tutorial_End";
// Overall real play time (LumoSessionAnalyticsManager), when the milestone's switch is on.
inline constexpr std::array<std::string_view, 14> SessionMinutes = {
    "Session_1_Minutes",  "Session_2_Minutes",  "Session_3_Minutes",  "Session_4_Minutes",  "Session_5_Minutes",
    "Session_10_Minutes", "Session_15_Minutes", "Session_20_Minutes", "Session_25_Minutes", "Session_30_Minutes",
    "Session_35_Minutes", "Session_40_Minutes", "Session_45_Minutes", "Session_50_Minutes"};
// Rating (RateUsPopup).
inline constexpr std::string_view RateFourStars = "Rate_US_4_Star";
inline constexpr std::string_view RateFiveStars = "Rate_US_5_Star";
inline constexpr std::string_view RateLessThanFour = "Rate_US_Less_Then_4";
// Ads (the ad controller, through AdAnalysis and PaidAdAnalytics).
inline constexpr std::string_view AdImpression = "ad_impression";
inline constexpr std::string_view AdsAnalysis = "Ads_Analysis";

}  // namespace services::analytics_events
