/*
 * Checks the random generator through its seeding: equal seeds must repeat a sequence, and
 * Random(n) must fill the range from 0 to n - 1.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> draws(int n, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random(n));
    return values;
}

TEST(Random, SeededGeneratorRepeatsItsSequence)
{
    RandSeed(42);
    const std::vector<int> first = draws(1000, 50);
    RandSeed(42);
    EXPECT_EQ(draws(1000, 50), first);
    RandSeed(43);
    EXPECT_NE(draws(1000, 50), first);
}

TEST(Random, DrawsCoverTheRangeAndNothingElse)
{
    RandSeed(7);
    std::vector<int> hits(10, 0);
    for (const int value : draws(10, 2000)) {
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 10);
        ++hits[size_t(value)];
    }
    // 2000 draws over ten values average 200 each, so a floor of 100 leaves room for normal
    // scatter.
    for (const int count : hits)
        EXPECT_GT(count, 100);
    for (const int n : {-5, 0, 1})
        EXPECT_EQ(Random(n), 0) << n;
}

TEST(Random, RandomizeSeedsAgainEachTime)
{
    Randomize();
    // Four draws from 2^30 values make a repeat by chance practically impossible.
    const std::vector<int> first = draws(1 << 30, 4);
    Randomize();
    EXPECT_NE(draws(1 << 30, 4), first);
}

}  // namespace
