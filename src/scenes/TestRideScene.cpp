#include "scenes/TestRideScene.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace scenes {

namespace {

// Falls under gravity and bounces back with some loss, until a real physics body replaces it.
class Bouncer : public engine::Component {
public:
    float restitution = 0.8f;  // share of speed kept at each bounce
    float velocity = 0.0f;     // vertical speed (m/s)

    void FixedUpdate() override {
        float dt = engine::Time::deltaTime();
        glm::vec3 p = transform().position();
        velocity -= 9.81f * dt;
        p.y += velocity * dt;
        if (p.y < 0.5f) {
            p.y = 0.5f;
            velocity = -velocity * restitution;
        }
        transform().SetPosition(p);
    }
};

}  // namespace

void BuildTestRide(engine::Scene& scene) {
    engine::GameObject* ground = scene.CreateGameObject("Ground");
    ground->tag = "Ground";
    ground->transform().SetLocalScale({200.0f, 1.0f, 200.0f});
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* box = scene.CreateGameObject("FallingBox");
        box->transform().SetPosition({static_cast<float>(i) * 2.0f - 2.0f, 3.0f + static_cast<float>(i), 5.0f});
        box->AddComponent<Bouncer>();
    }
}

}  // namespace scenes
