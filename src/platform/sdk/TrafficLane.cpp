/*
 * Precomputes start, length, direction and heading for each segment of a polyline, so that lookups
 * by distance need one binary search. Segment turns a distance along the lane into a segment index
 * and a local offset, from which the other lookups build points and rotations. NearestDistance
 * goes the opposite way, from a point to a distance.
 */
#include "platform/sdk/TrafficLane.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Rotation.h"

namespace engine {

TrafficLane::TrafficLane(std::vector<glm::vec3> points, bool loop) : points_(std::move(points)), loop_(loop) {
    // Padding to two points guarantees at least one segment. A loop of 4 points stores 5, with the
    // first repeated, and has 4 segments.
    if (points_.size() == 1) points_.push_back(points_.front());
    if (points_.empty()) points_ = {glm::vec3(0.0f), glm::vec3(0.0f)};
    if (loop_) points_.push_back(points_.front());
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        starts_.push_back(length_);
        const glm::vec3 d = points_[i + 1] - points_[i];
        const float len = glm::length(d);
        lengths_.push_back(len);
        length_ += len;
        // Repeated points give a zero-length segment; a fixed +Z direction avoids dividing by
        // zero.
        directions_.push_back(len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f));
        headings_.push_back(LookRotation(directions_.back()));
    }
}

int TrafficLane::Segment(float& distance) const {
    if (loop_ && length_ > 0.0f) {
        distance = Wrap(distance);
    } else {
        distance = std::clamp(distance, 0.0f, length_);
    }
    // Finds the last segment starting at or before the distance: with starts 0, 10 and 25, a
    // distance of 12 gives segment 1 and local 2.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), distance);
    int i = std::max(0, static_cast<int>(it - starts_.begin()) - 1);
    distance -= starts_[static_cast<std::size_t>(i)];
    return i;
}

glm::vec3 TrafficLane::PointOn(int segment, float local) const {
    glm::vec3 a = points_[static_cast<std::size_t>(segment)], b = points_[static_cast<std::size_t>(segment) + 1];
    float len = lengths_[static_cast<std::size_t>(segment)];
    return len > 0.0f ? a + (b - a) * (local / len) : a;
}

glm::vec3 TrafficLane::PointAt(float distance) const {
    int i = Segment(distance);
    return PointOn(i, distance);
}

glm::vec3 TrafficLane::DirectionAt(float distance) const { return directions_[static_cast<std::size_t>(Segment(distance))]; }

TrafficLane::Placement TrafficLane::PlacementAt(float distance) const {
    int i = Segment(distance);
    return {PointOn(i, distance), headings_[static_cast<std::size_t>(i)]};
}

float TrafficLane::NearestDistance(glm::vec3 p) const {
    float best = 0.0f, bestSq = 1e30f;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        glm::vec3 a = points_[i], ab = points_[i + 1] - a;
        float lenSq = glm::dot(ab, ab);
        // Projects p onto the segment and clamps to its ends; on a tie the earlier segment wins.
        float t = lenSq > 0.0f ? std::clamp(glm::dot(p - a, ab) / lenSq, 0.0f, 1.0f) : 0.0f;
        glm::vec3 q = a + ab * t;
        float dSq = glm::dot(p - q, p - q);
        if (dSq < bestSq) {
            bestSq = dSq;
            best = starts_[i] + t * std::sqrt(lenSq);
        }
    }
    return best;
}

// On a 100 m loop, 250 becomes 50 and -30 becomes 70. The length must be above zero, which the
// callers check.
float TrafficLane::Wrap(float d) const {
    // fmod gives d itself when |d| < length (it is exact): the division is needed only beyond.
    if (!(d > -length_ && d < length_)) d = std::fmod(d, length_);
    if (d < 0.0f) d += length_;
    return d;
}

float TrafficLane::Gap(float from, float to) const {
    // From 90 to 10 the difference is -80: a 100 m loop turns it into 20 ahead, an open lane keeps
    // it as behind.
    float gap = to - from;
    if (loop_ && length_ > 0.0f) gap = Wrap(gap);
    return gap;
}

}  // namespace engine
