#pragma once
// Lets a key press the widget this sits on: key down is a pointer down on it, key up a pointer
// up and a click, so a keyboard plays every on-screen button (hold-to-throttle included).
// A widget covered by a panel, or hidden, cannot be pressed by its key; a key pressed while the
// widget was covered presses it once uncovered if still held. A press held while its widget is
// hidden ends when the widget shows again; a key still held then presses anew.
// With armSeconds set, keys pressed before the widget has shown that long do nothing: a key
// meant for something else does not press a prompt that has just appeared.
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

namespace engine {

class UiKeyBinding : public Component {
public:
    UiKeyBinding() = default;
    explicit UiKeyBinding(KeyCode k, KeyCode alternate = KeyCode::None) : key(k), alternateKey(alternate) {}

    KeyCode key = KeyCode::None;
    KeyCode alternateKey = KeyCode::None;  // a second key for the same widget
    float armSeconds = 0.0f;               // real seconds shown before its keys press it

    bool isPressing() const { return pressing_; }
    // UiModule calls it each frame, after the input state has advanced.
    void Poll();

    void OnEnable() override;
    void OnDisable() override;
    static std::vector<UiKeyBinding*> ActiveBindings();

private:
    int PointerId() const;
    bool pressing_ = false;
    bool resumed_ = false;  // shown again since the last poll
    bool waitingForCover_ = false;  // went down while covered and is still held
    double shownAt_ = 0.0;          // real time it last showed (s)
};

}  // namespace engine
