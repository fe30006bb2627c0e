#pragma once
// A stable insertion sort for the few items of a per-step list: std::stable_sort takes a buffer
// from the heap on every call. Same order as std::stable_sort.
#include <iterator>
#include <utility>

namespace engine {

template <class It, class Less>
void SmallStableSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto item = std::move(*i);
        It j = i;
        while (j != first) {
            It before = std::prev(j);
            if (!less(item, *before)) break;
            *j = std::move(*before);
            j = before;
        }
        *j = std::move(item);
    }
}

}  // namespace engine
