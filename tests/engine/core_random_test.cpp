/*
 * Checks the seeded generator, the shared random source and the GUIDs drawn from them. Fixed seeds
 * make every run repeat the same draws, so the statistical limits either hold on each run or fail
 * on each run. The range tests cover bounds, empty spans and uniformity, and the GUID tests cover
 * text layout, parsing and independence from the shared number sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/guid.h"
#include "engine/core/random.h"

using namespace engine;

namespace {

std::vector<int> Draw(Rng& r, int n, int lo, int hi) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Range(lo, hi));
  return out;
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOther) {
  Rng a(42), b(42), c(43);
  const auto sa = Draw(a, 64, 0, 1000), sb = Draw(b, 64, 0, 1000), sc = Draw(c, 64, 0, 1000);
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);

  // Reseeding restarts the sequence; a saved state resumes it.
  a.Seed(42);
  EXPECT_EQ(Draw(a, 64, 0, 1000), sa);
  // Taken after 64 draws, so restoring it must resume in mid-sequence and not at the seed.
  const Rng::State mid = a.GetState();
  const auto next = Draw(a, 16, 0, 1000);
  a.SetState(mid);
  EXPECT_EQ(Draw(a, 16, 0, 1000), next);
}

TEST(RandomTest, AllZeroStateDoesNotStick) {
  Rng r;
  r.SetState({0, 0, 0, 0});
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 8; ++i) seen.insert(r.NextU32());
  // More than four distinct values in eight draws rules out a generator stuck on one output and
  // still tolerates a chance repeat.
  EXPECT_GT(seen.size(), 4u);
}

TEST(RandomTest, IntRangeStaysInsideAndExcludesTheTop) {
  struct Case {
    int lo, hi;
  };
  for (const Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 3}, Case{0, 100}, Case{-25, 25}, Case{INT_MIN, INT_MAX},
                       Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    Rng r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
    }
    // Widened first because INT_MAX - INT_MIN overflows an int.
    const long long span = static_cast<long long>(c.hi) - c.lo;
    // Full coverage is expected only of small spans: with 100 values, 2000 draws miss a given one
    // with a chance of about 2 in a billion.
    if (span <= 100) {
      EXPECT_EQ(static_cast<long long>(seen.size()), span);  // every value turns up
    }
  }
}

TEST(RandomTest, EmptyIntRangeGivesItsMinimum) {
  Rng r(1);
  EXPECT_EQ(r.Range(5, 5), 5);
  // A top at or below the bottom yields the bottom, so callers need no check for an empty range.
  EXPECT_EQ(r.Range(10, 3), 10);
}

TEST(RandomTest, IntRangeIsUniform) {
  Rng r(99);
  constexpr int kBuckets = 10, kDraws = 200000;
  int counts[kBuckets] = {};
  for (int i = 0; i < kDraws; ++i) ++counts[r.Range(0, kBuckets)];
  // The tolerance is 800 around 20000, about six standard deviations.
  for (int c : counts) EXPECT_NEAR(c, kDraws / kBuckets, kDraws / kBuckets * 0.04);
  // A span that does not divide 2^32 (here 3 * 2^30) would be skewed without rejection.
  int low = 0;
  // The span is 1610612736. A plain modulo of 32-bit values would hit results below 2^30 three
  // times and the rest twice, putting about 33750 of the 60000 draws in the lower half, far
  // outside the tolerance of 900.
  constexpr int kBig = 3 << 29;
  for (int i = 0; i < 60000; ++i) low += r.Range(0, kBig) < kBig / 2;
  EXPECT_NEAR(low, 30000, 900);
}

TEST(RandomTest, FloatRangeIsClosedAndTakesBoundsInEitherOrder) {
  Rng r(3);
  // Start at the opposite ends so that the first draws replace them.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200000; ++i) {
    const float v = r.Value01();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float w = r.Range(2.0f, -2.0f);
    ASSERT_GE(w, -2.0f);
    ASSERT_LE(w, 2.0f);
  }
  EXPECT_LT(lo, 1e-4f);
  EXPECT_GT(hi, 1 - 1e-4f);
  EXPECT_EQ(r.Range(3.5f, 3.5f), 3.5f);
  const double d = r.Range(-200.0, 200.0);
  EXPECT_GE(d, -200.0);
  EXPECT_LE(d, 200.0);
}

TEST(RandomTest, SharedSourceIsReproducibleAndGuidsDoNotShiftIt) {
  Random::Seed(2024);
  std::vector<int> plain;
  for (int i = 0; i < 20; ++i) plain.push_back(Random::Range(0, 100));
  // The comma operator reseeds before the GUID is made, so this is the first GUID that follows
  // seed 2024.
  const std::string firstGuid = (Random::Seed(2024), Guid::NewText());

  Random::Seed(2024);
  std::vector<int> mixed;
  for (int i = 0; i < 20; ++i) {
    if (i == 0) {
      // Equality here shows that seeding the shared source restarts the GUID sequence too.
      EXPECT_EQ(Guid::NewText(), firstGuid);
    }
    mixed.push_back(Random::Range(0, 100));
    Guid::New();
  }
  EXPECT_EQ(plain, mixed);
}

TEST(GuidTest, TextIsVersion4LowercaseAndUnique) {
  Rng r(5);
  std::set<std::string> seen;
  for (int i = 0; i < 5000; ++i) {
    const std::string t = Guid::New(r).ToString();
    ASSERT_EQ(t.size(), 36u);
    for (size_t k = 0; k < t.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23) ASSERT_EQ(t[k], '-') << t;
      else ASSERT_TRUE((t[k] >= '0' && t[k] <= '9') || (t[k] >= 'a' && t[k] <= 'f')) << t;
    }
    // Position 14 holds the version digit and position 19 the variant, whose top two bits are 10,
    // hence 8, 9, a or b.
    ASSERT_EQ(t[14], '4') << t;
    ASSERT_NE(std::string("89ab").find(t[19]), std::string::npos) << t;
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 5000u);
}

TEST(GuidTest, ParseRoundTripsAndRejectsMalformedText) {
  Rng r(6);
  const Guid g = Guid::New(r);
  ASSERT_TRUE(Guid::Parse(g.ToString()).has_value());
  EXPECT_EQ(*Guid::Parse(g.ToString()), g);
  std::string upper = g.ToString();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Guid::Parse(upper), g);
  EXPECT_TRUE(Guid::Parse("00000000-0000-0000-0000-000000000000")->IsEmpty());
  EXPECT_FALSE(g.IsEmpty());
  // Several of these have the right length of 36, including the braced one, so a length check
  // alone would not reject them.
  for (const char* bad : {"", "0123", "0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdeg",
                          "01234567+89ab-cdef-0123-456789abcdef", "01234567-89ab-cdef-0123-456789abcdef0",
                          "{01234567-89ab-cdef-0123-456789abcd}"})
    EXPECT_FALSE(Guid::Parse(bad).has_value()) << bad;
}

}  // namespace
