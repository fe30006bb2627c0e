#pragma once
// The centre line of a closed course: laid out as a walk of straights and arcs, smoothed into a
// closed spline, and cut into evenly spaced frames that the track meshes are built along.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Spline.h"

namespace scenes {

// One piece of the walk: a straight when `degrees` is 0, else an arc of `radius`.
struct CourseSegment {
    float length = 0.0f;   // Straight length (m); unused by arcs
    float radius = 0.0f;   // Arc radius (m)
    float degrees = 0.0f;  // Arc turn: + to the right (from +z towards +x), - to the left

    static constexpr CourseSegment Straight(float length) { return {length, 0.0f, 0.0f}; }
    static constexpr CourseSegment Arc(float radius, float degrees) { return {0.0f, radius, degrees}; }
};

// A point of the centre line with its horizontal frame.
struct CourseFrame {
    glm::vec3 position{0.0f};  // On the centre line (m)
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // Unit direction of travel, horizontal
    glm::vec3 right{1.0f, 0.0f, 0.0f};    // Unit, to the right of travel, horizontal
    float distance = 0.0f;     // Along the line from its start (m)
    float curvature = 0.0f;    // 1 / turn radius (1/m), + turning right

    glm::vec3 Side(float lateral, float height = 0.0f) const {
        return position + right * lateral + glm::vec3(0.0f, height, 0.0f);
    }
};

// Points every `spacing` metres (or a little less, so each piece ends on a point) along the walk
// from `start`, heading `headingDegrees`; the first point is the start, the last the walk's end.
std::vector<glm::vec3> WalkCourse(glm::vec3 start, float headingDegrees, std::span<const CourseSegment> segments,
                                  float spacing);

// A closed spline through the walk's points. The walk should end where it began; its last point
// is dropped when it lies within `spacing` of the first.
engine::Spline ClosedCourseSpline(const std::vector<glm::vec3>& walk, float spacing);

// Frames at even arc-length steps of about `step` metres around a closed spline.
std::vector<CourseFrame> SampleClosedSpline(const engine::Spline& spline, float step);

// The frame nearest to `distance` along the line (wrapping around the loop).
const CourseFrame& FrameAt(const std::vector<CourseFrame>& frames, float distance);

}  // namespace scenes
