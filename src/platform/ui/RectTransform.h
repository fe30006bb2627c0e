#pragma once
// Placement of a UI object inside its parent's rectangle. Anchors are fractions of the parent
// (0,0 bottom-left, 1,1 top-right); with both anchors equal the object keeps a fixed size,
// with them apart it stretches. Offsets and sizes are in the canvas' reference pixels.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};   // parent fraction of the lower-left anchor
    glm::vec2 anchorMax{0.5f, 0.5f};   // parent fraction of the upper-right anchor
    glm::vec2 pivot{0.5f, 0.5f};       // own fraction that anchoredPosition places
    glm::vec2 anchoredPosition{0.0f};  // pivot offset from the anchors' reference point (ref px)
    glm::vec2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span (ref px)

    // Screen rectangle (px, origin bottom-left) for the current screen size.
    UiRect GetScreenRect() const;
    // Size in reference pixels.
    glm::vec2 rectSize() const;
    // The canvas above this object (or on it); null outside any canvas.
    Canvas* canvas() const;
    // Screen pixels per reference pixel (1 outside a canvas).
    float scaleFactor() const;

    // Fills the parent.
    void Stretch();
    // Fixed size around the anchor point `anchor`, with the pivot at the same fraction.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    // The object's RectTransform, added when missing.
    static RectTransform& Of(GameObject& object);
};

}  // namespace engine
