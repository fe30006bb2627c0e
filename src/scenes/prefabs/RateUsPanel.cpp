/*
 * Builds the rating prompt as one canvas holding a dimmed background with two panels on it, and
 * leaves it hidden. Star clicks go to the popup component, which receives the objects it has to
 * switch: the lit stars, the background and both panels. The two close buttons bypass the popup
 * and switch the objects off themselves.
 */
#include "scenes/prefabs/RateUsPanel.h"

#include <string>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiKeyBinding.h"
#include "scenes/prefabs/HudKeys.h"
#include "scenes/prefabs/KeyHint.h"
#include "services/RateUsPopup.h"

namespace scenes {

namespace {

using engine::UiBuilder;

constexpr int kSortOrder = 150;  // over the HUD, beneath the ad overlays
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr engine::Color kBox{0.13f, 0.14f, 0.19f, 1.0f};
constexpr engine::Color kStarOff{0.35f, 0.35f, 0.4f, 1.0f};
constexpr engine::Color kStarOn{1.0f, 0.8f, 0.15f, 1.0f};
// The digit keys rate only once the prompt has been up this long (real s): digits pressed for
// something else as it opens would rate by accident. Clicks rate at once.
constexpr float kStarKeyDelay = 1.0f;

engine::GameObject* Box(engine::Transform& parent, const char* name, glm::vec2 size) {
    engine::Image* box = UiBuilder::CreateImage(parent, name, kCentre, {0.0f, 0.0f}, size, kBox);
    return &box->gameObject();
}

// Deactivates the prompt's parts, as the scene's close controls do.
void BindClose(engine::Button* button, std::vector<engine::Ref<engine::GameObject>> closes) {
    // The list is copied into the listener because the callers pass temporaries. Each reference is
    // tested at click time, so an empty one is skipped.
    button->onClick.AddWiredListener([closes] {
        for (const auto& o : closes) {
            if (o) o->SetActive(false);
        }
    });
}

}  // namespace

services::RateUsPopup* BuildRateUsPanel() {
    // Tested before anything is created, so a rated game gets no leftover canvas. The caller has
    // to accept null.
    if (services::RateUsPopup::IsRated()) return nullptr;
    engine::GameObject* canvas = UiBuilder::CreateCanvas("RateUsCanvas", {1920.0f, 1080.0f}, kSortOrder);
    // The component sits on the canvas, which stays active; only the background and panels below
    // it are switched off, so closing the prompt does not deactivate the popup's own object.
    auto* popup = canvas->AddComponent<services::RateUsPopup>();

    engine::Image* background = UiBuilder::CreatePanel(canvas->transform(), "RateUsBG", engine::Color(0, 0, 0, 0.6f));
    engine::GameObject* panel = Box(background->transform(), "RateUsPanel", {1100.0f, 560.0f});
    UiBuilder::CreateText(panel->transform(), "Title", "Enjoying the ride?", kCentre, {0.0f, 190.0f}, {1000.0f, 100.0f}, 64.0f);
    UiBuilder::CreateText(panel->transform(), "Subtitle", "Tap a star to rate the game", kCentre, {0.0f, 110.0f},
                          {1000.0f, 70.0f}, 38.0f);
    engine::Ref<services::RateUsPopup> target(popup);
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the middle star: i = 0 to 4 gives x = -340, -170, 0, 170, 340. With
        // buttons 140 wide that leaves gaps of 30.
        const float x = (static_cast<float>(i) - 2.0f) * 170.0f;
        engine::Button* star = UiBuilder::CreateButton(panel->transform(), fmt::format("StarButton{}", i + 1),
                                                       fmt::format("{}", i + 1), kCentre, {x, -20.0f}, {140.0f, 140.0f});
        if (auto* image = star->GetComponent<engine::Image>()) image->color = kStarOff;
        engine::Image* lit = UiBuilder::CreateImage(star->transform(), fmt::format("Star{}", i + 1), kCentre,
                                                    {0.0f, 0.0f}, {110.0f, 110.0f}, kStarOn);
        lit->gameObject().SetActive(false);
        // Added in loop order, so stars[i] is the star whose button calls StarClick(i). The index
        // starts at 0, while object names and labels start at 1: the button labelled 5 sends 4.
        popup->stars.emplace_back(&lit->gameObject());
        star->onClick.AddWiredListener([target, i] {
            if (target) target->StarClick(i);
        });
        // The star's label is its key already.
        star->gameObject().AddComponent<engine::UiKeyBinding>(keys::kRatingStars[i])->armSeconds = kStarKeyDelay;
    }
    engine::Button* later = UiBuilder::CreateButton(panel->transform(), "RateLaterButton", "Not now", kCentre,
                                                    {0.0f, -200.0f}, {320.0f, 90.0f});

    engine::GameObject* thanks = Box(background->transform(), "ThankYouPanel", {900.0f, 420.0f});
    UiBuilder::CreateText(thanks->transform(), "Title", "Thank you!", kCentre, {0.0f, 110.0f}, {800.0f, 100.0f}, 64.0f);
    UiBuilder::CreateText(thanks->transform(), "Message", "Your feedback helps us make the game better.", kCentre,
                          {0.0f, 10.0f}, {820.0f, 70.0f}, 34.0f);
    engine::Button* ok = UiBuilder::CreateButton(thanks->transform(), "ThankYouOkButton", "OK", kCentre,
                                                 {0.0f, -130.0f}, {260.0f, 90.0f});

    // The prompt covers the pause button, so Esc only closes it.
    BindKey(later->gameObject(), keys::kPause);
    BindKey(ok->gameObject(), keys::kPause);

    popup->rateUsBG = &background->gameObject();
    popup->rateUsPanel = panel;
    popup->thankYouPanel = thanks;
    // Each button clears its own panel as well as the background. Hiding the background alone
    // would leave the panel's own flag set, and it would show again with the next opening.
    BindClose(later, {&background->gameObject(), panel});
    BindClose(ok, {&background->gameObject(), thanks});
    // Hidden last, once everything is built and wired; the popup holds what it needs to switch
    // these on.
    background->gameObject().SetActive(false);
    panel->SetActive(false);
    thanks->SetActive(false);
    return popup;
}

}  // namespace scenes
