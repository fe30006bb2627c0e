/*
 * Awake finds the holder on the same object and attaches three listeners to it, which log
 * impressions and payments and hand each fetched ad to attribution. Separately, the player leaving
 * the trigger starts a timed coroutine that resets the holder. OnDestroy detaches the listeners by
 * the ids Awake stored.
 */
#include "ads/NativeAdExitHandler.h"

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "services/TenjinSdkInitializer.h"

void NativeAdExitHandler::Awake() {
    holder = GetComponent<engine::NativeAdHolder>();
    if (!holder) {
        engine::Debug::LogWarning(fmt::format("{}: no native-ad holder on the board", gameObject().name));
        return;
    }
    // The listeners hold a Ref and test it before each call, so an event that finds the handler
    // gone does nothing.
    engine::Ref<NativeAdExitHandler> self(this);
    impressionListener_ = holder->OnAdImpression.AddListener([self] {
        if (self) self->HandleAdImpressionEvent();
    });
    paidListener_ = holder->OnAdPaid.AddListener([self](const engine::AdValue& value) {
        if (self) self->HandleAdPaidEvent(value);
    });
    // Each fetched ad is subscribed for revenue forwarding, as the banner and app-open ads are.
    fetchedListener_ = holder->OnAdFetched.AddListener([self](const std::shared_ptr<engine::AdNetworkAd>& ad) {
        // The holder is checked again because the fetch comes long after Awake, and its adUnitId
        // is read at that moment.
        if (!self || !self->holder) return;
        if (services::TenjinSdkInitializer* attribution = services::TenjinSdkInitializer::initializer.get()) {
            attribution->AdmobNativeAdSubscription(ad, self->holder->adUnitId);
        }
    });
}

void NativeAdExitHandler::HandleAdImpressionEvent() { engine::Debug::Log("Ad impression event received!"); }

void NativeAdExitHandler::HandleAdPaidEvent(const engine::AdValue& adValue) {
    // The amount arrives in millionths of the currency unit: 2,500,000 micros log as 2.5.
    const double revenue = static_cast<double>(adValue.valueMicros) / 1'000'000.0;
    engine::Debug::Log(fmt::format("Ad Paid Event: Revenue = {} {}, Precision = {}", revenue, adValue.currencyCode,
                                   engine::AdValuePrecisionName(adValue.precision)));
}

void NativeAdExitHandler::OnTriggerExit(engine::Collider& other) {
    // Other colliders are ignored. Each exit starts its own wait, so two exits lead to two resets.
    if (other.gameObject().CompareTag(kPlayerTag)) StartCoroutine(ResetImmersiveAd());
}

engine::Routine NativeAdExitHandler::ResetImmersiveAd() {
    co_await engine::WaitForSeconds(kResetSeconds);
    engine::Debug::Log(fmt::format("{}: native ad reset, the next visit fetches a new ad", gameObject().name));
    resets_++;
    // The holder may have gone during the wait, or never been found; the reset is still logged and
    // counted then.
    if (holder) holder->ResetTrigger();
}

void NativeAdExitHandler::OnDestroy() {
    if (!holder) return;
    holder->OnAdImpression.RemoveListener(impressionListener_);
    holder->OnAdPaid.RemoveListener(paidListener_);
    holder->OnAdFetched.RemoveListener(fetchedListener_);
}
