#pragma once
// One of the game's scenes in a headless engine set up as the game sets itself up, with the
// player riding: on the test ride the scene's bike, in the game scenes the bike the player gets
// on at the first placeholder. The rider holds the throttle to about 10 m/s and steers into a
// wide circle, through the same keys a player presses.
#include <filesystem>
#include <memory>
#include <string>

#include <btBulletDynamicsCommon.h>

namespace engine {
class Engine;
class GameObject;
class RenderModule;
}  // namespace engine

namespace benchsupport {

class SceneHarness {
public:
    static constexpr double kStep = 0.02;  // one frame is one fixed step

    // With `render`, a hidden 1280x720 window (offscreen without a display) and the renderer
    // with the UI overlay draw every frame, as in the game's window.
    explicit SceneHarness(const std::string& scene, bool render = false);
    ~SceneHarness();

    engine::Engine& engine() { return *engine_; }
    // The Bullet world the scene's physics steps.
    btDiscreteDynamicsWorld& world();
    // Bikes in the scene, ridden or not (AI riders included).
    int bikes() const;
    // Feeds this frame's riding keys and runs one frame.
    void RideStep();
    bool riding() const;
    // Null unless rendering (or when no OpenGL 3.3 context could be had).
    engine::RenderModule* renderer() const { return renderer_; }

private:
    engine::GameObject* RiddenBike() const;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::RenderModule* renderer_ = nullptr;
    int overlay_ = 0;
};

}  // namespace benchsupport
