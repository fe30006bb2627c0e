/*
 * Turns a press or drag along the widget into a value, and the value into anchors for the fill and
 * handle. A pointer position becomes a 0..1 fraction of the screen rectangle, then a value in the
 * range. Changes of value go through Set, which constrains, redraws and only then notifies, so
 * listeners see a widget already up to date. The range setters pass the old value through Set
 * again, so a narrower range can move it.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int Axis(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0; }

}  // namespace

float Slider::Constrain(float value) const {
    // NaN is unequal even to itself, so letting it through could defeat the no-change test in Set.
    if (std::isnan(value)) value = minValue_;
    float v = Mathf::Clamp(value, minValue_, maxValue_);
    if (wholeNumbers_) v = static_cast<float>(Mathf::RoundHalfToEven(v));
    return v;
}

void Slider::Set(float value, bool notify) {
    float v = Constrain(value);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, normalized));
}

void Slider::SetMinValue(float minValue) {
    minValue_ = minValue;
    Set(value_, true);
    // Set returns early when the value stands, yet its fraction has moved: 5 in 0..10 sits at 0.5,
    // in 0..20 at 0.25.
    UpdateVisuals();
}
void Slider::SetMaxValue(float maxValue) {
    maxValue_ = maxValue;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetRange(float minValue, float maxValue, bool whole) {
    minValue_ = minValue;
    maxValue_ = maxValue;
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetFromPointer(glm::vec2 position) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    UiRect rect = rt->GetScreenRect();
    int axis = Axis(direction);
    float length = rect.size()[axis];
    if (length <= 0.0f) return;
    float t = Mathf::Clamp01((position[axis] - rect.min[axis]) / length);
    // Mirrors the 1 - t in UpdateVisuals, so the handle lands under the pointer: a press 30% from
    // the left of a RightToLeft slider gives 0.7, drawn at 0.3.
    if (Reversed(direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis = Axis(direction);
    bool reversed = Reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {1.0f, 1.0f};
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
        fill->anchoredPosition = {0.0f, 0.0f};
        fill->sizeDelta[axis] = 0.0f;
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed ? 1.0f - t : t;
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
        handle->anchoredPosition[axis] = 0.0f;
    }
}

}  // namespace engine
