#pragma once
// On each in-world ad board: logs the board's native-ad impression and paid events, forwards
// its revenue to attribution, and re-arms the board's fetch 15 s (scaled) after the player
// leaves its trigger volume, so a later visit shows a fresh ad.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdImpression.h"
#include "platform/sdk/NativeAdHolder.h"

class NativeAdExitHandler : public engine::Component {
public:
    static constexpr float kResetSeconds = 15.0f;  // Player gone to re-arm (scaled s)
    static constexpr const char* kPlayerTag = "Player";

    engine::Ref<engine::NativeAdHolder> holder;  // On the same object, taken at creation

    void HandleAdImpressionEvent();
    void HandleAdPaidEvent(const engine::AdValue& adValue);

    int resets() const { return resets_; }

    void Awake() override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

private:
    engine::Routine ResetImmersiveAd();

    engine::ListenerId impressionListener_ = 0, paidListener_ = 0, fetchedListener_ = 0;
    int resets_ = 0;
};
