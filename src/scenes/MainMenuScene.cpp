/*
 * Builds the menu as three panels on one canvas, with a MainMenu component that receives every
 * button press. The component is created before the buttons, because each listener captures a ref
 * to it, and it gets its panel refs once all three panels exist. Only the main panel is left
 * active; this code never switches panels itself, so that is up to the component's handlers.
 */
#include "scenes/MainMenuScene.h"

#include <functional>
#include <string>

#include "game/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/ServiceObjects.h"
#include "scenes/prefabs/KeyHint.h"

namespace scenes {

namespace {

using engine::UiBuilder;

constexpr engine::Color kBackground{0.08f, 0.09f, 0.12f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kButtonSize{520.0f, 120.0f};

engine::GameObject* Panel(engine::Transform& canvas, const char* name) {
    return &UiBuilder::CreatePanel(canvas, name, kBackground)->gameObject();
}

// Only one panel shows at a time, and a panel hides the keys of the others.
void AddButton(engine::GameObject& panel, const char* name, const char* label, glm::vec2 position,
               engine::KeyCode key, engine::Ref<MainMenu> menu, void (MainMenu::*operation)()) {
    engine::Button* button = UiBuilder::CreateButton(panel.transform(), name, label, kCentre, position, kButtonSize);
    // One listener fits every button, since the handler comes in as a member function pointer. A
    // press does nothing once the menu ref is empty.
    button->onClick.AddWiredListener([menu, operation] {
        if (menu) (menu.get()->*operation)();
    });
    BindKey(button->gameObject(), key);
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
    engine::GameObject* canvas = UiBuilder::CreateCanvas("MainMenuCanvas");
    auto* menu = scene.CreateGameObject("MainMenu")->AddComponent<MainMenu>();
    engine::Transform& root = canvas->transform();

    engine::GameObject* mainPanel = Panel(root, "MainMenuPanel");
    UiBuilder::CreateText(mainPanel->transform(), "Title", "Bike Game", kCentre, {0.0f, 280.0f}, {1200.0f, 160.0f},
                          96.0f);
    AddButton(*mainPanel, "PlayButton", "Play", {0.0f, 40.0f}, engine::KeyCode::Return, menu, &MainMenu::PlayPressed);
    AddButton(*mainPanel, "PrivacyButton", "Privacy Policy", {0.0f, -360.0f}, engine::KeyCode::P, menu, &MainMenu::OpenPrivacyPolicy);

    engine::GameObject* modePanel = Panel(root, "ModePanel");
    UiBuilder::CreateText(modePanel->transform(), "Title", "Choose a mode", kCentre, {0.0f, 280.0f},
                          {1200.0f, 140.0f}, 72.0f);
    // The centres are 640 apart and the buttons 520 wide, which leaves a gap of 120 between them.
    AddButton(*modePanel, "TrackModeButton", "Track", {-320.0f, 0.0f}, engine::KeyCode::Alpha1, menu, &MainMenu::ArenaPressed);
    AddButton(*modePanel, "CityModeButton", "City", {320.0f, 0.0f}, engine::KeyCode::Alpha2, menu, &MainMenu::OpenWorldPressed);
    // Hidden only after its buttons are in place; keys 1 and 2 stay without effect until the panel
    // is shown.
    modePanel->SetActive(false);

    engine::GameObject* loadingPanel = Panel(root, "LoadingPanel");
    UiBuilder::CreateText(loadingPanel->transform(), "LoadingText", "Loading...", kCentre, {0.0f, 0.0f},
                          {600.0f, 80.0f}, 48.0f);
    loadingPanel->SetActive(false);

    menu->MainMenuPanel = mainPanel;
    menu->ModePanel = modePanel;
    menu->LoadingPanel = loadingPanel;
    // Runs on every build of the menu, and adds the rate-us panel only when AdsManager does not
    // report the tutorial.
    BuildSceneServices();
}

}  // namespace scenes
