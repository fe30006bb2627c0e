#include "platform/ui/RectTransform.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

UiRect ScreenRect() {
    return {{0.0f, 0.0f}, {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}};
}

UiRect RectIn(const RectTransform& rect, float scale);

// The rectangle this object is laid out in: the nearest RectTransform or canvas above it. Every
// rectangle up to that canvas scales by the same canvas, so the scale is found once per chain.
UiRect ParentRect(const GameObject& object, float scale) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) return c->pixelRect();
        if (const RectTransform* r = t->gameObject().GetComponent<RectTransform>()) return RectIn(*r, scale);
    }
    return ScreenRect();
}

// The screen rectangle of a rect with no canvas of its own, `scale` being its canvas' scale.
UiRect RectIn(const RectTransform& rect, float scale) {
    UiRect parent = ParentRect(rect.gameObject(), scale);
    glm::vec2 lo = parent.min + parent.size() * rect.anchorMin;
    glm::vec2 hi = parent.min + parent.size() * rect.anchorMax;
    glm::vec2 size = (hi - lo) + rect.sizeDelta * scale;
    glm::vec2 pivotPoint = lo + (hi - lo) * rect.pivot + rect.anchoredPosition * scale;
    UiRect out;
    out.min = pivotPoint - size * rect.pivot;
    out.max = out.min + size;
    return out;
}

}  // namespace

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

float RectTransform::scaleFactor() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

UiRect RectTransform::GetScreenRect() const {
    if (const Canvas* own = GetComponent<Canvas>()) return own->pixelRect();
    return RectIn(*this, scaleFactor());
}

glm::vec2 RectTransform::rectSize() const {
    float scale = scaleFactor();
    const Canvas* own = GetComponent<Canvas>();
    const UiRect rect = own ? own->pixelRect() : RectIn(*this, scale);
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
