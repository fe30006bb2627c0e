/*
 * Draws a tinted rectangle or ellipse, reduced to the fill amount when the type is Filled. Paint
 * returns early when nothing would show, hands radial fills to the painter as a pie or, once full,
 * an ellipse, and otherwise shrinks the rectangle before drawing the shape in it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace engine {
namespace {

// Keeps the edge that origin selects and moves the opposite one: width 200 at amount 0.25 with
// origin 1 leaves the rightmost 50 px.
UiRect LinearFill(UiRect rect, FillMethod method, int origin, float amount) {
    if (method == FillMethod::Horizontal) {
        float w = rect.width() * amount;
        if (origin == 1) rect.min.x = rect.max.x - w;
        else rect.max.x = rect.min.x + w;
    } else {
        float h = rect.height() * amount;
        if (origin == 1) rect.min.y = rect.max.y - h;
        else rect.max.y = rect.min.y + h;
    }
    return rect;
}

// Start angle of a radial fill by origin, in the painter's degrees (0 is +x, 90 up).
float RadialStart(int origin) {
    switch (origin) {
        case 1: return 0.0f;     // right
        case 2: return 90.0f;    // top
        case 3: return 180.0f;   // left
        default: return 270.0f;  // bottom
    }
}

}  // namespace

// NaN is caught first because std::clamp would pass it through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Paint(UiPainter& painter, const UiRect& rect, const Color& tint) const {
    Color c = MultiplyColors(color, tint);
    if (c.a <= 0.0f || rect.empty()) return;
    const RectTransform* rt = rectTransform();
    // The radius is in reference pixels but rect is in screen pixels.
    float rounding = cornerRadius * (rt ? rt->scaleFactor() : 1.0f);
    if (type == ImageType::Filled && fillMethod == FillMethod::Radial360) {
        if (fillAmount_ <= 0.0f) return;
        if (fillAmount_ >= 1.0f) {
            painter.FillEllipse(rect, c);
            return;
        }
        // Angles grow counter-clockwise, so a clockwise sweep is negative: a quarter fill from the
        // top runs from 90 by -90 to 0, the right.
        float sweep = 360.0f * fillAmount_ * (fillClockwise ? -1.0f : 1.0f);
        painter.FillPie(rect, RadialStart(fillOrigin), sweep, c);
        return;
    }
    UiRect drawn = rect;
    if (type == ImageType::Filled) {
        if (fillAmount_ <= 0.0f) return;
        drawn = LinearFill(rect, fillMethod, fillOrigin, fillAmount_);
    }
    if (shape == ImageShape::Ellipse) painter.FillEllipse(drawn, c);
    else painter.FillRect(drawn, c, rounding);
}

}  // namespace engine
