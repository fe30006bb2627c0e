/*
 * Moves two settings between the store, the panel's controls and the running game. Load puts the
 * stored values into the controls and passes them to ApplyShadows and ApplyFrameRate, which take
 * effect at once and write the value back. FrameRateForSlider and SliderForFrameRate convert
 * between slider steps and fps.
 */
#include "game/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "game/GameManagerLog.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace SettingsPanel {

void Load(const SettingsPanelWidgets& panel) {
    if (panel.shadows) {
        panel.shadows->SetIsOnWithoutNotify(engine::PlayerPrefs::GetInt("Shadows", 0) == 1);
        ApplyShadows(panel.shadows->isOn(), panel);
    } else {
        GameManagerWarning("ShadowsToggle is not set");
    }
    if (panel.frameRate) {
        const int position = SliderForFrameRate(engine::PlayerPrefs::GetInt("FrameRate", 60));
        panel.frameRate->SetValueWithoutNotify(static_cast<float>(position));
        ApplyFrameRate(panel.frameRate->value(), panel);
    } else {
        GameManagerWarning("FrameRateSlider is not set");
    }
}

void ApplyShadows(bool on, const SettingsPanelWidgets& panel) {
    engine::RenderSettings::shadows = on;
    if (panel.envLight) {
        panel.envLight->shadows = on;
    } else {
        GameManagerWarning("EnvLight is not set");
    }
    engine::PlayerPrefs::SetInt("Shadows", on ? 1 : 0);
}

void ApplyFrameRate(float sliderValue, const SettingsPanelWidgets& panel) {
    const int fps = FrameRateForSlider(sliderValue);
    engine::Application::SetTargetFrameRate(fps);
    engine::PlayerPrefs::SetInt("FrameRate", fps);
    engine::Debug::Log(fmt::format("Frame Rate set to: {}", sliderValue));
    // Steps 0 and 1 read 30 and 60; steps 2 and 3, at 90 and 120 fps, both read max.
    if (panel.frameRateText) panel.frameRateText->text = fps <= 60 ? std::to_string(fps) : std::string("max");
}

int FrameRateForSlider(float sliderValue) {
    // Casting NaN or infinity to int is undefined, so such a value counts as step 0, 30 fps.
    if (!std::isfinite(sliderValue)) sliderValue = 0.0f;
    const int steps = static_cast<int>(std::trunc(sliderValue));
    return 30 * steps + 30;
}

// Integer division drops the remainder: 100 / 30 - 1 is 2. A stored 0 gives -1, held at 0, and 240
// gives 7, held at 3.
int SliderForFrameRate(int fps) { return std::clamp(fps / 30 - 1, 0, 3); }

}  // namespace SettingsPanel
