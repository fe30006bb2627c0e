/*
 * Runs one full-screen ad from its first frame to its close. Show builds the canvas and wires the
 * buttons; Update then adds up real time, reports completion and has Refresh bring the countdown
 * and close button up to date. A press, the Esc key or the end of a headless run leads to Finish,
 * which destroys the view and reports the close. The spec's callbacks are how the owner learns of
 * any of this.
 */
#include "platform/sdk/FullScreenAdView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdCreative.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiKeyBinding.h"

namespace engine {

namespace {

constexpr glm::vec2 kCardSize{1100.0f, 760.0f};  // creative card (ref px)

// Scales the colour channels and leaves the alpha alone, so a darkened backdrop stays as opaque as
// its source.
Color Darker(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

FullScreenAdView* FullScreenAdView::Show(FullScreenAdSpec spec) {
    GameObject* root = UiBuilder::CreateCanvas("FullScreenAd", {1920.0f, 1080.0f}, kSortOrder);
    DontDestroyOnLoad(root);
    auto* view = root->AddComponent<FullScreenAdView>();
    const AdCreative art = MakeAdCreative(spec.creativeSeed);
    // The seed was read above, before the move empties the spec's strings and callbacks. From here
    // on the view's own copy is the one to use.
    view->spec_ = std::move(spec);
    const FullScreenAdSpec& s = view->spec_;

    Image* back = UiBuilder::CreatePanel(root->transform(), "AdBackdrop", Darker(art.background, 0.6f));
    Transform& backT = back->gameObject().transform();
    Image* card = UiBuilder::CreateImage(backT, "AdCard", {0.5f, 0.5f}, {0.0f, -10.0f}, kCardSize, art.background);
    card->cornerRadius = 28.0f;
    Transform& cardT = card->gameObject().transform();
    // The creative: a few bold shapes in the accent colour, the product and its pitch.
    Image* sun = UiBuilder::CreateImage(cardT, "AdArtSun", {0.5f, 0.5f}, {-300.0f, 150.0f}, {260.0f, 260.0f}, art.accent);
    sun->shape = ImageShape::Ellipse;
    sun->raycastTarget = false;
    Image* hill = UiBuilder::CreateImage(cardT, "AdArtHill", {0.5f, 0.5f}, {180.0f, 120.0f}, {520.0f, 200.0f},
                                         Darker(art.accent, 0.7f));
    hill->shape = ImageShape::Ellipse;
    hill->raycastTarget = false;
    UiBuilder::CreateText(cardT, "AdProduct", art.product, {0.5f, 0.5f}, {0.0f, -60.0f}, {1000.0f, 110.0f}, 88.0f)
        ->color = art.ink;
    UiBuilder::CreateText(cardT, "AdTagline", art.tagline, {0.5f, 0.5f}, {0.0f, -150.0f}, {1000.0f, 60.0f}, 42.0f)
        ->color = art.ink;
    // The button listeners hold a Ref and test it, so a press that comes after the view is
    // destroyed does nothing.
    Ref<FullScreenAdView> self(view);
    Button* cta = UiBuilder::CreateButton(cardT, "AdCreativeButton", art.action, {0.5f, 0.0f}, {0.0f, 90.0f},
                                          {420.0f, 100.0f});
    cta->GetComponent<Image>()->color = art.accent;
    if (Text* label = cta->GetComponentInChildren<Text>()) label->color = art.actionInk;
    cta->onClick.AddWiredListener([self] {
        if (self) self->Click();
    });

    const std::string tag = fmt::format("Ad · {} · {}", s.formatName, s.networkName);
    UiBuilder::CreateText(backT, "AdTag", tag, {0.0f, 1.0f}, {260.0f, -45.0f}, {480.0f, 50.0f}, 30.0f)->alignment =
        TextAnchor::MiddleLeft;
    view->countdown_ = UiBuilder::CreateText(backT, "AdCountdown", "", {1.0f, 1.0f}, {-560.0f, -45.0f},
                                             {520.0f, 50.0f}, 32.0f);
    view->countdown_->alignment = TextAnchor::MiddleRight;
    const float closeWidth = s.rewarded ? 330.0f : 220.0f;  // room for "Skip (no reward)"
    Button* close = UiBuilder::CreateButton(backT, "AdCloseButton", "Close", {1.0f, 1.0f}, {-130.0f, -45.0f},
                                            {closeWidth, 70.0f});
    close->onClick.AddWiredListener([self] {
        if (self) self->Close();
    });
    // A desktop player closes the ad with Esc as well as with the mouse.
    close->gameObject().AddComponent<UiKeyBinding>(KeyCode::Escape);
    UiBuilder::CreateText(close->transform(), "AdCloseKey", "Esc", {0.5f, 0.0f}, {0.0f, -22.0f}, {closeWidth, 30.0f},
                          22.0f);
    view->closeButton_ = close;
    // The "Esc" hint is also a Text under this button, so the lookup counts on the button's own
    // label being found first. Refresh rewrites whatever is kept here.
    view->closeLabel_ = close->GetComponentInChildren<Text>();
    // Sets the texts and hides the close button now, without waiting for the first Update.
    view->Refresh();
    return view;
}

// Completion also shows the button, so an ad of 5 s with a close time of 8 s can be closed at 5 s.
bool FullScreenAdView::closeShown() const {
    return !closed_ && (elapsed_ >= spec_.closeAfterSeconds || completed_);
}

void FullScreenAdView::Update() {
    if (closed_) return;
    // Unscaled time, because the owner may hold the game's time scale at 0 while the ad is up;
    // scaled time would then never advance the ad.
    elapsed_ += Time::unscaledDeltaTime();
    if (!completed_ && elapsed_ >= spec_.seconds) {
        // Set before the callback, so completion is reported once.
        completed_ = true;
        if (spec_.onCompleted) spec_.onCompleted();
    }
    Refresh();
    // Nobody is there to press close in a headless run.
    if (completed_ && Application::isHeadless()) Finish();
}

void FullScreenAdView::Refresh() {
    if (closeButton_) closeButton_->gameObject().SetActive(closeShown());
    // Rounded up, so 4.2 s left reads 5 and the count stays at 1 until the time is really over.
    const int left = static_cast<int>(std::ceil(std::max(0.0, spec_.seconds - elapsed_)));
    if (countdown_) {
        // A rewarded ad counts down to its reward even while it can already be closed. Other ads
        // count to the close button first, then show the seconds left, then nothing.
        if (spec_.rewarded) {
            countdown_->text = completed_ ? "Reward earned" : fmt::format("Reward in {} s", left);
        } else if (!closeShown()) {
            const int closeIn = static_cast<int>(std::ceil(std::max(0.0, spec_.closeAfterSeconds - elapsed_)));
            countdown_->text = fmt::format("Close in {} s", closeIn);
        } else {
            countdown_->text = completed_ ? "" : fmt::format("{} s", left);
        }
    }
    // Until completion, closing a rewarded ad forfeits the reward, and the label says so.
    if (closeLabel_) closeLabel_->text = spec_.rewarded && !completed_ ? "Skip (no reward)" : "Close";
}

void FullScreenAdView::Close() {
    if (!closeShown()) return;
    Finish();
}

void FullScreenAdView::Click() {
    if (closed_) return;
    if (spec_.onClicked) spec_.onClicked();
}

// The one way out for both the close button and headless runs. The flag goes up first, so a second
// call, even from inside the callback, returns at once. The callback is moved into a local because
// spec_ belongs to the object being destroyed, and it runs last, when the view already counts as
// closed.
void FullScreenAdView::Finish() {
    if (closed_) return;
    closed_ = true;
    auto onClosed = std::move(spec_.onClosed);
    Destroy(&gameObject());
    if (onClosed) onClosed();
}

}  // namespace engine
