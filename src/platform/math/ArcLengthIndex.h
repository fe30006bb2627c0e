#pragma once
// Finds where a distance falls in an ascending arc-length table, with the answer of
// std::lower_bound over the whole table but reading a line or two of it instead of a dozen
// spread across it: the table's length is cut into even stretches, and each stretch keeps the
// first entry its distances can land on.
#include <span>
#include <vector>

namespace engine {

class ArcLengthIndex {
public:
    // table: non-decreasing cumulative lengths from table[0]. Build again whenever it changes.
    void Build(std::span<const float> table);
    // First index in [1, size) whose entry is not below s, or size - 1 when none is: what
    // Search gives, for any s.
    int Find(std::span<const float> table, float s) const;
    // The same answer by a binary search over the whole table.
    static int Search(std::span<const float> table, float s);

private:
    float Edge(int bucket) const { return static_cast<float>(bucket) * step_; }

    float length_ = 0.0f;
    float step_ = 0.0f;        // Length of one stretch
    std::vector<int> starts_;  // Per stretch, the answer at its start edge; one more at the end
};

}  // namespace engine
