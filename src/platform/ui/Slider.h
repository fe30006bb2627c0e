#pragma once
// A value in a range picked by dragging along the widget. With wholeNumbers the value snaps
// to integers. onValueChanged runs only when the value actually changes.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
public:
    Event<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value

    float value() const { return value_; }
    // Clamped to the range (and rounded, halves to even, with wholeNumbers).
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 along the range; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Each re-applies the value, which fires onValueChanged if that moves it.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    void SetWholeNumbers(bool whole);
    void SetRange(float minValue, float maxValue, bool whole);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEnable() override;

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(glm::vec2 position);
    void UpdateVisuals();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
