#include "platform/math/ArcLengthIndex.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kEntriesPerStretch = 8;  // Within one cache line of the table on average

}  // namespace

void ArcLengthIndex::Build(std::span<const float> table) {
    starts_.clear();
    length_ = table.empty() ? 0.0f : table.back();
    if (table.size() < 2 || !(length_ > 0.0f) || !std::isfinite(length_)) return;
    const int last = static_cast<int>(table.size()) - 1;
    const int stretches = std::max(1, last / kEntriesPerStretch);
    step_ = length_ / static_cast<float>(stretches);
    starts_.reserve(static_cast<std::size_t>(stretches) + 1);
    int k = 1;
    for (int b = 0; b <= stretches; ++b) {
        const float edge = Edge(b);
        while (k < last && table[static_cast<std::size_t>(k)] < edge) ++k;
        starts_.push_back(k);
    }
    // The last edge may round short of the length: every answer is at most the last index.
    starts_.back() = last;
}

int ArcLengthIndex::Search(std::span<const float> table, float s) {
    auto it = std::lower_bound(table.begin() + 1, table.end(), s);
    if (it == table.end()) it = table.end() - 1;
    return static_cast<int>(it - table.begin());
}

int ArcLengthIndex::Find(std::span<const float> table, float s) const {
    // Outside the table's span (NaN too) the stretches say nothing.
    if (starts_.empty() || !(s >= 0.0f && s <= length_)) return Search(table, s);
    const int stretches = static_cast<int>(starts_.size()) - 1;
    // The answer for s lies between the answers at the edges around it, the search being
    // monotonic; the division's rounding is put right against the edges themselves.
    int b = std::min(static_cast<int>(s / step_), stretches - 1);
    while (b > 0 && s < Edge(b)) --b;
    while (b + 1 < stretches && s > Edge(b + 1)) ++b;
    const auto first = table.begin() + starts_[static_cast<std::size_t>(b)];
    const auto bound = table.begin() + starts_[static_cast<std::size_t>(b) + 1];
    return static_cast<int>(std::lower_bound(first, bound, s) - table.begin());
}

}  // namespace engine
