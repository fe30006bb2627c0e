#pragma once
// The main menu: the menu panel, the mode panel (track or city) and a loading panel shown
// during its waits. Its four operations are bound to the scene's buttons.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class MainMenu : public engine::Component {
public:
    static constexpr float kModePanelDelay = 2.0f;   // Loading wait before the mode panel (scaled s)
    static constexpr float kSceneLoadDelay = 3.0f;   // Loading wait before a mode's scene (scaled s)
    static constexpr const char* kLoadingPlacement = "loading_scrn";
    static constexpr const char* kModeInterPlacement = "Intr_slct_mod";

    engine::Ref<engine::GameObject> MainMenuPanel;  // Hidden when Play is pressed
    engine::Ref<engine::GameObject> ModePanel;      // Track or city
    engine::Ref<engine::GameObject> LoadingPanel;   // Shown during the waits

    void Start() override;

    void PlayPressed();
    void ArenaPressed();
    void OpenWorldPressed();
    void OpenPrivacyPolicy();

    // True from a mode choice until the menu is replaced; further mode presses are ignored.
    bool sceneLoadStarted() const { return sceneLoadStarted_; }

private:
    void ModeChosen(const char* event, std::string scene);
    engine::Routine LoadingWait(float delay, engine::Ref<engine::GameObject> panel);
    engine::Routine LoadSceneAfterWait(std::string scene);

    bool sceneLoadStarted_ = false;
};
