/*
 * Fetches an ad when a tagged collider enters and shows it as a flat mesh. Control goes from the
 * trigger on the main loop to the SDK thread, where the outcome is decided, and back through the
 * main-thread queue to Display, which builds the creative and raises the events. The armed and
 * fetching flags together allow one fetch at a time.
 */
#include "platform/sdk/NativeAdHolder.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/AdCreative.h"
#include "platform/sdk/AdNetworkSdk.h"

namespace engine {

namespace {

// A flat creative: the background, a band in the accent colour, a block of "text" in ink and
// an action button, laid out as a billboard poster.
std::shared_ptr<Mesh> CreativeMesh(const AdCreative& art, glm::vec2 size, glm::vec3 centre) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 out(0.0f, 0.0f, 1.0f);
    auto rect = [&](float x0, float y0, float x1, float y1, float z, Color c) {
        const glm::vec3 o = centre + glm::vec3(0.0f, 0.0f, z);
        mesh->AddQuadFacing(o + glm::vec3(x0, y0, 0), o + glm::vec3(x1, y0, 0), o + glm::vec3(x1, y1, 0),
                            o + glm::vec3(x0, y1, 0), out, c);
    };
    // Half extents, since the rectangles are placed around the centre. A 6.6 by 3.1 face gives w =
    // 3.3 and h = 1.55, so the button spans x from 1.485 to 2.97.
    const float w = size.x * 0.5f, h = size.y * 0.5f;
    rect(-w, -h, w, h, 0.0f, art.background);
    // This and the later rectangles sit 0.01 in front of the background; in the same plane they
    // would flicker against it.
    rect(-w, h * 0.35f, w, h * 0.75f, 0.01f, art.accent);                  // band
    rect(-w * 0.85f, -h * 0.05f, w * 0.35f, h * 0.15f, 0.01f, art.ink);    // product line
    rect(-w * 0.85f, -h * 0.35f, w * 0.05f, -h * 0.22f, 0.01f, art.ink);   // tagline
    rect(w * 0.45f, -h * 0.75f, w * 0.9f, -h * 0.35f, 0.01f, art.accent);  // action button
    return mesh;
}

}  // namespace

void NativeAdHolder::OnTriggerEnter(Collider& other) {
    if (!armed_ || fetching_ || !other.gameObject().CompareTag(kFetchTag)) return;
    // A failed load does not arm it again, so the next attempt waits for ResetTrigger.
    armed_ = false;
    Fetch();
}

void NativeAdHolder::ResetTrigger() { armed_ = true; }

void NativeAdHolder::Fetch() {
    fetching_ = true;
    Ref<NativeAdHolder> self(this);
    const double delay = AdNetworkSdk::FormatProfile(AdNetworkFormat::Native).loadSeconds;
    AdNetworkSdk::RunOnSdkThread(delay, [self] {
        const AdNetworkLoadScript answer = AdNetworkSdk::DecideLoad(AdNetworkFormat::Native);
        std::shared_ptr<AdNetworkAd> ad;
        const std::uint32_t seed = AdNetworkSdk::NextCreativeSeed();
        if (answer.fill) {
            ad = std::make_shared<AdNetworkAd>();
            ad->SetResponseInfo(AdResponseInfo{"native-" + std::to_string(seed), "AdNetworkAdapter"});
        }
        const AdValue value = AdNetworkSdk::PaidValue(AdNetworkFormat::Native);
        // `self` is only read on the main loop.
        MainThreadQueue::Post([self, ad, seed, value] {
            // The holder can be destroyed while the load is pending, and the result is then
            // dropped.
            if (!self) return;
            // Cleared before the fill test, so a load without an ad does not block later fetches.
            self->fetching_ = false;
            if (!ad) {
                Debug::Log("Native ad failed to load: no fill");
                return;
            }
            self->Display(ad, seed, value);
        });
    });
}

void NativeAdHolder::Display(std::shared_ptr<AdNetworkAd> ad, std::uint32_t seed, const AdValue& value) {
    ad_ = std::move(ad);
    // Raised before the paid event is queued below, so a listener can still subscribe to the ad's
    // own event in time.
    OnAdFetched.Invoke(ad_);
    // The previous creative goes first, or two would overlap on the same face.
    if (creative_) Destroy(creative_.get());
    Transform* parent = face ? &face->transform() : &transform();
    GameObject* creative = GameObject::Create("NativeAdCreative", parent);
    auto* renderer = creative->AddComponent<MeshRenderer>();
    renderer->mesh = CreativeMesh(MakeAdCreative(seed), faceSize, faceOffset);
    renderer->material.emission = 0.3f;
    renderer->castShadows = false;
    creative_ = creative;
    shown_++;
    OnAdImpression.Invoke();
    OnAdPaid.Invoke(value);
    // The network's own paid event, for forwarding, comes on its thread.
    std::weak_ptr<AdNetworkAd> weak = ad_;
    // The task does not keep the ad alive: if its last owner lets go before the task runs, the
    // paid event is not raised.
    AdNetworkSdk::RunOnSdkThread(0.0, [weak, value] {
        if (auto a = weak.lock()) a->OnAdPaid.Invoke(value);
    });
}

void NativeAdHolder::OnDestroy() {
    OnAdImpression.RemoveAllListeners();
    OnAdPaid.RemoveAllListeners();
}

}  // namespace engine
