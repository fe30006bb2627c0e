#pragma once
// A road lane as a polyline that traffic drives along, measured by distance from its start.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class TrafficLane {
public:
    // At least two points; a loop joins the last point back to the first.
    TrafficLane(std::vector<glm::vec3> points, bool loop);

    float length() const { return length_; }  // m
    bool loop() const { return loop_; }
    const std::vector<glm::vec3>& points() const { return points_; }

    // The point `distance` m along the lane (wrapped on a loop, clamped otherwise).
    glm::vec3 PointAt(float distance) const;
    // The lane's direction of travel there (unit).
    glm::vec3 DirectionAt(float distance) const;
    // PointAt and the rotation looking along DirectionAt (up +Y), found with one segment lookup.
    struct Placement {
        glm::vec3 point;
        glm::quat rotation;
    };
    Placement PlacementAt(float distance) const;
    // Distance along the lane of its point nearest to p.
    float NearestDistance(glm::vec3 p) const;
    // Forward gap from `from` to `to` along the lane (wrapping on a loop; negative behind).
    float Gap(float from, float to) const;

private:
    int Segment(float& distance) const;  // segment index; distance made local to it
    float Wrap(float d) const;           // into [0, length) round a loop, as fmod would
    glm::vec3 PointOn(int segment, float local) const;

    std::vector<glm::vec3> points_;
    std::vector<float> starts_;  // distance at the start of each segment
    // Per segment, fixed with the points: cars ask for them every frame.
    std::vector<float> lengths_;
    std::vector<glm::vec3> directions_;
    std::vector<glm::quat> headings_;  // LookRotation of each direction
    float length_ = 0.0f;
    bool loop_;
};

}  // namespace engine
