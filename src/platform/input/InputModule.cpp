/*
 * Advances the input state at most once per frame number, however many callers ask for it during
 * that frame.
 */
#include "platform/input/InputModule.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace engine {

void InputModule::EnsureFrameApplied() {
    long long frame = Time::frameCount();
    if (frame == appliedFrame_) return;
    appliedFrame_ = frame;
    Input::AdvanceFrame(Time::unscaledDeltaTime());
}

}  // namespace engine
