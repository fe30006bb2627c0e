#include "platform/sdk/BannerAdView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/sdk/AdCreative.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace engine {

namespace {

constexpr glm::vec2 kBannerSize{960.0f, 120.0f};  // a 320 x 40 strip at phone scale (ref px)
constexpr glm::vec2 kMRecSize{600.0f, 500.0f};    // 300 x 250 at phone scale (ref px)

glm::vec2 Anchor(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft: return {0.0f, 1.0f};
        case AdViewPosition::TopCenter: return {0.5f, 1.0f};
        case AdViewPosition::TopRight: return {1.0f, 1.0f};
        case AdViewPosition::Centered: return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft: return {0.0f, 0.5f};
        case AdViewPosition::CenterRight: return {1.0f, 0.5f};
        case AdViewPosition::BottomLeft: return {0.0f, 0.0f};
        case AdViewPosition::BottomCenter: return {0.5f, 0.0f};
        case AdViewPosition::BottomRight: return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

}  // namespace

BannerAdView* BannerAdView::Show(bool mediumRectangle, AdViewPosition position, std::uint32_t creativeSeed,
                                 const std::string& networkName) {
    GameObject* root = UiBuilder::CreateCanvas(mediumRectangle ? "MRecAd" : "BannerAd", {1920.0f, 1080.0f}, kSortOrder);
    DontDestroyOnLoad(root);
    auto* view = root->AddComponent<BannerAdView>();
    view->mediumRectangle_ = mediumRectangle;
    const AdCreative art = MakeAdCreative(creativeSeed);
    const glm::vec2 size = mediumRectangle ? kMRecSize : kBannerSize;
    const glm::vec2 anchor = Anchor(position);
    // Kept whole on screen: the anchor picks the edge, the centre sits half a size inside it.
    const glm::vec2 centre{(0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y};
    Image* box = UiBuilder::CreateImage(root->transform(), "AdBox", anchor, centre, size, art.background);
    Transform& t = box->gameObject().transform();
    UiBuilder::CreateText(t, "AdTag", "Ad · " + networkName, {0.0f, 1.0f}, {110.0f, -20.0f}, {200.0f, 32.0f}, 22.0f)
        ->color = art.ink;
    if (mediumRectangle) {
        Image* art1 = UiBuilder::CreateImage(t, "AdArt", {0.5f, 0.5f}, {0.0f, 90.0f}, {200.0f, 200.0f}, art.accent);
        art1->shape = ImageShape::Ellipse;
        art1->raycastTarget = false;
        UiBuilder::CreateText(t, "AdProduct", art.product, {0.5f, 0.5f}, {0.0f, -60.0f}, {560.0f, 70.0f}, 56.0f)
            ->color = art.ink;
        UiBuilder::CreateText(t, "AdTagline", art.tagline, {0.5f, 0.5f}, {0.0f, -120.0f}, {560.0f, 40.0f}, 28.0f)
            ->color = art.ink;
        Button* cta = UiBuilder::CreateButton(t, "AdViewButton", art.action, {0.5f, 0.0f}, {0.0f, 55.0f}, {300.0f, 70.0f});
        cta->GetComponent<Image>()->color = art.accent;
    } else {
        UiBuilder::CreateText(t, "AdProduct", art.product + " — " + art.tagline, {0.5f, 0.5f}, {-90.0f, -8.0f},
                              {720.0f, 60.0f}, 38.0f)
            ->color = art.ink;
        Button* cta = UiBuilder::CreateButton(t, "AdViewButton", art.action, {1.0f, 0.5f}, {-110.0f, 0.0f}, {190.0f, 80.0f});
        cta->GetComponent<Image>()->color = art.accent;
    }
    return view;
}

}  // namespace engine
