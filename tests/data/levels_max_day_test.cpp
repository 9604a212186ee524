// The best day reached in each level: kept per level, never lowered.
#include <gtest/gtest.h>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/managers/level_manager.h"
#include "support/registry_fixture.h"

namespace {

using namespace Ostrel;

// Gives one level rising and falling best days and reads them back both through the level manager
// and under the raw store key LevelMaxDay_3, while level 1, which is not written to, has to stay
// at 0.
class LevelMaxDayTest : public testsupport::RegistryFixture {};

TEST_F(LevelMaxDayTest, KeepsTheBestDayOfEachLevel) {
  LevelManager* levels = GameEntry::Level();
  EXPECT_EQ(levels->GetLevelMaxDay(1), 0) << "never played";
  levels->SetLevelMaxDay(3, 9);
  levels->SetLevelMaxDay(3, 7);
  EXPECT_EQ(levels->GetLevelMaxDay(3), 9);
  levels->SetLevelMaxDay(3, 12);
  EXPECT_EQ(levels->GetLevelMaxDay(3), 12);
  EXPECT_EQ(GameEntry::GameData()->GetInt("LevelMaxDay_3"), 12);
  EXPECT_EQ(levels->GetLevelMaxDay(1), 0) << "each level apart";
}

}  // namespace
