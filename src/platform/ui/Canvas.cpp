/*
 * Works out how much a canvas scales its layout for the window and keeps the enabled canvases in
 * draw order. Canvases register while enabled, and the last scale is reused until an input
 * changes.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/UiRegistry.h"

namespace engine {

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Input::screenWidth());
    float h = static_cast<float>(Input::screenHeight());
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Compared as bits, so the test is exact and even a NaN input matches itself.
    const ScaleFor inputs{std::bit_cast<std::uint32_t>(w), std::bit_cast<std::uint32_t>(h),
                          std::bit_cast<std::uint32_t>(referenceResolution.x),
                          std::bit_cast<std::uint32_t>(referenceResolution.y),
                          std::bit_cast<std::uint32_t>(matchWidthOrHeight)};
    if (scaleKnown_ && inputs == scaleFor_) return scale_;
    // Blend in log space so that halving one side and doubling the other evens out.
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920x1080 reference, a 3840x1080 window has logs 1 and 0; a match of 0.5 gives 2^0.5,
    // about 1.41.
    scale_ = std::exp2(logW + (logH - logW) * match);
    scaleFor_ = inputs;
    scaleKnown_ = true;
    return scale_;
}

UiRect Canvas::pixelRect() const {
    return {{0.0f, 0.0f}, {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}};
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> canvases = UiRegistry<Canvas>::Live();
    // The stable sort keeps canvases of equal sortOrder in registry order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void Canvas::OnEnable() { UiRegistry<Canvas>::Add(this); }
void Canvas::OnDisable() { UiRegistry<Canvas>::Remove(this); }

}  // namespace engine
