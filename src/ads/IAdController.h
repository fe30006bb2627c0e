#pragma once
// What the placement facade needs of the ad controller. The controller registers itself in
// `current`; while none is live the facade behaves as if no ad can ever be shown. It is also
// the services' link to the ad controller (start-up, remote values, review component).
#include <functional>
#include <string>

#include "ads/AdType.h"
#include "ads/BannerAdTypes.h"
#include "platform/core/Ref.h"
#include "services/AdControllerLink.h"

class IAdController : public services::AdControllerLink {
public:
    // The live controller, or null.
    static inline engine::Ref<IAdController> current;

    void StartAdController() override {}

    // True while interstitials are capped (the minimum gap since the last one still runs).
    virtual bool CheckInterTimer() = 0;
    // An interstitial is loaded and allowed now.
    virtual bool IsInterstitialAdAvailable() = 0;
    // Shows an ad of the kind asynchronously.
    virtual void ShowAd(AdType type, const std::string& placement) = 0;
    virtual bool IsRewardedAdAvailable() = 0;
    // Runs `reward` when the ad closes after its reward was earned.
    virtual void ShowRewardedAd(std::function<void()> reward, const std::string& placement) = 0;
    virtual void ShowBannerAd(BannerAdTypes type, const std::string& placement) = 0;
    virtual void HideBannerAd(BannerAdTypes type) = 0;
    virtual void LoadAd(AdType type) = 0;
};
