#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float HermiteSegment(const Keyframe& k0, const Keyframe& k1, float time) {
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k1.value;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A NaN time would break the ordering the search relies on.
    std::erase_if(keys_, [](const Keyframe& k) { return std::isnan(k.time); });
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
    keys_.erase(std::unique(keys_.begin(), keys_.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                keys_.end());
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve AnimationCurve::FromPoints(std::span<const std::pair<float, float>> points, CurveTangents tangents) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [t, v] : points) keys.push_back({t, v, 0.0f, 0.0f});
    AnimationCurve curve(std::move(keys));
    auto& k = curve.keys_;
    const size_t n = k.size();
    auto slope = [&](size_t a, size_t b) { return (k[b].value - k[a].value) / (k[b].time - k[a].time); };
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = i > 0;
        const bool hasNext = i + 1 < n;
        const float left = hasPrev ? slope(i - 1, i) : 0.0f;
        const float right = hasNext ? slope(i, i + 1) : 0.0f;
        if (tangents == CurveTangents::Linear) {
            k[i].inTangent = hasPrev ? left : right;
            k[i].outTangent = hasNext ? right : left;
        } else {
            const float m = hasPrev && hasNext ? slope(i - 1, i + 1) : (hasPrev ? left : right);
            k[i].inTangent = m;
            k[i].outTangent = m;
        }
    }
    return curve;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const std::pair<float, float> pts[] = {{timeStart, valueStart}, {timeEnd, valueEnd}};
    return FromPoints(pts, CurveTangents::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(Keyframe key) {
    if (std::isnan(key.time)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also catches NaN
    if (time >= keys_.back().time) return keys_.back().value;
    const Keyframe probe{time, 0.0f, 0.0f, 0.0f};
    auto next = std::upper_bound(keys_.begin(), keys_.end(), probe, EarlierKey);
    return HermiteSegment(*(next - 1), *next, time);
}

}  // namespace engine
