/*
 * Builds a small canvas anchored to the top right corner and wires its two widgets straight to
 * process-wide engine settings. The listeners capture nothing, so they keep no pointer to the
 * canvas or to any scene object.
 */
#include "scenes/TestRideControls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

namespace scenes {

namespace {
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr float kSlowMotionSteps = 10.0f;  // the slider's 10 is full speed
}  // namespace

void BuildTestRideControls() {
    using engine::UiBuilder;
    engine::GameObject* canvas = UiBuilder::CreateCanvas("TestRideControls", {1920.0f, 1080.0f}, 1);
    engine::Transform& root = canvas->transform();

    UiBuilder::CreateText(root, "ShadowsLabel", "Shadows", kTopRight, {-330.0f, -60.0f}, {220.0f, 50.0f}, 32.0f);
    engine::Toggle* shadows =
        UiBuilder::CreateToggle(root, "ShadowsToggle", kTopRight, {-170.0f, -60.0f}, {50.0f, 50.0f},
                                engine::RenderSettings::shadows);
    // The toggle was created from the current setting, so it opens showing the true state and only
    // a change writes it.
    shadows->onValueChanged.AddWiredListener([](bool on) { engine::RenderSettings::shadows = on; });

    UiBuilder::CreateText(root, "SlowMotionLabel", "Speed", kTopRight, {-330.0f, -130.0f}, {220.0f, 50.0f}, 32.0f);
    engine::Slider* speed = UiBuilder::CreateSlider(root, "SlowMotionSlider", kTopRight, {-130.0f, -130.0f},
                                                    {200.0f, 30.0f}, 1.0f, kSlowMotionSteps, true);
    // Set before the listener is attached, so building the panel does not touch the time settings.
    speed->SetValue(kSlowMotionSteps);
    speed->onValueChanged.AddWiredListener([](float steps) {
        // Step 5 gives scale 0.5 and a 0.01 s physics step; the lowest, 1, gives 0.1 and 0.002 s.
        float scale = steps / kSlowMotionSteps;
        engine::Time::SetTimeScale(scale);
        engine::Time::SetFixedDeltaTime(0.02f * scale);  // keeps 50 physics steps per real second
    });
}

}  // namespace scenes
