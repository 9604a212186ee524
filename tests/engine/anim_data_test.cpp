/*
 * Tests for skeleton data: parsing it from JSON text, checking that it holds the animations and
 * events a game needs, and loading it by name with defaults to fall back on. Text goes through
 * SkeletonData::Parse, and CheckSkeleton then compares the result with a list of needs, for inline
 * cases and for the shipped files alike. Tests that load by name depend on two pieces of
 * process-wide state, the data root and the library's loaded skeletons. DataRoot changes both
 * together, so it has to be alive before the first Load.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::anim;

namespace {

// The environment variable wins over the path built in at compile time. A variable that is set but
// empty counts as unset. The last resort is a relative path, so it depends on the working
// directory.
std::string SourceAssets() {
  if (const char* env = std::getenv("OSTREL_ASSETS"); env && *env) return env;
#ifdef OSTREL_SOURCE_ASSETS
  return OSTREL_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

// Swaps the data folder for one test.
class DataRoot {
 public:
  // The old root is read in the initializer, before the body replaces it. The library keeps
  // skeletons by name, so without the Clear a name loaded under the old root would be answered
  // from there.
  explicit DataRoot(std::string root) : old_(DataFolder::Root()) {
    DataFolder::SetRoot(std::move(root));
    SkeletonLibrary::Clear();
  }
  // Clears again so that skeletons read from the test's folder do not answer for later tests.
  ~DataRoot() {
    DataFolder::SetRoot(old_);
    SkeletonLibrary::Clear();
  }

 private:
  std::string old_;
};

struct CheckCase {
  const char* label;
  const char* json;
  std::vector<AnimationNeed> needs;
  // Fragments stand in the order CheckSkeleton reports the faults, since the test pairs them by
  // index.
  std::vector<const char*> expected;  // one fragment per reported fault; empty: clean
};

class SkeletonCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SkeletonCheckTest, FlagsEveryAnimationTheGameWouldWaitOnForever) {
  const CheckCase& c = GetParam();
  std::string error;
  auto data = SkeletonData::Parse(c.json, "fig", &error);
  ASSERT_TRUE(data) << error;
  auto faults = CheckSkeleton(*data, c.needs);
  // Must be an ASSERT: the loop below indexes expected by the fault's position and would run past
  // its end if there were more faults than fragments.
  ASSERT_EQ(faults.size(), c.expected.size()) << ::testing::PrintToString(faults);
  for (size_t i = 0; i < faults.size(); ++i) EXPECT_NE(faults[i].find(c.expected[i]), std::string::npos) << faults[i];
}

// Apart from the clean case, each case breaks one thing and expects one fault. In the last one the
// hit at 0.9 lies beyond the duration of 0.6, so playback would end without reaching it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonCheckTest,
    ::testing::Values(
        CheckCase{"clean",
                  R"({"animations": {"attack": {"duration": 0.6, "events": [{"name": "hit", "time": 0.3}]}}})",
                  {{"attack", {"hit"}}},
                  {}},
        CheckCase{"missing animation", R"({"animations": {}})", {{"attack", {"hit"}}}, {"\"attack\" is missing"}},
        CheckCase{"no duration", R"({"animations": {"die": {}}})", {{"die", {}}}, {"\"die\" has no duration"}},
        CheckCase{"zero duration", R"({"animations": {"die": {"duration": 0}}})", {{"die", {}}}, {"duration of 0"}},
        CheckCase{"lacks event",
                  R"({"animations": {"skill": {"duration": 1, "events": [{"name": "hit", "time": 0.5}]}}})",
                  {{"skill", {"hit", "fire"}}},
                  {"lacks the event \"fire\""}},
        CheckCase{"event after the end",
                  R"({"animations": {"attack": {"duration": 0.6, "events": [{"name": "hit", "time": 0.9}]}}})",
                  {{"attack", {"hit"}}},
                  {"after the end"}}),
    [](const auto& info) { return testsupport::CaseName(info.param.label); });

TEST(SkeletonAssets, ShippedSkeletonsCarryEveryLengthAndEventTheFightsWaitOn) {
  DataRoot root(SourceAssets());
  struct Skeleton {
    const char* name;
    std::vector<AnimationNeed> needs;
  };
  const std::vector<Skeleton> skeletons = {
      {"hero",
       {{"idle", {}},
        {"idle_zhandou", {}},
        {"walk", {}},
        {"run", {}},
        {"attack", {"hit", "fire"}},
        {"skill", {"hit", "fire"}},
        {"exskill", {"hit", "fire"}},
        {"attacked", {}},
        {"die", {}},
        {"resurrection", {}},
        {"get", {}},
        {"opening", {}},
        {"counterattack", {"hit"}},
        {"supercounterattack", {"hit"}}}},
      {"monster", {{"idle", {}}, {"walk", {}}, {"attack", {"hit"}}, {"skill", {"hit"}}, {"attacked", {}}, {"die", {}}}},
      {"pet", {{"idle", {}}, {"walk", {}}, {"run", {}}, {"mention", {}}, {"attack", {"hit", "fire"}}}},
  };
  for (const auto& s : skeletons) {
    SCOPED_TRACE(s.name);
    // A fresh capture for each skeleton, so a warning is blamed on the one that caused it.
    log::Capture cap;
    auto data = SkeletonLibrary::Load(s.name);
    // Load hands out defaults when there is no file, so without this check the test could end up
    // judging the defaults instead of the shipped data.
    ASSERT_TRUE(data->fromFile()) << "no file " << SkeletonLibrary::PathOf(s.name);
    EXPECT_EQ(cap.Count(log::Level::Warning), 0);
    auto faults = CheckSkeleton(*data, s.needs);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    for (const char* bone : {"vfxbone_top", "vfxbone_middle", "vfxbone_bottom", "bone_wuqi"})
      EXPECT_TRUE(data->BoneOffset(bone)) << bone;
  }
}

TEST(SkeletonParse, MalformedDataNamesThePlace) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // The first case leaves out a value on the third line of its text, hence the 3 after the name.
  // The others are well-formed JSON with the wrong shape, so they are found by key path or by
  // message instead of by line.
  const Case cases[] = {
      {"{\n  \"animations\": {\n    \"idle\": {\"duration\": }\n  }\n}", "fig:3:"},
      {R"({"animations": {"idle": {"duration": "long"}}})", "animations.idle.duration must be a number"},
      {R"({"animations": {"idle": {"events": [{"name": "hit"}]}}})", "animations.idle.events[0]"},
      {R"({"animations": {"idle": {"duration": 1, "events": [{"name": "hit", "time": -1}]}}})", "must not be negative"},
      {R"({"size": [1]})", "size must be [x, y]"},
      {R"({"animations": {"idle": {"motion": "dance"}}})", "animations.idle.motion"},
      {R"([1, 2])", "must be an object"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(SkeletonData::Parse(c.json, "fig", &error)) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(SkeletonLibraryTest, MissingOrBrokenFilesFallBackToDefaults) {
  const testsupport::TempFolder tmp;
  const std::string dir = tmp.str();
  // fopen does not create folders, so this one has to exist before the file is written.
  std::filesystem::create_directories(dir + "/Skeletons");
  {
    std::FILE* f = std::fopen((dir + "/Skeletons/broken.json").c_str(), "wb");
    std::fputs("{ not json", f);
    std::fclose(f);
  }
  // Declared after tmp and so destroyed before it: the old root is back before the temporary
  // folder object goes.
  DataRoot root(dir);
  {
    log::Capture cap;
    auto none = SkeletonLibrary::Load("nobody");
    EXPECT_FALSE(none->fromFile());
    EXPECT_EQ(cap.Count(log::Level::Warning, "nobody"), 1);
    const AnimationData* attack = none->FindAnimation("attack");
    ASSERT_TRUE(attack);
    EXPECT_FLOAT_EQ(attack->duration, 0.6f);
    EXPECT_TRUE(attack->HasEvent("hit"));
    // The same pointer comes back, so even the fallback for a missing file is kept, and the
    // warning count below stays at 1.
    EXPECT_EQ(SkeletonLibrary::Load("nobody"), none);  // reported and read once
    EXPECT_EQ(cap.Count(log::Level::Warning, "nobody"), 1);
  }
  // A file that exists but does not parse is logged as an error, while a missing one is only a
  // warning. Hence the allowance here and none above.
  testsupport::ExpectErrors allow;
  log::Capture cap;
  auto broken = SkeletonLibrary::Load("broken");
  EXPECT_EQ(cap.Count(log::Level::Error, "broken"), 1);
  EXPECT_FLOAT_EQ(broken->FindAnimation("idle")->duration, 1.0f);
}

TEST(SkeletonDefaults, ByNameKeepsEveryFlowMoving) {
  struct Case {
    const char* name;
    float duration;
    const char* event;  // null: none
  };
  const Case cases[] = {{"idle", 1.0f, nullptr},    {"attack", 0.6f, "hit"}, {"attacked", 0.3f, nullptr},
                        {"die", 0.8f, nullptr},     {"skill", 1.0f, "fire"}, {"buff", 0.8f, "buff"},
                        {"Lightning", 1.0f, "hit1"}};
  for (const auto& c : cases) {
    // The default is chosen by name alone, with no skeleton involved: "attack" gives 0.6 seconds
    // with a "hit", "skill" gives 1.0 with a "fire".
    AnimationData a = SkeletonData::DefaultAnimation(c.name);
    EXPECT_FLOAT_EQ(a.duration, c.duration) << c.name;
    if (c.event) {
      ASSERT_EQ(a.events.size(), 1u) << c.name;
      EXPECT_EQ(a.events[0].name, c.event);
      // The event has to come before the end, or code waiting for it would hang on a default
      // animation.
      EXPECT_LT(a.events[0].time, a.duration);
    } else {
      EXPECT_TRUE(a.events.empty()) << c.name;
    }
  }
}

}  // namespace
