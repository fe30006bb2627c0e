#pragma once
// A stand-in for city traffic: a few box cars that drive along given lanes, kept near a centre
// object (the rider or the bike). Cars that fall behind are moved to a lane point ahead in
// range; cars queue behind one another. Disabling the component parks and hides every car.
// Each new car gets simple box bodies to be seen by, or, when `decorateCar` is set, whatever
// that adds instead (the scene's own meshes, colliders).
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/RandomStream.h"
#include "platform/sdk/TrafficLane.h"

namespace engine {

class TrafficCar;

struct TrafficSettings {
    int carCount = 6;                  // cars kept around the centre
    float minSpeed = 7.0f;             // slowest cruising speed (m/s)
    float maxSpeed = 12.0f;            // fastest cruising speed (m/s)
    float acceleration = 3.0f;         // speeding up (m/s^2)
    float braking = 8.0f;              // slowing for the car ahead (m/s^2)
    float keepRadius = 150.0f;         // cars farther than this from the centre are moved (m)
    float minSpawnDistance = 40.0f;    // cars are not placed nearer the centre than this (m)
    float followGap = 10.0f;           // nose-to-tail gap a car keeps at cruising speed (m)
    glm::vec3 carSize{1.8f, 1.4f, 4.2f};  // box of a car (m)
    std::uint32_t seed = 1;            // placement and speed choices
};

class TrafficSystem : public Component {
public:
    TrafficSettings settings;
    Ref<Transform> player;  // the centre traffic is kept around; this object when unset
    std::function<void(GameObject& car)> decorateCar;

    void AddLane(std::vector<glm::vec3> points, bool loop = false);
    const std::vector<TrafficLane>& lanes() const { return lanes_; }
    std::vector<TrafficCar*> cars() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    glm::vec3 Centre() const;
    void SpawnMissing();
    // Puts a car on a lane point in range of the centre, clear of other cars.
    void Place(TrafficCar& car);
    void Pose(TrafficCar& car) const;
    void AddBoxBody(GameObject& car, int index) const;
    // To the nearest of `cars` ahead on the same lane.
    float GapAhead(const TrafficCar& car, const std::vector<TrafficCar*>& cars) const;

    std::vector<TrafficLane> lanes_;
    std::vector<Ref<TrafficCar>> cars_;
    std::vector<TrafficCar*> moving_;  // this frame's live cars (kept for its room)
    RandomStream random_;
};

}  // namespace engine
