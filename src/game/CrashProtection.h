#pragma once
// Bought crash protection: a rewarded ad grants it, it runs for a fixed scaled time with a
// countdown on the HUD, and while it runs a crash does not end the run. A protection bought
// while one runs replaces it, so the older one cannot end the newer one early.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class CrashProtection {
public:
    // Asks for the protection's rewarded ad; the reward runs `grant` only while `owner` lives
    // (the ad facade outlives the scene). Without an ad facade it is reported and nothing happens.
    static void OfferAd(engine::Component& owner, std::function<void()> grant);

    // Runs one protection of `seconds` (scaled) on `owner`: `isOn` is raised at once and lowered
    // at the end unless a newer protection has started; the HUD shows the countdown meanwhile.
    engine::Routine Run(engine::Component& owner, bool& isOn, float seconds);

private:
    int latest_ = 0;  // Number of the newest protection
};
