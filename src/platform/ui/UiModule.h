#pragma once
// Runs the UI's input at the start of each frame, in unscaled time (it works at time scale 0):
// grid layouts, the mouse, touches, key bindings, then which pointers are over the UI.
#include "platform/core/EngineModule.h"

namespace engine {

class UiModule : public EngineModule {
public:
    void BeginFrame() override;

    // The frame's UI input, without the engine (tests).
    static void ProcessInput();
    // Lays out every active grid now.
    static void ApplyLayouts();
};

}  // namespace engine
