/*
 * Prints a key's short name in the lower part of a control and, through BindKey, also makes that
 * key press it. ShowKeyOn alone changes only the look.
 */
#include "scenes/prefabs/KeyHint.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiKeyBinding.h"

namespace scenes {

namespace {

constexpr float kLabelShare = 0.62f;  // upper part of the control kept for its label
constexpr float kLabelShrink = 0.85f;
constexpr float kKeyShrink = 0.55f;   // key text to the label's original size

}  // namespace

// Left and right Shift give the same text. Keys without a case here or a digit fall back to the
// engine's name for them.
std::string KeyLabel(engine::KeyCode key) {
    using engine::KeyCode;
    switch (key) {
        case KeyCode::LeftShift:
        case KeyCode::RightShift: return "Shift";
        case KeyCode::Escape: return "Esc";
        case KeyCode::Return: return "Enter";
        case KeyCode::LeftControl: return "Ctrl";
        case KeyCode::UpArrow: return "Up";
        case KeyCode::DownArrow: return "Down";
        case KeyCode::LeftArrow: return "Left";
        case KeyCode::RightArrow: return "Right";
        default: break;
    }
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
        // Counts up from Alpha0, so Alpha3 gives '0' + 3, the character 3.
        return std::string(1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::Alpha0))));
    }
    return std::string(engine::KeyCodeName(key));
}

// Call once per control: each call shrinks the label again and adds another KeyText. A 40 point
// label becomes 34 and its key text 22; a control without a label gets 36 * 0.55 = 19.8.
void ShowKeyOn(engine::GameObject& control, engine::KeyCode key) {
    float size = 36.0f;
    if (engine::Transform* labelObject = control.transform().Find("Text")) {
        if (auto* label = labelObject->gameObject().GetComponent<engine::Text>()) {
            size = label->fontSize;
            label->fontSize = size * kLabelShrink;
        }
        engine::RectTransform& rect = engine::RectTransform::Of(labelObject->gameObject());
        rect.Stretch();
        rect.anchorMin = {0.0f, 1.0f - kLabelShare};
    }
    engine::Text* hint = engine::UiBuilder::CreateText(control.transform(), "KeyText", KeyLabel(key), {0.5f, 0.5f},
                                                       {0.0f, 0.0f}, {0.0f, 0.0f}, size * kKeyShrink);
    engine::RectTransform& rect = engine::RectTransform::Of(hint->gameObject());
    rect.Stretch();
    // The label now starts at 0.38 of the height and the key text ends at 0.43, a slight overlap
    // that gives the small text more room.
    rect.anchorMax = {1.0f, 1.0f - kLabelShare + 0.05f};
    hint->color = engine::Color(1.0f, 0.9f, 0.55f, 0.9f);
    // Lets presses reach the control instead of stopping at the text.
    hint->raycastTarget = false;
}

// Only key is printed; alternate works without being shown.
engine::UiKeyBinding* BindKey(engine::GameObject& control, engine::KeyCode key, engine::KeyCode alternate) {
    ShowKeyOn(control, key);
    return control.AddComponent<engine::UiKeyBinding>(key, alternate);
}

}  // namespace scenes
