#pragma once
// The ad-network stand-in's native-ad holder for an in-world board: when a collider tagged
// "Player" enters the board's trigger volume while the fetch condition is armed, it fetches a
// native ad (on the SDK thread) and draws its creative on the board's face. Its impression and
// paid events reach listeners on the main loop; the ad object raises its paid event on the SDK
// thread too, for revenue forwarding. ResetTrigger re-arms the condition for the next visit.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdImpression.h"

namespace engine {

class NativeAdHolder : public Component {
public:
    static constexpr const char* kFetchTag = "Player";

    std::string adUnitId;
    Ref<GameObject> face;            // Object the creative is drawn on (the board's panel)
    glm::vec2 faceSize{6.6f, 3.1f};  // Width and height of the drawn creative (m)
    glm::vec3 faceOffset{0.0f, 0.0f, 0.15f};  // Centre of the creative in the face's space (m)

    Event<> OnAdImpression;          // main loop, once per fetched ad shown
    Event<const AdValue&> OnAdPaid;  // main loop
    // Raised on the main loop with each newly fetched ad, before it is shown (revenue
    // forwarding subscribes it here; its paid event comes on the SDK thread).
    Event<const std::shared_ptr<AdNetworkAd>&> OnAdFetched;

    void ResetTrigger();
    bool fetchArmed() const { return armed_; }
    bool fetching() const { return fetching_; }
    int adsShown() const { return shown_; }
    const std::shared_ptr<AdNetworkAd>& ad() const { return ad_; }

    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

private:
    void Fetch();
    void Display(std::shared_ptr<AdNetworkAd> ad, std::uint32_t seed, const AdValue& value);

    bool armed_ = true;
    bool fetching_ = false;
    int shown_ = 0;
    std::shared_ptr<AdNetworkAd> ad_;
    Ref<GameObject> creative_;
};

}  // namespace engine
