/*
 * Sorts random pairs of key and position with SmallStableSort and with std::stable_sort, and
 * requires identical results for sizes from 0 to 100.
 */
#include "platform/core/SmallStableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

// Keys with many ties, tagged with their place: equal keys must keep their order.
TEST(SmallStableSortTest, OrdersAsTheStandardStableSortDoes) {
    std::mt19937 random(7);
    for (int size : {0, 1, 2, 3, 8, 31, 100}) {
        // With one key all items tie and must stay as they were; with 50 keys ties are rare in the
        // small sizes.
        for (int keys : {1, 3, 50}) {
            std::vector<std::pair<int, int>> items;
            for (int i = 0; i < size; ++i) items.emplace_back(static_cast<int>(random() % static_cast<unsigned>(keys)), i);
            auto expected = items;
            auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
            std::stable_sort(expected.begin(), expected.end(), byKey);
            engine::SmallStableSort(items.begin(), items.end(), byKey);
            EXPECT_EQ(items, expected) << size << " items, " << keys << " keys";
        }
    }
}

}  // namespace
