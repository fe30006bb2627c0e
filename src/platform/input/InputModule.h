#pragma once
// Puts the queued input feed into effect at the start of each frame.
#include "platform/core/EngineModule.h"

namespace engine {

class InputModule : public EngineModule {
public:
    void BeginFrame() override { EnsureFrameApplied(); }
    // Advances the input state once per engine frame. Modules that read input in their own
    // BeginFrame (UI) call it first, so the order in which modules were added does not matter.
    void EnsureFrameApplied();

private:
    long long appliedFrame_ = -1;
};

}  // namespace engine
