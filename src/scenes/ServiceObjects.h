#pragma once
// The process-lifetime service objects of the first scene: the ad controller's object with the
// analytics manager (its fetch wired to the end of the back-end start-up) and the attribution
// component. Each is built only while none is alive.
namespace engine {
class Scene;
}

namespace scenes {

void BuildServiceObjects(engine::Scene& scene);

}  // namespace scenes
