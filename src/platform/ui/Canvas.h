#pragma once
// Root of a screen-space UI. Widgets are objects below it; their sizes and positions are in
// reference pixels, scaled to the window so a layout made for referenceResolution fits any
// screen. Later canvases (higher sortOrder) draw over earlier ones and take the pointer first.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};  // layout size the widgets were made for (px)
    float matchWidthOrHeight = 0.5f;                   // 0 scale by width, 1 by height, between: blend
    int sortOrder = 0;                                 // higher draws on top

    // Screen pixels per reference pixel.
    float scaleFactor() const;
    // The whole screen (px).
    UiRect pixelRect() const;

    // Enabled canvases, lowest sortOrder first; ties in the order they were enabled.
    static std::vector<Canvas*> ActiveCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The scale for the inputs it was last worked out from (bit for bit), as every layout of a
    // frame asks again: the screen size, the reference resolution and the match.
    struct ScaleFor {
        std::uint32_t width = 0, height = 0, referenceX = 0, referenceY = 0, match = 0;
        bool operator==(const ScaleFor&) const = default;
    };
    mutable ScaleFor scaleFor_;
    mutable bool scaleKnown_ = false;
    mutable float scale_ = 1.0f;
};

}  // namespace engine
