/*
 * Builds the two overlay panels that the ad facade shows while it holds the game stopped, both
 * through the same panel helper. The break panel's buttons call straight back into the facade, and
 * the finished panels are stored in its public references, where its show routines pick them up.
 */
#include "ads/AdPanels.h"

#include <glm/vec2.hpp>

#include "ads/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace ads {
namespace {

using engine::UiBuilder;

constexpr int kCanvasOrder = 100;  // above every scene's HUD
const glm::vec2 kCentre{0.5f, 0.5f};

engine::GameObject* Panel(engine::Transform& canvas, const char* name, const char* title) {
    engine::Image* panel = UiBuilder::CreatePanel(canvas, name, engine::Color(0.0f, 0.0f, 0.0f, 0.85f));
    UiBuilder::CreateText(panel->transform(), "Title", title, kCentre, {0.0f, 120.0f}, {900.0f, 120.0f}, 64.0f);
    return &panel->gameObject();
}

template <class Action>
void BindButton(engine::Transform& parent, const char* name, const char* label, float x, AdsManager& facade,
                Action action) {
    engine::Button* button = UiBuilder::CreateButton(parent, name, label, kCentre, {x, -120.0f}, {360.0f, 110.0f});
    // The button may outlive the facade, so the listener keeps a Ref and tests it at each click
    // instead of holding the plain reference.
    engine::Ref<AdsManager> target(facade);
    button->onClick.AddWiredListener([target, action] {
        if (target) (target.get()->*action)();
    });
}

}  // namespace

void BuildAdPanels(AdsManager& facade, engine::Transform* canvas) {
    if (!canvas) {
        engine::GameObject* own = UiBuilder::CreateCanvas("AdCanvas", {1920.0f, 1080.0f}, kCanvasOrder);
        engine::DontDestroyOnLoad(own);
        canvas = &own->transform();
    }
    engine::GameObject* loading = Panel(*canvas, "AdLoadingPanel", "Ad loading...");
    engine::GameObject* adBreak = Panel(*canvas, "AdBreakPanel", "Ad break");
    // Centres 440 apart with buttons 360 wide leave a gap of 80 between them.
    BindButton(adBreak->transform(), "ContinueButton", "CONTINUE", -220.0f, facade, &AdsManager::ContinueADBreak);
    BindButton(adBreak->transform(), "CloseButton", "CLOSE", 220.0f, facade, &AdsManager::CloseAdBreakPanel);
    loading->SetActive(false);
    adBreak->SetActive(false);
    facade.AdLoadingPanel = loading;
    facade.AdBreakPanel = adBreak;
}

}  // namespace ads
