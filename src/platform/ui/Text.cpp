/*
 * Draws a label in its own colour times the tint, with the font size scaled by its RectTransform,
 * skipping empty or fully transparent text.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

namespace engine {

void Text::Paint(UiPainter& painter, const UiRect& rect, const Color& tint) const {
    Color c = MultiplyColors(color, tint);
    if (text.empty() || c.a <= 0.0f) return;
    const RectTransform* rt = rectTransform();
    float size = fontSize * (rt ? rt->scaleFactor() : 1.0f);
    painter.DrawText(rect, text, size, alignment, c, wrap);
}

}  // namespace engine
