/*
 * Turns a list of straights and arcs into evenly spaced frames round a loop. WalkCourse traces the
 * segments into points, ClosedCourseSpline smooths those into a closed curve, and
 * SampleClosedSpline cuts the curve into frames with direction and curvature. FrameAt then looks a
 * frame up by distance and relies on the even spacing that sampling produces.
 */
#include "scenes/world/CourseLine.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace scenes {

namespace {
using engine::Mathf::Deg2Rad;

// Heading 0 is +z and 90 is +x.
glm::vec3 Heading(float degrees) { return {std::sin(degrees * Deg2Rad), 0.0f, std::cos(degrees * Deg2Rad)}; }
glm::vec3 RightOf(glm::vec3 forward) { return {forward.z, 0.0f, -forward.x}; }
}  // namespace

std::vector<glm::vec3> WalkCourse(glm::vec3 start, float headingDegrees, std::span<const CourseSegment> segments,
                                  float spacing) {
    std::vector<glm::vec3> points{start};
    glm::vec3 at = start;
    float heading = headingDegrees;
    // The floor keeps a zero or negative spacing from breaking the divisions below.
    spacing = std::max(spacing, 0.1f);
    for (const CourseSegment& s : segments) {
        if (s.degrees == 0.0f) {
            // Rounding up shortens the pieces so that the last one ends exactly on the segment's
            // end: 10 m at a spacing of 4 gives 3 pieces of 3.33 m.
            const int pieces = std::max(1, static_cast<int>(std::ceil(s.length / spacing)));
            const glm::vec3 step = Heading(heading) * (s.length / static_cast<float>(pieces));
            for (int i = 0; i < pieces; ++i) points.push_back(at += step);
            continue;
        }
        // Turn about a centre beside the walker: to the right for + degrees, left for -.
        const float side = s.degrees > 0.0f ? 1.0f : -1.0f;
        const glm::vec3 centre = at + RightOf(Heading(heading)) * (s.radius * side);
        const glm::vec3 arm = at - centre;
        const float arc = std::abs(s.degrees) * Deg2Rad * s.radius;
        const int pieces = std::max(1, static_cast<int>(std::ceil(arc / spacing)));
        for (int i = 1; i <= pieces; ++i) {
            const float turned = s.degrees * static_cast<float>(i) / static_cast<float>(pieces) * Deg2Rad;
            // Turning right about y by `turned` (from +z towards +x).
            const float c = std::cos(turned), sn = std::sin(turned);
            // From the origin at heading 0, a +90 degree arc of radius 10 has its centre at (10,
            // 0, 0) and arm (-10, 0, 0); the full turn makes the arm (0, 0, 10), so the arc ends
            // at (10, 0, 10).
            const glm::vec3 rotated{arm.x * c + arm.z * sn, 0.0f, -arm.x * sn + arm.z * c};
            points.push_back(centre + rotated);
        }
        // The next segment starts from this end point with the turned heading, so straights and
        // arcs join without a kink.
        at = points.back();
        heading += s.degrees;
    }
    return points;
}

engine::Spline ClosedCourseSpline(const std::vector<glm::vec3>& walk, float spacing) {
    std::vector<glm::vec3> knots = walk;
    // The spline closes itself, so an end point on top of the start would be a doubled knot.
    if (knots.size() > 2 && glm::distance(knots.front(), knots.back()) < spacing) knots.pop_back();
    return engine::Spline(knots, true, engine::TangentMode::AutoSmooth);
}

std::vector<CourseFrame> SampleClosedSpline(const engine::Spline& spline, float step) {
    const float length = spline.GetLength();
    const int count = std::max(8, static_cast<int>(std::round(length / std::max(step, 0.1f))));
    std::vector<CourseFrame> frames(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CourseFrame& f = frames[static_cast<std::size_t>(i)];
        // Divided by count, not count - 1: t = 1 is the start again, so the last frame stops one
        // step short of it.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        f.position = spline.EvaluatePosition(t);
        glm::vec3 forward = spline.EvaluateTangent(t);
        forward.y = 0.0f;
        // A tangent with no horizontal part cannot be normalised, so it falls back to +z.
        f.forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
        f.right = RightOf(f.forward);
        f.distance = length * t;
    }
    // Curvature from the turn between the neighbours, over the distance between them.
    for (int i = 0; i < count; ++i) {
        const CourseFrame& before = frames[static_cast<std::size_t>((i + count - 1) % count)];
        const CourseFrame& after = frames[static_cast<std::size_t>((i + 1) % count)];
        const float turn = std::atan2(glm::dot(after.forward, before.right), glm::dot(after.forward, before.forward));
        // The neighbours are two steps apart. On a circle of radius 20 the turn is that distance /
        // 20, which leaves 0.05.
        frames[static_cast<std::size_t>(i)].curvature = turn / (2.0f * length / static_cast<float>(count));
    }
    return frames;
}

const CourseFrame& FrameAt(const std::vector<CourseFrame>& frames, float distance) {
    // The last frame lies one step before the loop closes, so its distance is scaled up to the
    // full length: 100 frames ending at 198 m give 198 * 100 / 99 = 200 m. Needs at least one
    // frame.
    const float length = frames.size() < 2 ? 1.0f : frames.back().distance * static_cast<float>(frames.size()) /
                                                         static_cast<float>(frames.size() - 1);
    const float spacing = length / static_cast<float>(frames.size());
    const float wrapped = engine::Mathf::Repeat(distance, length);
    // Rounding can land one past the end, and the modulo brings that back to frame 0: 199.5 m at 2
    // m spacing rounds to 100.
    const auto index = static_cast<std::size_t>(std::lround(wrapped / spacing)) % frames.size();
    return frames[index];
}

}  // namespace scenes
