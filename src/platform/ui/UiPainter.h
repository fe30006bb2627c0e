#pragma once
// What widgets draw with. Coordinates are screen pixels, origin bottom-left. The window's
// painter draws with ImGui; tests use a recording one.
#include <string_view>

#include "platform/render/Color.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiRect.h"

namespace engine {

class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual void FillRect(const UiRect& rect, const Color& color, float rounding) = 0;
    virtual void FillEllipse(const UiRect& rect, const Color& color) = 0;
    // A slice of the ellipse in rect: from startDegrees (0 is +x, 90 is up) turning
    // sweepDegrees (positive counter-clockwise).
    virtual void FillPie(const UiRect& rect, float startDegrees, float sweepDegrees, const Color& color) = 0;
    // UTF-8 text at a size in pixels; wrapped at the rectangle's width when `wrap`.
    virtual void DrawText(const UiRect& rect, std::string_view utf8, float pixelSize, TextAnchor alignment,
                          const Color& color, bool wrap) = 0;
};

}  // namespace engine
