/*
 * Gives drawable components their screen rectangle, taken from the RectTransform on the same
 * object, and supplies the colour product used for tinting.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

UiRect Graphic::screenRect() const {
    const RectTransform* r = rectTransform();
    return r ? r->GetScreenRect() : UiRect{};
}

Color MultiplyColors(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
