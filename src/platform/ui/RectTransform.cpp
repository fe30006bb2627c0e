#include "platform/ui/RectTransform.h"

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

UiRect ScreenRect() {
    return {{0.0f, 0.0f}, {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}};
}

// The rectangle this object is laid out in: the nearest RectTransform or canvas above it.
UiRect ParentRect(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) return c->pixelRect();
        if (const RectTransform* r = t->gameObject().GetComponent<RectTransform>()) return r->GetScreenRect();
    }
    return ScreenRect();
}

}  // namespace

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

float RectTransform::scaleFactor() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

UiRect RectTransform::GetScreenRect() const {
    if (const Canvas* own = GetComponent<Canvas>()) return own->pixelRect();
    UiRect parent = ParentRect(gameObject());
    float scale = scaleFactor();
    glm::vec2 lo = parent.min + parent.size() * anchorMin;
    glm::vec2 hi = parent.min + parent.size() * anchorMax;
    glm::vec2 size = (hi - lo) + sizeDelta * scale;
    glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition * scale;
    UiRect rect;
    rect.min = pivotPoint - size * pivot;
    rect.max = rect.min + size;
    return rect;
}

glm::vec2 RectTransform::rectSize() const {
    float scale = scaleFactor();
    return GetScreenRect().size() / (scale > 0.0f ? scale : 1.0f);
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
