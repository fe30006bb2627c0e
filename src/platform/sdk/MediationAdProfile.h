#pragma once
// How the ad-mediation stand-in answers: per format, the chance a load fills, how long a load
// takes, the error-code name of a failed one, the revenue of an impression and how a full-screen
// ad runs. Read from "/ads/profile" of the configuration; the top-level values are the defaults
// of every format, and "interstitial", "rewarded", "appOpen", "banner" and "mrec" override them.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

enum class MediationAdFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2, Banner = 3, MRec = 4 };
inline constexpr int kMediationFormatCount = 5;
const char* MediationFormatKey(MediationAdFormat format);    // "interstitial", "rewarded", ...
const char* MediationFormatLabel(MediationAdFormat format);  // "INTER", "REWARDED", ... (SDK's ad format)

struct MediationFormatProfile {
    double fill = 1.0;                // Chance that a load fills (0..1); true/false are 1/0
    double loadSeconds = 0.5;         // Real seconds from a load to its answer (s)
    std::string errorCode = "NO_FILL";  // Error-code name of a load that did not fill
    std::string displayError;         // When set, showing fails with this error-code name
    double revenue = 0.002;           // Revenue of one impression (USD)
    std::string network = "HouseAds"; // Network name in the impression record
    double seconds = 5.0;             // How long a full-screen ad runs (real s)
    double closeAfterSeconds = 3.0;   // When its close button appears (real s)
    bool reward = true;               // A rewarded ad watched to its end earns its reward
};

struct MediationAdProfile {
    std::uint32_t seed = 1;        // Seeds the fill decisions, so runs repeat
    bool initializes = true;       // False: the SDK never reports ready
    double initSeconds = 0.2;      // Real seconds from start to ready (s)
    MediationFormatProfile formats[kMediationFormatCount];

    MediationAdProfile();
    const MediationFormatProfile& of(MediationAdFormat f) const { return formats[static_cast<int>(f)]; }
    MediationFormatProfile& of(MediationAdFormat f) { return formats[static_cast<int>(f)]; }
};

// False with a one-line reason (naming the offending key) when the profile is malformed:
// unknown keys, values of the wrong kind, negative times, a fill outside 0..1.
bool ParseMediationAdProfile(const nlohmann::json& json, MediationAdProfile& out, std::string& error);

}  // namespace engine
