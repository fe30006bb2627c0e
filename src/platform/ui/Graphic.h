#pragma once
// A visible UI element. Graphics with raycastTarget set take pointer hits, so a panel with an
// image blocks what lies beneath it even where it has no buttons.
#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/ui/UiRect.h"

namespace engine {

class RectTransform;
class UiPainter;

class Graphic : public Component {
public:
    Color color = Color::White();  // multiplied into what is drawn
    bool raycastTarget = true;     // takes pointer hits (and so blocks those beneath)

    RectTransform* rectTransform() const;
    // Empty without a RectTransform.
    UiRect screenRect() const;

    // Draws into rect with `tint` already multiplied into color.
    virtual void Paint(UiPainter& painter, const UiRect& rect, const Color& tint) const = 0;
};

// Component-wise product.
Color MultiplyColors(const Color& a, const Color& b);

}  // namespace engine
