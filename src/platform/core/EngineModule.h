#pragma once
// A platform system that takes part in the frame loop (input, physics, cameras, rendering).
// Modules run in the order they were added within each hook.

namespace engine {

class Scene;
class GameObject;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}                   // after the main-loop queue: read input
    virtual void FixedStep(float /*dt*/) {}        // after FixedUpdate: step physics, contacts
    virtual void AfterLateUpdate() {}              // cameras
    virtual void Render() {}                       // draw the frame
    virtual void EndFrame() {}                     // after destroys and loads
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnObjectActiveChanged(GameObject&) {}
};

}  // namespace engine
