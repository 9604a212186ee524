/*
 * Checks the two helpers that order and pick items. FilterSortBuilder folds a chain of comparisons
 * into one signed number whose sign follows the first comparison that is not zero, and Less makes
 * that usable by std::sort. RandomHelper picks an index by weight and shuffles lists, drawing from
 * the shared engine::Random, so the statistical tests seed it first to stay repeatable. PickAt
 * takes the drawn value as an argument, which lets the range edges be tested without chance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/sort/filter_sort_builder.h"
#include "core/sort/random_helper.h"
#include "engine/core/random.h"

namespace Ostrel {
namespace {

// A builder whose comparisons return fixed results, whatever the items.
FilterSortBuilder<int> Fixed(const std::vector<int>& results) {
  FilterSortBuilder<int> b;
  // Each result is captured by value because the builder outlives the vector it was filled from.
  for (int r : results) b.Append([r](const int&, const int&) { return r; });
  return b;
}

// The expected values fit signs weighted by powers of two: the last comparison counts 2 and each
// earlier one twice the next. {0, -5, 7} gives 0 - 4 + 2 = -2, and {-100, 100, 100, 100} gives -16
// + 8 + 4 + 2 = -2, so size never matters, just sign and place.
TEST(FilterSortBuilder, FirstNonZeroComparisonDecides) {
  struct Case {
    std::vector<int> results;
    int expected;
  };
  const Case cases[] = {
      {{}, 0},  {{0, -5, 7}, -2}, {{1, -1, -1}, 2}, {{0, 0, 0}, 0}, {{0, 0, 3}, 2}, {{-100, 100, 100, 100}, -2},
      {{5}, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fixed(c.results).Build(0, 0), c.expected) << ::testing::PrintToString(c.results);
  }
}

// The tightest case is one leading 1 against 29 times -1: 2^30 - (2^30 - 2) = 2, still positive.
TEST(FilterSortBuilder, SignHoldsAtTheLongestChain) {
  std::vector<int> results(30, -1);
  results[0] = 1;
  EXPECT_GT(Fixed(results).Build(0, 0), 0);
  std::fill(results.begin(), results.end(), 1);
  EXPECT_EQ(Fixed(results).Build(0, 0), 2147483646);  // 2^31 - 2: still a signed 32-bit value
  std::fill(results.begin(), results.end(), -1);
  results[29] = 0;
  EXPECT_LT(Fixed(results).Build(0, 0), 0);
}

// A 31st comparison would need the weight 2^31, which a signed 32-bit result can't hold.
TEST(FilterSortBuilder, ChainsOf31OrMoreAreRefused) {
  int calls = 0;
  FilterSortBuilder<int> b;
  for (int i = 0; i < 31; ++i) b.Append([&calls](const int&, const int&) { return ++calls, 0; });
  try {
    b.Build(1, 2);
    ADD_FAILURE() << "a chain of 31 was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "超出int32最大长度");
  }
  EXPECT_EQ(calls, 0);  // nothing is compared
  b.RemoveAt(0);
  EXPECT_EQ(b.Build(1, 2), 0);
  EXPECT_EQ(calls, 30);  // every comparison runs, no early exit
}

// Insert takes 0 up to and including Count, RemoveAt stops one short of it. The signs then show
// the order: {-1, 1} is negative, and once the front is removed {1, 0} is positive.
TEST(FilterSortBuilder, InsertAndRemoveAtHonourTheirRange) {
  auto b = Fixed({1});
  EXPECT_THROW(b.Insert(2, [](const int&, const int&) { return -1; }), std::out_of_range);
  EXPECT_THROW(b.Insert(-1, [](const int&, const int&) { return -1; }), std::out_of_range);
  EXPECT_THROW(b.RemoveAt(1), std::out_of_range);
  EXPECT_EQ(b.Count(), 1u);
  b.Insert(0, [](const int&, const int&) { return -1; });  // now the highest priority
  EXPECT_LT(b.Build(0, 0), 0);
  b.Insert(2, [](const int&, const int&) { return 0; });  // at the end
  EXPECT_EQ(b.Count(), 3u);
  b.RemoveAt(0);
  EXPECT_GT(b.Build(0, 0), 0);
}

TEST(FilterSortBuilder, SortsByPriorityThenTieBreaks) {
  struct Item {
    int quality;
    int level;
    std::string id;
  };
  FilterSortBuilder<Item> b;
  b.Append([](const Item& a, const Item& c) { return c.quality - a.quality; })   // quality, high first
      .Append([](const Item& a, const Item& c) { return c.level - a.level; })    // then level, high first
      .Append([](const Item& a, const Item& c) { return a.id.compare(c.id); });  // then id
  std::vector<Item> items{{1, 9, "d"}, {3, 1, "b"}, {3, 5, "c"}, {1, 9, "a"}, {2, 0, "e"}};
  // A positive comparison sends its first argument back. Quality 3 leads with c (level 5) before b
  // (level 1), then e, and the tie at quality 1 and level 9 falls to the ids, a before d.
  std::sort(items.begin(), items.end(), b.Less());
  std::string order;
  for (const auto& i : items) order += i.id;
  EXPECT_EQ(order, "cbead");
}

// Weights are laid end to end: {30, 70} gives [0, 30) and [30, 100). A value that falls in no
// range, such as the total itself, yields the last index.
TEST(RandomHelper, PickWalksHalfOpenRanges) {
  struct Case {
    std::vector<float> weights;
    float r;
    int expected;
  };
  const Case cases[] = {
      {{30, 70}, 0, 0},
      {{30, 70}, 29.999f, 0},
      {{30, 70}, 30, 1},  // a lower bound belongs to the entry that starts there
      {{30, 70}, 100, 1},
      {{0, 0, 50, 50}, 0, 2},  // zero weights hold no value, not even 0
      {{0, 0, 50, 50}, 50, 3},
      {{0, 0, 50, 50}, 100, 3},  // the top end falls back to the last index
      {{0, 0, 0}, 0, 2},
      {{50, 0}, 50, 1},  // the fallback is the only way a last zero weight comes out
      {{7}, 7, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RandomHelper::PickAt(c.weights, c.r), c.expected) << ::testing::PrintToString(c.weights) << " r=" << c.r;
  }
}

// The last weight is above zero here, so even the fallback can't land on a zero entry. About 10000
// draws are due to each of the two live entries, with a standard deviation near 71, so 500 is a
// wide margin.
TEST(RandomHelper, ZeroWeightsAreNeverPicked) {
  engine::Random::Seed(20240601);
  const std::vector<float> weights{0, 0, 50, 0, 50};
  std::map<int, int> counts;
  for (int i = 0; i < 20000; ++i) ++counts[RandomHelper::ProbabilisticPicking(weights)];
  EXPECT_EQ(counts.count(0), 0u);
  EXPECT_EQ(counts.count(1), 0u);
  EXPECT_EQ(counts.count(3), 0u);
  EXPECT_NEAR(counts[2], 10000, 500);
  EXPECT_NEAR(counts[4], 10000, 500);
}

TEST(RandomHelper, AllZeroWeightsGiveTheLastIndex) {
  engine::Random::Seed(7);
  const std::vector<float> weights{0, 0, 0};
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomHelper::ProbabilisticPicking(weights), 2);
}

// The margins, 300 and 450 draws, are over five standard deviations for each weight.
TEST(RandomHelper, DrawFollowsTheWeights) {
  engine::Random::Seed(99);
  const std::vector<float> weights{10, 20, 70};
  std::array<int, 3> counts{};
  const int n = 30000;
  for (int i = 0; i < n; ++i) ++counts[RandomHelper::ProbabilisticPicking(weights)];
  EXPECT_NEAR(counts[0], n * 0.1, n * 0.01);
  EXPECT_NEAR(counts[1], n * 0.2, n * 0.015);
  EXPECT_NEAR(counts[2], n * 0.7, n * 0.015);
}

// An empty list has no last index to fall back to, so it throws instead.
TEST(RandomHelper, EmptyWeightsAreAnError) {
  try {
    RandomHelper::ProbabilisticPicking(std::vector<float>{});
    ADD_FAILURE() << "an empty list was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "probabilities是空数组");
  }
}

// Seeding again with the same number must replay the same order; sorting back to the start proves
// nothing was lost or doubled.
TEST(RandomHelper, ShuffleKeepsTheElementsAndFollowsTheSeed) {
  std::vector<int> values(20);
  for (int i = 0; i < 20; ++i) values[i] = i;
  engine::Random::Seed(5);
  auto a = values;
  RandomHelper::Shuffle(a);
  engine::Random::Seed(5);
  auto b = values;
  RandomHelper::Shuffle(b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, values);
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, values);

  std::vector<int> none, one{42};
  RandomHelper::Shuffle(none);
  RandomHelper::Shuffle(one);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(one, std::vector<int>{42});
}

// Two elements should swap in half of the 12000 rounds, and each of the six orders of three should
// come up about 2000 times, give or take 240.
TEST(RandomHelper, ShuffleIsUniform) {
  engine::Random::Seed(11);
  int swapped = 0;
  std::map<std::vector<int>, int> perms;
  const int n = 12000;
  for (int i = 0; i < n; ++i) {
    std::vector<int> two{0, 1};
    RandomHelper::Shuffle(two);
    swapped += two[0] == 1;
    std::vector<int> three{0, 1, 2};
    RandomHelper::Shuffle(three);
    ++perms[three];
  }
  EXPECT_NEAR(swapped, n / 2, n * 0.02);
  ASSERT_EQ(perms.size(), 6u);
  for (const auto& [perm, count] : perms) EXPECT_NEAR(count, n / 6, n * 0.02);
}

}  // namespace
}  // namespace Ostrel
