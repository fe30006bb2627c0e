/*
 * Builds a small advertisement on its own canvas and can later move it to a point on the screen.
 * Show creates the canvas, a coloured box at the chosen anchor and the creative's parts inside
 * that box. PlaceAt then finds the box by name and swaps its anchor for a top-left offset, so the
 * box's name and its role as parent of the parts tie the two together.
 */
#include "platform/sdk/BannerAdView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/ui/RectTransform.h"
#include "platform/sdk/AdCreative.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace engine {

namespace {

constexpr glm::vec2 kBannerSize{960.0f, 110.0f};  // a 320 x 50 strip, scaled for a desktop window (ref px)
constexpr glm::vec2 kMRecSize{450.0f, 375.0f};    // 300 x 250, scaled for a desktop window (ref px)

// Fractions of the canvas with y running upward: 0 is the bottom edge and 1 the top. A value
// outside the enum falls back to bottom centre.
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
    // A rectangle's pivot is its anchor, so at offset 0 it sits whole inside that edge or corner.
    Image* box = UiBuilder::CreateImage(root->transform(), "AdBox", anchor, {0.0f, 0.0f}, size, art.background);
    // The parts below hang under the box and not the canvas, so moving the box moves them all.
    Transform& t = box->gameObject().transform();
    Text* tag = UiBuilder::CreateText(t, "AdTag", "Ad · " + networkName, {0.0f, 1.0f}, {14.0f, -8.0f},
                                      {260.0f, 26.0f}, 18.0f);
    tag->alignment = TextAnchor::MiddleLeft;
    tag->color = art.ink;
    if (mediumRectangle) {
        Image* sun = UiBuilder::CreateImage(t, "AdArt", {0.5f, 1.0f}, {0.0f, -40.0f}, {110.0f, 110.0f}, art.accent);
        sun->shape = ImageShape::Ellipse;
        // The shape is decoration only and takes no pointer hits.
        sun->raycastTarget = false;
        UiBuilder::CreateText(t, "AdProduct", art.product, {0.5f, 0.5f}, {0.0f, -12.0f}, {size.x - 40.0f, 56.0f}, 44.0f)
            ->color = art.ink;
        UiBuilder::CreateText(t, "AdTagline", art.tagline, {0.5f, 0.5f}, {0.0f, -62.0f}, {size.x - 40.0f, 36.0f}, 26.0f)
            ->color = art.ink;
        Button* cta = UiBuilder::CreateButton(t, "AdViewButton", art.action, {0.5f, 0.0f}, {0.0f, 24.0f}, {240.0f, 64.0f});
        cta->GetComponent<Image>()->color = art.accent;
        // The label is looked up in the button's children and tinted only if there is one.
        if (Text* label = cta->GetComponentInChildren<Text>()) label->color = art.actionInk;
    } else {
        // The line is 960 - 260 = 700 wide and starts at 30, so it ends at 730. The button, 190
        // wide and 20 in from the right, starts at 750, which leaves a gap of 20.
        Text* line = UiBuilder::CreateText(t, "AdProduct", art.product + " - " + art.tagline, {0.0f, 0.5f},
                                           {30.0f, -8.0f}, {size.x - 260.0f, 50.0f}, 32.0f);
        line->alignment = TextAnchor::MiddleLeft;
        line->color = art.ink;
        Button* cta = UiBuilder::CreateButton(t, "AdViewButton", art.action, {1.0f, 0.5f}, {-20.0f, 0.0f}, {190.0f, 64.0f});
        cta->GetComponent<Image>()->color = art.accent;
        if (Text* label = cta->GetComponentInChildren<Text>()) label->color = art.actionInk;
    }
    return view;
}

// Does nothing when the box or its rectangle is missing. The point replaces the anchor chosen in
// Show; the size stays as it was.
void BannerAdView::PlaceAt(glm::vec2 topLeftDp, float density) {
    auto* box = transform().Find("AdBox");
    if (!box) return;
    auto* rect = box->gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    // Density-independent units to screen pixels to the canvas's reference pixels.
    const float scale = rect->scaleFactor();
    // With density 2 and a canvas scale of 1.5, 30 units are 60 screen pixels and 40 reference
    // pixels. A scale of 0 or less counts as 1, which avoids dividing by zero.
    const float k = density / (scale > 0.0f ? scale : 1.0f);
    // Anchor and pivot all go to the top-left corner, so the offset below is measured from corner
    // to corner. Its y is negated because the canvas counts upward and the given point downward.
    rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.0f, 1.0f);
    rect->anchoredPosition = glm::vec2(topLeftDp.x * k, -topLeftDp.y * k);
}

}  // namespace engine
