#pragma once
namespace engine {
class Scene;
}

namespace scenes {

// A flat test ground with a few moving objects.
void BuildTestRide(engine::Scene& scene);

}  // namespace scenes
