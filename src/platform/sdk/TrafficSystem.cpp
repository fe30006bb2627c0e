/*
 * Keeps a set number of cars driving on lanes around a centre, which is the player or else this
 * object. Each Update tops up the cars, then either moves a car along its lane or, when it has
 * strayed too far or run off an open lane, has Place find it a new spot. Lane, distance and speed
 * in TrafficCar are the real state; Pose derives the transform from them, so it must follow each
 * change. Lanes have to be added before cars appear.
 */
#include "platform/sdk/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/TrafficCar.h"

namespace engine {

namespace {
// Also serves as the starting score in Place, so that the first try beats it.
constexpr float kNoCarAhead = std::numeric_limits<float>::max();
constexpr int kPlacementTries = 30;
}  // namespace

void TrafficSystem::AddLane(std::vector<glm::vec3> points, bool loop) { lanes_.emplace_back(std::move(points), loop); }

std::vector<TrafficCar*> TrafficSystem::cars() const {
    std::vector<TrafficCar*> out;
    for (const auto& c : cars_) {
        if (c) out.push_back(c.get());
    }
    return out;
}

glm::vec3 TrafficSystem::Centre() const { return player ? player->position() : transform().position(); }

// Seeded once, before cars are spawned, so that speeds and places are drawn from a repeatable
// sequence.
void TrafficSystem::Awake() { random_.InitState(settings.seed); }

void TrafficSystem::OnEnable() {
    for (TrafficCar* car : cars()) {
        if (car->gameObject().IsDestroying()) continue;
        // Switched on one at a time: Place ignores inactive cars, so each car keeps clear only of
        // those already placed in this pass.
        car->gameObject().SetActive(true);
        Place(*car);  // the centre may have moved far while traffic was off
        Pose(*car);
    }
}

void TrafficSystem::OnDisable() {
    for (TrafficCar* car : cars()) {
        if (!car->gameObject().IsDestroying()) car->gameObject().SetActive(false);
    }
}

void TrafficSystem::SpawnMissing() {
    // Destroyed cars leave the list first and are then replaced by the loop below. Lowering
    // carCount removes no cars.
    std::erase_if(cars_, [](const Ref<TrafficCar>& c) { return !c; });
    if (lanes_.empty()) return;
    while (static_cast<int>(cars_.size()) < settings.carCount) {
        GameObject* object = GameObject::Create(fmt::format("Traffic Car {}", cars_.size() + 1), &transform());
        auto* car = object->AddComponent<TrafficCar>();
        // Must be set before Place, which copies it into the current speed.
        car->cruiseSpeed = random_.Range(settings.minSpeed, settings.maxSpeed);
        cars_.emplace_back(car);
        Place(*car);
        Pose(*car);
        if (decorateCar) decorateCar(*object);
        else AddBoxBody(*object, static_cast<int>(cars_.size()));
    }
}

// Builds body and cabin from boxes whose heights add up to the car height: 1.5 m gives a 0.825 m
// body and a 0.525 m cabin above 0.15 m of clearance. The paint repeats every six cars.
void TrafficSystem::AddBoxBody(GameObject& car, int index) const {
    static constexpr Color paints[] = {Color(0.75f, 0.1f, 0.1f), Color(0.15f, 0.3f, 0.7f), Color(0.9f, 0.9f, 0.88f),
                                       Color(0.95f, 0.75f, 0.1f), Color(0.35f, 0.37f, 0.4f), Color(0.1f, 0.5f, 0.25f)};
    const glm::vec3 size = settings.carSize;
    const float clearance = 0.15f;  // the body sits this high over the road (m)
    auto part = [&](const char* name, glm::vec3 scale, glm::vec3 at, Color colour) {
        GameObject* o = GameObject::Create(name, &car.transform());
        o->transform().SetLocalPosition(at);
        o->transform().SetLocalScale(scale);
        o->AddComponent<MeshRenderer>(PrimitiveType::Box, Material::Solid(colour));
    };
    const float bodyHeight = 0.55f * size.y;
    const float cabinHeight = size.y - bodyHeight - clearance;
    part("Body", {size.x, bodyHeight, size.z}, {0.0f, clearance + 0.5f * bodyHeight, 0.0f},
         paints[static_cast<std::size_t>(index) % std::size(paints)]);
    part("Cabin", {0.85f * size.x, cabinHeight, 0.5f * size.z},
         {0.0f, clearance + bodyHeight + 0.5f * cabinHeight, -0.1f * size.z}, Color(0.12f, 0.14f, 0.18f));
}

// Tries random spots near the centre and keeps the one with the lowest score, stopping early at 0,
// which means inside the ring and not crowded. After the last try the best spot found is used even
// if it is not ideal.
void TrafficSystem::Place(TrafficCar& car) {
    if (lanes_.empty()) return;
    const glm::vec3 centre = Centre();
    const float clearance = settings.followGap + settings.carSize.z;
    float bestScore = kNoCarAhead;
    int bestLane = 0;
    float bestDistance = 0.0f;
    // Lanes that pass within range, and along them the stretch around the centre.
    std::vector<int> near;
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        const TrafficLane& l = lanes_[i];
        // Measures each lane at its nearest point, so lanes wholly out of range take no tries. If
        // none is in range, all of them are candidates.
        if (glm::distance(l.PointAt(l.NearestDistance(centre)), centre) <= settings.keepRadius) near.push_back(static_cast<int>(i));
    }
    if (near.empty()) {
        for (std::size_t i = 0; i < lanes_.size(); ++i) near.push_back(static_cast<int>(i));
    }
    for (int i = 0; i < kPlacementTries && bestScore > 0.0f; ++i) {
        int lane = near[static_cast<std::size_t>(random_.Range(0, static_cast<int>(near.size())))];
        const TrafficLane& l = lanes_[static_cast<std::size_t>(lane)];
        // May fall before the start or past the end: a loop wraps it on lookup, an open lane is
        // clamped on the next line.
        float d = l.NearestDistance(centre) + random_.Range(-settings.keepRadius, settings.keepRadius);
        if (!l.loop()) d = std::clamp(d, 0.0f, l.length());
        // With a minimum of 40 m and a radius of 120 m, a spot at 25 m scores 15, one at 130 m
        // scores 10 and one at 80 m scores 0.
        float r = glm::distance(l.PointAt(d), centre);
        // How far outside the ring of allowed distances, plus a large cost for crowding a car.
        float score = std::max({0.0f, settings.minSpawnDistance - r, r - settings.keepRadius});
        for (const auto& ref : cars_) {
            const TrafficCar* other = ref.get();
            if (!other || other == &car || other->lane != lane || !other->gameObject().activeSelf()) continue;
            // Both directions are needed on a loop: on 100 m, from 98 to 2 is 4 m but from 2 to 98
            // is 96 m.
            if (std::abs(l.Gap(d, other->distance)) < clearance || std::abs(l.Gap(other->distance, d)) < clearance) {
                score += 1000.0f;
            }
        }
        if (score < bestScore) {
            bestScore = score;
            bestLane = lane;
            bestDistance = d;
        }
    }
    car.lane = bestLane;
    car.distance = bestDistance;
    car.speed = car.cruiseSpeed;
}

void TrafficSystem::Pose(TrafficCar& car) const {
    const TrafficLane::Placement at = lanes_[static_cast<std::size_t>(car.lane)].PlacementAt(car.distance);
    car.transform().SetPositionAndRotation(at.point, at.rotation);
}

float TrafficSystem::GapAhead(const TrafficCar& car, const std::vector<TrafficCar*>& cars) const {
    const TrafficLane& lane = lanes_[static_cast<std::size_t>(car.lane)];
    float best = kNoCarAhead;
    for (const TrafficCar* other : cars) {
        if (other == &car || other->lane != car.lane) continue;
        float gap = lane.Gap(car.distance, other->distance);
        // On an open lane the cars behind have negative gaps and drop out. With nobody ahead the
        // result stays at the huge sentinel, which leaves speed and step unlimited.
        if (gap > 0.0f) best = std::min(best, gap);
    }
    return best;
}

// Cars move one after another, so a later car already sees the new distances of those before it.
void TrafficSystem::Update() {
    SpawnMissing();
    const float dt = Time::deltaTime();
    const glm::vec3 centre = Centre();
    // Nothing below adds or drops a car, so the cars are looked up once for every gap.
    moving_.clear();
    for (const auto& ref : cars_) {
        if (TrafficCar* car = ref.get()) moving_.push_back(car);
    }
    for (TrafficCar* car : moving_) {
        // The lane field is public, so an index out of range is reset before it is used.
        if (car->lane < 0 || car->lane >= static_cast<int>(lanes_.size())) car->lane = 0;
        const TrafficLane& lane = lanes_[static_cast<std::size_t>(car->lane)];
        // Uses the position from the last Pose, measured before this frame's movement.
        if (glm::distance(car->transform().position(), centre) > settings.keepRadius) {
            Place(*car);
            Pose(*car);
            continue;
        }
        // Slow down in the last followGap before the car ahead; never close in on it.
        float room = GapAhead(*car, moving_) - settings.carSize.z;
        // `room` is the gap less one car length. With a followGap of 8 m, a cruise speed of 10 and
        // 4 m of room, the wanted speed is 5; at no room it is 0. The lower bound of 0.01 avoids
        // dividing by zero.
        float wanted = car->cruiseSpeed * std::clamp(room / std::max(settings.followGap, 0.01f), 0.0f, 1.0f);
        float rate = wanted > car->speed ? settings.acceleration : settings.braking;
        // Speed changes by at most rate times dt per frame, with separate rates for speeding up
        // and braking.
        car->speed += std::clamp(wanted - car->speed, -rate * dt, rate * dt);
        // Braking may be too slow to stop in time, so the step itself ends 0.5 m short of the car
        // ahead and never goes backwards.
        float step = std::clamp(car->speed * dt, 0.0f, std::max(0.0f, room - 0.5f));
        car->distance += step;
        if (!lane.loop() && car->distance >= lane.length()) Place(*car);
        Pose(*car);
    }
}

}  // namespace engine
