/*
 * Checks the indexed lookup of a distance in a cumulative length table against a plain search of
 * the whole table, which serves as the reference. Table makes the input, Probes picks distances
 * where the two could disagree, and each test builds an index and then compares Find with Search
 * on the same table. Equality is exact, since both return a position and not a measurement. The
 * tables range from a single chord to thousands, with zero, very long and non-finite lengths among
 * them.
 */
#include "platform/math/ArcLengthIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A cumulative table of `chords` lengths from `draw`, accumulated in double as splines do.
template <typename Draw>
std::vector<float> Table(int chords, Draw draw) {
    // The leading zero makes n chords into n + 1 entries, and the last entry is the total length.
    std::vector<float> table{0.0f};
    double total = 0.0;
    for (int i = 0; i < chords; ++i) {
        total += draw();
        table.push_back(static_cast<float>(total));
    }
    return table;
}

// Distances that probe the table: every entry and its neighbouring floats, the ends, points
// between entries, and values outside the table's span.
std::vector<float> Probes(const std::vector<float>& table, std::mt19937& rng) {
    const float length = table.back();
    std::vector<float> probes{0.0f, -0.0f, length, -1.0f, length * 2.0f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float v : table) {
        probes.push_back(v);
        // One float below and above an entry is where a wrong comparison, such as < for <=,
        // changes the answer.
        probes.push_back(std::nextafter(v, -1.0f));
        probes.push_back(std::nextafter(v, std::numeric_limits<float>::max()));
    }
    std::uniform_real_distribution<float> along(0.0f, length);
    for (int i = 0; i < 2000; ++i) probes.push_back(along(rng));
    // The index's own stretch edges (a stretch per 8 entries) and their neighbours, where its
    // rounding is put right.
    const int stretches = std::max(1, static_cast<int>(table.size() - 1) / 8);
    const float step = length / static_cast<float>(stretches);
    for (int b = 0; b <= stretches; ++b) {
        const float edge = static_cast<float>(b) * step;
        for (float e : {std::nextafter(edge, -1.0f), edge, std::nextafter(edge, 2.0f * length)}) probes.push_back(e);
    }
    return probes;
}

TEST(ArcLengthIndex, FindsWhatTheWholeTableSearchFinds) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> chord(0.0, 0.2);
    // One draw in four is 0, so about three quarters of the chords in that table have no length.
    std::uniform_int_distribution<int> coin(0, 3);
    struct Case {
        const char* name;
        std::vector<float> table;
    };
    // Lengths may be very uneven. With one chord of 1000 among 499 of 0.01, each of the 62
    // stretches is about 16.2 wide: the first holds all 249 entries before the long chord, while
    // many in the middle hold none.
    const std::vector<Case> cases = {
        {"one chord", {0.0f, 1.0f}},
        {"two chords", {0.0f, 0.25f, 1.0f}},
        {"even chords", Table(640, [] { return 0.1; })},
        {"uneven chords", Table(12800, [&] { return chord(rng); })},
        // Zero-length chords, as a knot with no handles makes: the first of equal entries counts.
        {"runs of zero chords", Table(3000, [&] { return coin(rng) == 0 ? chord(rng) : 0.0; })},
        {"zero chords first", Table(200, [&, i = 0]() mutable { return ++i <= 70 ? 0.0 : chord(rng); })},
        {"one long chord among short", Table(500, [&, i = 0]() mutable { return ++i == 250 ? 1000.0 : 0.01; })},
        {"far from the origin", Table(2000, [&] { return 1e4 + chord(rng); })},
    };
    for (const Case& c : cases) {
        ArcLengthIndex index;
        index.Build(c.table);
        for (float s : Probes(c.table, rng)) {
            ASSERT_EQ(index.Find(c.table, s), ArcLengthIndex::Search(c.table, s)) << c.name << " at s = " << s;
        }
    }
}

TEST(ArcLengthIndex, FindsWhatTheWholeTableSearchFindsOnManyRandomTables) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> chords(1, 400);
    std::uniform_real_distribution<double> scale(-3.0, 3.0);
    for (int n = 0; n < 300; ++n) {
        // Chord sizes span 0.001 to 1000, so rounding at the stretch edges is tried at many
        // scales.
        const double unit = std::pow(10.0, scale(rng));
        std::uniform_real_distribution<double> chord(0.0, unit);
        const std::vector<float> table = Table(chords(rng), [&] { return chord(rng); });
        ArcLengthIndex index;
        index.Build(table);
        for (float s : Probes(table, rng)) {
            ASSERT_EQ(index.Find(table, s), ArcLengthIndex::Search(table, s)) << "table " << n << " at s = " << s;
        }
    }
}

TEST(ArcLengthIndex, FallsBackToTheWholeSearchWhereStretchesCannotBeCut) {
    std::mt19937 rng(99);
    const std::vector<std::vector<float>> tables = {
        {0.0f, 0.0f, 0.0f},  // no length
        {0.0f, std::numeric_limits<float>::infinity()},
        {0.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const auto& table : tables) {
        ArcLengthIndex index;
        index.Build(table);
        // A zero, infinite or NaN total gives no usable stretch width, so Find has to return what
        // Search does.
        for (float s : {0.0f, 0.5f, 1.0f, 2.0f, -1.0f}) EXPECT_EQ(index.Find(table, s), ArcLengthIndex::Search(table, s));
    }
}

}  // namespace
}  // namespace engine
