#pragma once
// The router every start and every return from a game scene passes: after `delay` it sends
// the player to the track while the first-run tutorial is pending, else to `sceneName`.
#include <string>

#include "platform/core/Component.h"

class LoadSceneManager : public engine::Component {
public:
    static constexpr const char* kTutorialSceneName = "Arena";

    float delay = 3.0f;                  // Time before the decision (scaled s)
    std::string sceneName = "MainMenu";  // Scene loaded once the tutorial is done

    void Start() override;
    // Loads at once; without the ad facade (which owns the tutorial flag) it loads nothing.
    void LoadScene();
};
