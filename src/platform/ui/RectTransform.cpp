#include "platform/ui/RectTransform.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

UiRect ScreenRect() {
    return {{0.0f, 0.0f}, {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}};
}

// Where `rect` sits in its parent's rectangle, `scale` being its canvas' scale.
UiRect PlaceIn(const RectTransform& rect, const UiRect& parent, float scale) {
    glm::vec2 lo = parent.min + parent.size() * rect.anchorMin;
    glm::vec2 hi = parent.min + parent.size() * rect.anchorMax;
    glm::vec2 size = (hi - lo) + rect.sizeDelta * scale;
    glm::vec2 pivotPoint = lo + (hi - lo) * rect.pivot + rect.anchoredPosition * scale;
    UiRect out;
    out.min = pivotPoint - size * rect.pivot;
    out.max = out.min + size;
    return out;
}

// The screen rectangle of a rect with no canvas of its own, laid out in the nearest RectTransform
// or canvas above it, and so on up. The walk that finds the parents ends at the rect's canvas,
// whose scale every rectangle below it uses: `scale` gets it (1 with no canvas).
UiRect LayOut(const RectTransform& rect, float& scale) {
    for (const Transform* t = rect.transform().parent(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            scale = c->scaleFactor();
            return PlaceIn(rect, c->pixelRect(), scale);
        }
        if (const RectTransform* r = t->gameObject().GetComponent<RectTransform>()) {
            const UiRect parent = LayOut(*r, scale);
            return PlaceIn(rect, parent, scale);
        }
    }
    scale = 1.0f;
    return PlaceIn(rect, ScreenRect(), scale);
}

}  // namespace

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

float RectTransform::scaleFactor() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

UiRect RectTransform::GetScreenRect() const {
    if (const Canvas* own = GetComponent<Canvas>()) return own->pixelRect();
    float scale = 1.0f;
    return LayOut(*this, scale);
}

glm::vec2 RectTransform::rectSize() const {
    float scale = 1.0f;
    const Canvas* own = GetComponent<Canvas>();
    UiRect rect;
    if (own) {
        scale = own->scaleFactor();
        rect = own->pixelRect();
    } else {
        rect = LayOut(*this, scale);
    }
    return rect.size() / (scale > 0.0f ? scale : 1.0f);
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* r = object.GetComponent<RectTransform>()) return *r;
    return *object.AddComponent<RectTransform>();
}

}  // namespace engine
