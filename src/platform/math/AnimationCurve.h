#pragma once
// Keyed curve with cubic Hermite segments. Outside its keys it holds the first or last value;
// an empty curve evaluates to 0.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "platform/math/Keyframe.h"

namespace engine {

enum class CurveTangents {
    Linear,  // straight segments between the keys
    Smooth,  // slopes from both neighbours (one-sided at the ends)
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of keys sharing a time the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A curve through (time, value) points with tangents worked out from the neighbours.
    static AnimationCurve FromPoints(std::span<const std::pair<float, float>> points,
                                     CurveTangents tangents = CurveTangents::Smooth);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Returns the index of the new key, or -1 when a key already sits at that time (or the time is NaN).
    int AddKey(Keyframe key);
    int AddKey(float time, float value);  // flat tangents
    void RemoveKey(int index);  // out-of-range indices are ignored
    void Clear() { Store({}); }

    float Evaluate(float time) const;

    std::span<const Keyframe> keys() const {
        return count_ <= kInlineKeys ? std::span<const Keyframe>(inline_.data(), count_) : std::span<const Keyframe>(spilled_);
    }
    int length() const { return static_cast<int>(keys().size()); }
    const Keyframe& operator[](int index) const;  // throws std::out_of_range outside the keys

private:
    // Curves are read every physics step and hold a handful of keys: those sit in the curve
    // itself, so evaluating one reads no second, far away allocation. Longer ones spill.
    static constexpr std::uint32_t kInlineKeys = 5;
    // Keys already sorted and unique.
    void Store(std::vector<Keyframe> keys);
    std::vector<Keyframe> Copy() const { return {keys().begin(), keys().end()}; }

    std::uint32_t count_ = 0;  // keys held; more than kInlineKeys: they are in spilled_
    std::array<Keyframe, kInlineKeys> inline_{};
    std::vector<Keyframe> spilled_;
};

}  // namespace engine
