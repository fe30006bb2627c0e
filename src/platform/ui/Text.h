#pragma once
// A UTF-8 text label ("12°", "$250").
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels let presses through to what they sit on

    std::string text;                                // UTF-8
    float fontSize = 36.0f;                          // glyph height (ref px)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;                               // break lines at the rectangle's width

    void Paint(UiPainter& painter, const UiRect& rect, const Color& tint) const override;
};

}  // namespace engine
