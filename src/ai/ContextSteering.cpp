#include "ai/ContextSteering.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "ai/AiMath.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Physics.h"

namespace OrvaneVehicleAi {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kInertiaSpeed = 0.1f;  // Below this speed the velocity adds no interest (m/s)
constexpr float kBoundsMargin = 0.05f;  // Slack on the swept box against rounding (m)

bool IsZero(glm::vec3 v) { return glm::dot(v, v) < 1e-5f * 1e-5f; }

// The direction of the highest score, the first among equals (0 when none beats the lowest).
template <typename Score>
std::size_t FirstBest(std::size_t n, Score score) {
    std::size_t best = 0;
    float bestScore = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < n; ++i) {
        const float s = score(i);
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    return best;
}

}  // namespace

void ContextSteering::CastBox::Cover(glm::vec3 direction, float length, float radius) {
    CoverUnit(AiMath::Unit(direction), length, radius);
}

void ContextSteering::CastBox::CoverUnit(glm::vec3 unit, float length, float radius) {
    if (!(length > 0.0f)) return;  // no cast is made
    // A direction too short to be a unit one is taken as any.
    const glm::vec3 end = from + unit * length;
    const glm::vec3 grow(IsZero(unit) ? length + radius : radius);
    lo = glm::min(lo, glm::min(from, end) - grow);
    hi = glm::max(hi, glm::max(from, end) + grow);
    any = true;
}

bool ContextSteering::Cast(glm::vec3 from, float radius, glm::vec3 dir, float length, int layers, engine::RaycastHit& hit) const {
    if (!(length > 0.0f) || layers == 0) return false;
    if (area_) return area_->SphereCast(from, radius, dir, hit, length, layers);
    return engine::Physics::SphereCast(from, radius, dir, hit, length, layers, engine::QueryTriggerInteraction::UseGlobal,
                                       vehicleTransform.get());
}

engine::CastBounds ContextSteering::Bounds(glm::vec3 from, float radius, glm::vec3 dir, float length, int layers) const {
    engine::CastBounds none;
    none.known = true;
    none.mayHit = false;
    if (!(length > 0.0f) || layers == 0) return none;
    if (area_) return area_->SphereCastBounds(from, radius, dir, length, layers);
    return engine::CastBounds{};
}

float ContextSteering::CastDanger(glm::vec3 from, float radius, glm::vec3 dir, float length, int layers, float weight,
                                  glm::vec3& hitPoint) const {
    engine::RaycastHit hit;
    if (!Cast(from, radius, dir, length, layers, hit)) return 0.0f;
    hitPoint = hit.point;
    return weight * (1.0f - hit.distance / length);
}

void ContextSteering::SortByInterest() {
    // Insertion sort of a few dozen: the most interest first, the lower index first among equals.
    byInterest_.resize(interest.size());
    // Held in locals: a byte store may alias any memory, vector internals included.
    const float* const weights = interest.data();
    std::uint8_t* const order = byInterest_.data();
    const std::size_t n = byInterest_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float w = weights[i];
        std::size_t k = i;
        for (; k > 0 && weights[order[k - 1]] < w; --k) order[k] = order[k - 1];
        order[k] = static_cast<std::uint8_t>(i);
    }
}

std::size_t ContextSteering::CastOtherVehiclesThatDecide(glm::vec3 p, glm::vec3 fwd) {
    // Without obstacle danger no other-vehicle hit point is ever looked at, and this map decides
    // only whether a vehicle is seen and which direction scores best. A score is the interest less
    // a danger of 0 or more. The bounds of a direction's cast (a centimetre either side of its
    // hit) hold its danger within a range, often narrow enough to settle both without the cast: a
    // direction whose highest possible score is below another's lowest is not the best, and a
    // vehicle surely hit is seen. Only the casts whose exact danger could still change the answer
    // are made, the rest of the map left 0.
    const std::size_t n = directionVectors.size();
    std::fill(danger_otherVehicle.begin(), danger_otherVehicle.end(), 0.0f);
    known_.assign(n, KnownDanger{});
    auto danger = [&](float distance, float length) { return otherVehiclesWeight * (1.0f - distance / length); };
    auto cast = [&](std::size_t i) {
        const glm::vec3 di = directionVectors[i];
        const float d = CastDanger(p, CastRadius(di, fwd), di, new_raylengths[i], otherVehicleLayers, otherVehiclesWeight,
                                   otherVehiclePositions[i]);
        danger_otherVehicle[i] = d;
        known_[i] = {d, d, true, true};
    };
    auto look = [&](std::size_t i) -> const KnownDanger& {
        KnownDanger& k = known_[i];
        if (k.looked) return k;
        const glm::vec3 di = directionVectors[i];
        const float length = new_raylengths[i];
        const engine::CastBounds b = Bounds(p, CastRadius(di, fwd), di, length, otherVehicleLayers);
        if (!b.known) {
            cast(i);
        } else if (!b.mayHit) {
            k = {0.0f, 0.0f, true, true};
        } else {
            // Between the dangers of the nearest and the farthest hit, or of none when not sure of one.
            const float nearest = danger(b.nearest, length);
            const float farthest = b.mustHit ? danger(b.farthest, length) : 0.0f;
            k = {std::min(nearest, farthest), std::max(nearest, farthest), true, false};
        }
        return k;
    };

    // The best score is at least `floor`; a direction whose score cannot reach it is not the best.
    SortByInterest();
    float floor = std::numeric_limits<float>::lowest();
    for (const std::size_t i : byInterest_) {
        if (interest[i] < floor) break;  // the rest have no more interest
        floor = std::max(floor, interest[i] - look(i).most);
    }
    auto contends = [&](std::size_t i) { return known_[i].looked && interest[i] - known_[i].least >= floor; };
    // While more than one direction contends, the cast of the one of most interest not yet exact
    // is made, which settles it and may raise the floor.
    for (;;) {
        std::size_t contenders = 0;
        std::size_t open = n;
        for (const std::size_t i : byInterest_) {
            if (!contends(i)) continue;
            ++contenders;
            if (!known_[i].exact && open == n) open = i;
        }
        if (contenders < 2 || open == n) break;
        cast(open);
        floor = std::max(floor, interest[open] - danger_otherVehicle[open]);
    }
    // The first maximum wins: among exact contenders, that of their scores; a lone contender wins.
    std::size_t best = 0;
    float bestScore = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < n; ++i) {
        if (!contends(i)) continue;
        if (!known_[i].exact) {
            best = i;
            break;
        }
        const float score = interest[i] - danger_otherVehicle[i];
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }

    // Seen when some direction's danger is surely above 0. Vehicles move little between
    // evaluations: the direction that saw one most is tried first.
    auto seenBy = [&](std::size_t i) {
        const KnownDanger& k = look(i);
        if (k.least > 0.0f) return true;
        if (k.exact || !(k.most > 0.0f)) return false;
        cast(i);
        return danger_otherVehicle[i] > 0.0f;
    };
    bool seen = std::any_of(known_.begin(), known_.end(), [](const KnownDanger& k) { return k.least > 0.0f; });
    if (!seen && seenHint_ < n) seen = seenBy(seenHint_);
    for (const std::size_t i : byInterest_) {
        if (seen) break;
        seen = seenBy(i);
    }
    vehicleInPath = seen;
    if (seen) {
        seenHint_ = static_cast<std::size_t>(
            std::max_element(known_.begin(), known_.end(),
                             [](const KnownDanger& a, const KnownDanger& b) { return a.least < b.least; }) -
            known_.begin());
    }
    return best;
}

void ContextSteering::InitializeDirections() {
    if (!vehicleTransform) return;
    directions = std::clamp(directions, kMinDirections, kMaxDirections);
    const auto n = static_cast<std::size_t>(directions);
    for (auto* list : {&interest, &danger_obstacle, &danger_otherVehicle, &scores, &new_raylengths}) list->assign(n, 0.0f);
    for (auto* list : {&directionVectors, &obstaclePositions, &otherVehiclePositions}) list->assign(n, glm::vec3(0.0f));
    byInterest_.reserve(n);
    known_.reserve(n);
    const glm::vec3 forward = vehicleTransform->forward();
    for (std::size_t i = 0; i < n; ++i) {
        // Clockwise seen from above: a quarter of the fan points to the vehicle's right.
        const float degrees = static_cast<float>(i) * 360.0f / static_cast<float>(n);
        directionVectors[i] = engine::AngleAxis(degrees, kUp) * forward;
    }
}

void ContextSteering::GetBestDirection(glm::vec3 goalDirection, glm::vec3 velocity, glm::vec3 moveDirection) {
    if (!vehicleTransform || directionVectors.empty()) return;
    const glm::vec3 p = vehicleTransform->position();
    const glm::vec3 fwd = vehicleTransform->forward();
    const float speed = glm::length(velocity);
    const glm::vec3 tu = AiMath::Unit(goalDirection);
    const glm::vec3 uu = AiMath::Unit(velocity);
    std::fill(interest.begin(), interest.end(), 0.0f);
    std::fill(danger_obstacle.begin(), danger_obstacle.end(), 0.0f);

    const std::size_t n = directionVectors.size();
    const float moveLength = rayLength + speed * lookAheadFactor;
    // Every cast lies in the box they sweep through: one look at what lies there serves them all.
    CastBox sweep(p);
    if (obstacleLayers != 0) {
        sweep.Cover(moveDirection, rayLength, vehicleRadius * 0.25f);
        sweep.Cover(moveDirection, moveLength, vehicleRadius * 0.5f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 di = directionVectors[i];
        interest[i] = glm::dot(di, tu) * targetWeight;
        if (speed > kInertiaSpeed) interest[i] += inertiaWeight * glm::dot(di, uu);
        const glm::vec3 unit = AiMath::Unit(di);
        new_raylengths[i] = rayLength * raylengthCurve.Evaluate(glm::dot(uu, unit));
        sweep.CoverUnit(unit, new_raylengths[i], CastRadius(di, fwd));
    }
    const int layers = obstacleLayers | otherVehicleLayers;
    if (layers != 0 && sweep.any) {
        const glm::vec3 slack(kBoundsMargin);
        engine::Physics::SphereCastsWithin(engine::Bounds::FromMinMax(sweep.lo - slack, sweep.hi + slack), layers,
                                           engine::QueryTriggerInteraction::UseGlobal, vehicleTransform.get(),
                                           [&](const engine::AreaCasts& area) {
                                               area_ = &area;
                                               CastAndScore(p, fwd, moveDirection, moveLength);
                                           });
        area_ = nullptr;
    } else {
        CastAndScore(p, fwd, moveDirection, moveLength);
    }
}

void ContextSteering::CastAndScore(glm::vec3 p, glm::vec3 fwd, glm::vec3 moveDirection, float moveLength) {
    const std::size_t n = directionVectors.size();
    std::size_t vehicleIndex = 0;
    if (obstacleLayers != 0) {
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 di = directionVectors[i];
            const float radius = CastRadius(di, fwd);
            const float length = new_raylengths[i];
            danger_obstacle[i] = CastDanger(p, radius, di, length, obstacleLayers, obstacleWeight, obstaclePositions[i]);
            danger_otherVehicle[i] =
                CastDanger(p, radius, di, length, otherVehicleLayers, otherVehiclesWeight, otherVehiclePositions[i]);
        }
        vehicleInPath = std::any_of(danger_otherVehicle.begin(), danger_otherVehicle.end(), [](float d) { return d > 0.0f; });
        vehicleIndex = FirstBest(n, [&](std::size_t i) { return interest[i] - danger_otherVehicle[i]; });
    } else {
        vehicleIndex = CastOtherVehiclesThatDecide(p, fwd);
    }
    obstacleInPath = std::any_of(danger_obstacle.begin(), danger_obstacle.end(), [](float d) { return d > 0.0f; });

    for (std::size_t i = 0; i < n; ++i) scores[i] = interest[i] - danger_obstacle[i];
    const std::size_t obstacleIndex = FirstBest(n, [&](std::size_t i) { return scores[i]; });
    bestDirection_obstacle = directionVectors[obstacleIndex];
    bestDirection_otherVehicle = directionVectors[vehicleIndex];

    engine::RaycastHit hit;
    obstacleInCriticalPath_veryClose = Cast(p, vehicleRadius * 0.25f, moveDirection, rayLength, obstacleLayers, hit) &&
                                       hit.distance < obstacleCloseDistance;
    obstacleInMoveDirection = Cast(p, vehicleRadius * 0.5f, moveDirection, moveLength, obstacleLayers, hit);
}

int ContextSteering::closeObstacleDirection() {
    if (directions < 1 || !vehicleTransform) return 1;
    const glm::vec3 p = vehicleTransform->position();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    glm::vec3 kept(0.0f);
    const std::size_t n = std::min({danger_obstacle.size(), obstaclePositions.size(), otherVehiclePositions.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (!(danger_obstacle[i] > 0.0f)) continue;
        for (glm::vec3 point : {obstaclePositions[i], otherVehiclePositions[i]}) {
            if (IsZero(point)) continue;
            const float d = glm::distance(point, p);
            if (d < best) {
                best = d;
                kept = point;
                found = true;
                closestObstaclePosition = point;
            }
        }
    }
    if (!found) return 1;
    return glm::dot(AiMath::Unit(kept - p), vehicleTransform->forward()) >= 0.0f ? 1 : -1;
}

}  // namespace OrvaneVehicleAi
