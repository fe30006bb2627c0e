#pragma once
// Runs the camera brains: after each physics step for brains in FixedUpdate mode, after
// LateUpdate for the others. Add it after the physics module, so cameras see the stepped bodies.
#include <vector>

#include "platform/core/EngineModule.h"

namespace engine {

class CameraBrain;

class CameraModule : public EngineModule {
public:
    void FixedStep(float dt) override;
    void AfterLateUpdate() override;

private:
    std::vector<CameraBrain*> brains_;  // this pass's brains, kept for its capacity
};

}  // namespace engine
