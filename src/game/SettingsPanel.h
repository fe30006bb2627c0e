#pragma once
// The game scene's settings panel: the shadows toggle and the frame-rate slider with its
// readout, loaded from the settings store ("Shadows", "FrameRate") and applied at once.
#include "platform/core/Ref.h"

namespace engine {
class Light;
class Slider;
class Text;
class Toggle;
}  // namespace engine

struct SettingsPanelWidgets {
    engine::Ref<engine::Light> envLight;       // Main light; its shadows follow the toggle
    engine::Ref<engine::Toggle> shadows;       // Shadows switch
    engine::Ref<engine::Slider> frameRate;     // 0..3 for 30..120 fps
    engine::Ref<engine::Text> frameRateText;   // Readout beside the slider
};

namespace SettingsPanel {

// Sets the controls quietly to the stored values and applies them once: a change handler would
// not run when a control already shows the stored value. A missing control is reported and its
// setting left as the scene has it.
void Load(const SettingsPanelWidgets& panel);
// Shadows on or off for the renderer and the main light; stored as "Shadows".
void ApplyShadows(bool on, const SettingsPanelWidgets& panel);
// The target frame rate of a slider position, stored as "FrameRate" and shown in the readout.
void ApplyFrameRate(float sliderValue, const SettingsPanelWidgets& panel);

// 30 fps per slider step from 30: 0 -> 30, 3 -> 120.
int FrameRateForSlider(float sliderValue);
// Stored "FrameRate" to the slider position: 60 -> 1, 45 -> 0.
int SliderForFrameRate(int fps);

}  // namespace SettingsPanel
