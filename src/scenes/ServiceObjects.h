#pragma once
// The process-lifetime service objects of the first scene: the ad controller's object with the
// analytics manager (its fetch wired to the end of the back-end start-up), the review component
// and the play-time milestones; the attribution component; and the launch's notification-
// permission decision. Each process object is built only while none is alive.
namespace engine {
class Scene;
}

namespace scenes {

void BuildServiceObjects(engine::Scene& scene);

// What the menu and the game scenes hold: the connectivity watch and the rate-us prompt (not
// while the first-run tutorial runs).
void BuildSceneServices();

}  // namespace scenes
