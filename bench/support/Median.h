#pragma once
// The median of repeated measurements: one slow repetition (another build on the machine)
// moves it far less than it moves a mean or a last value.
#include <algorithm>
#include <vector>

namespace benchsupport {

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

}  // namespace benchsupport
