#pragma once
// The run layer's test rig: the registry booted headless (see
// RegistryFixture) with the run's templates, and the run screen opened on a
// level as the level flow opens it. A level can be replaced by a few
// hand-made days, so that a test fixes what each day is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/levels/level_data.h"
#include "data/managers/level_manager.h"
#include "engine/app/app.h"
#include "run/screen/ui_battle_scene.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace runtest {

using namespace Ostrel;

// One hand-made day: its only type, its first and second monster, its event.
struct DaySpec {
  LevelEventType type = LevelEventType::Story;
  MonsterID monster1 = MonsterID::None;
  MonsterID monster2 = MonsterID::None;
  AdventureEventID event = AdventureEventID::None;
  int rare = 0;
};

class RunFixture : public testsupport::RegistryFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  static LevelManager& Levels() { return *GameEntry::Level(); }

  // Level `level` becomes these days (a story day first unless given).
  static void MakeLevel(int level, const std::vector<DaySpec>& days) {
    LevelData& data = Levels().LevelDatas.at(static_cast<std::size_t>(level));
    data.Days.clear();
    for (const DaySpec& spec : days) {
      DailyData day;
      day.Types = {spec.type};
      day.StoryKey = "冒险家_描述";
      day.Monster1 = spec.monster1;
      day.Monster2 = spec.monster2;
      day.MonsterRare = spec.rare;
      day.AdventureEventID = spec.event;
      data.Days.push_back(day);
    }
  }

  // Opens the run screen on the level the way the level flow does.
  UIBattleScene* Open(int level) {
    Levels().CurLevel = level;
    auto record = std::make_shared<UIBattleSceneData>();
    record->Level = level;
    return GameEntry::UI()->OpenUI<UIBattleScene>(UILevel::PopUI, record);
  }

  static UIBattleScene* Scene() { return GameEntry::UI()->GetUI<UIBattleScene>(); }

  void StepFixedFrames(int n) {
    for (int i = 0; i < n; ++i) engine::App::Get().Tick(kFrame);
  }
  void StepFixedSeconds(double seconds) { StepFixedFrames(static_cast<int>(seconds / kFrame + 0.5)); }
  bool RunFor(const std::function<bool()>& pred, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (pred()) return true;
      engine::App::Get().Tick(kFrame);
    }
    return pred();
  }
};

}  // namespace runtest
