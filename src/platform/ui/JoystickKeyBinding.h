#pragma once
// Steers the joystick it sits on from keys (WASD and the arrows by default) whenever no
// pointer holds the stick. Releasing the keys centres it again.
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

namespace engine {

struct JoystickKeys {
    KeyCode left = KeyCode::A;
    KeyCode leftAlt = KeyCode::LeftArrow;
    KeyCode right = KeyCode::D;
    KeyCode rightAlt = KeyCode::RightArrow;
    KeyCode up = KeyCode::W;
    KeyCode upAlt = KeyCode::UpArrow;
    KeyCode down = KeyCode::S;
    KeyCode downAlt = KeyCode::DownArrow;
};

class JoystickKeyBinding : public Component {
public:
    JoystickKeys keys;

    // UiModule calls it each frame, after the input state has advanced.
    void Poll();

    void OnEnable() override;
    void OnDisable() override;
    static std::vector<JoystickKeyBinding*> ActiveBindings();

private:
    bool driving_ = false;  // the keys set the current value
};

}  // namespace engine
