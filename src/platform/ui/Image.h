#pragma once
// A coloured rectangle or ellipse, optionally only partly filled (progress bars, countdowns).
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class ImageShape { Rectangle, Ellipse };

class Image : public Graphic {
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0.0f;  // rounding of rectangles (ref px)

    // 0..1; drawn only with type Filled.
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN counts as 0.
    void SetFillAmount(float amount);

    void Paint(UiPainter& painter, const UiRect& rect, const Color& tint) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
