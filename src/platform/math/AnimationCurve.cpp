/*
 * Builds, edits and evaluates keyed curves. Changes end in Store, which expects keys sorted by
 * time without duplicates and puts them either inline or in the spilled vector; edits work on a
 * copy and store it back. Evaluate relies on that order for its binary search, then passes the two
 * keys around the requested time to HermiteSegment.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float HermiteSegment(const Keyframe& k0, const Keyframe& k1, float time) {
    const float dt = k1.time - k0.time;
    // Written as a negation so that a NaN length is caught as well as zero, before the division by
    // dt.
    if (!(dt > 0.0f)) return k1.value;
    // An infinite tangent has to leave before the blend: at s = 0 its weight is 0, and 0 times
    // infinity is NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per time unit, so dt scales them to the 0..1 parameter. With flat keys
    // (0, 0) and (2, 10), time 1 gives s = 0.5, both value weights are 0.5 and the result is 5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // A NaN time would break the ordering the search relies on.
    std::erase_if(keys, [](const Keyframe& k) { return std::isnan(k.time); });
    // The sort must be stable: std::unique keeps the first of each run, which is then the key
    // given first.
    std::stable_sort(keys.begin(), keys.end(), EarlierKey);
    keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    Store(std::move(keys));
}

void AnimationCurve::Store(std::vector<Keyframe> keys) {
    // keys() picks the storage by count_, so the two must change together. Spans obtained from
    // keys() earlier must not be used after this.
    count_ = static_cast<std::uint32_t>(keys.size());
    if (count_ <= kInlineKeys) {
        std::copy(keys.begin(), keys.end(), inline_.begin());
        spilled_.clear();
    } else {
        spilled_ = std::move(keys);
    }
}

const Keyframe& AnimationCurve::operator[](int index) const {
    const std::span<const Keyframe> k = keys();
    if (index < 0 || static_cast<size_t>(index) >= k.size()) throw std::out_of_range("AnimationCurve key index");
    return k[static_cast<size_t>(index)];
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve AnimationCurve::FromPoints(std::span<const std::pair<float, float>> points, CurveTangents tangents) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [t, v] : points) keys.push_back({t, v, 0.0f, 0.0f});
    // The constructor sorts and removes duplicate times first, so the slopes below are taken
    // between true neighbours and do not divide by a zero time step.
    AnimationCurve curve(std::move(keys));
    std::vector<Keyframe> k = curve.Copy();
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
            // For points (0, 0), (1, 2), (3, 3) the middle key gets 3 / 3 = 1 from its outer
            // neighbours, where Linear would give it 2 arriving and 0.5 leaving. A lone key gets
            // 0.
            const float m = hasPrev && hasNext ? slope(i - 1, i + 1) : (hasPrev ? left : right);
            k[i].inTangent = m;
            k[i].outTangent = m;
        }
    }
    curve.Store(std::move(k));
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
    std::vector<Keyframe> k = Copy();
    // Finds the first key not earlier than the new one, so a key at the same time can only be
    // here. Adding time 3 to keys at 0, 2 and 5 gives index 2. The neighbours' tangents are not
    // recomputed.
    auto it = std::lower_bound(k.begin(), k.end(), key, EarlierKey);
    if (it != k.end() && it->time == key.time) return -1;
    it = k.insert(it, key);
    const int index = static_cast<int>(it - k.begin());
    Store(std::move(k));
    return index;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    std::vector<Keyframe> k = Copy();
    k.erase(k.begin() + index);
    Store(std::move(k));
}

float AnimationCurve::Evaluate(float time) const {
    const std::span<const Keyframe> k = keys();
    if (k.empty()) return 0.0f;
    if (!(time > k.front().time)) return k.front().value;  // also catches NaN
    if (time >= k.back().time) return k.back().value;
    const Keyframe probe{time, 0.0f, 0.0f, 0.0f};
    // The two checks above leave a time strictly inside the curve, so next is neither the first
    // key nor the end and both dereferences are valid. A time exactly on a key makes that key the
    // left one, with s = 0.
    auto next = std::upper_bound(k.begin(), k.end(), probe, EarlierKey);
    return HermiteSegment(*(next - 1), *next, time);
}

}  // namespace engine
