/*
 * Builds the rows of four test menus. Each Parse chains titles, counters, buttons and text inputs
 * onto a TestingRows and moves the finished list out. The callbacks look up managers and records
 * when they run and capture only ids, member pointers and small lambdas. Typed text goes through
 * the two parsers first, and text they refuse changes no data.
 */
#include "devtools/testing/testing_menus.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/kernel/event_manager.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/reward_tables.h"
#include "shop/treasure/ui_treasure_chests.h"

namespace Ostrel {

// from_chars stops at the first character it can't use, so the end check is what refuses "12a".
// "-5" is read; "+5", a leading space and "3000000000", too big for an int, give none.
std::optional<int> ParseTestingInt(std::string_view text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// Exponents are read, so "1e3" gives 1000. from_chars also accepts "inf" and "nan", which the
// isfinite check turns away.
std::optional<double> ParseTestingDecimal(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// ---- Carnival

TestingTypeList UICarnivalTesting::Parse() {
  auto shift = [](int days) {
    CarnivalManager* c = GameEntry::Carnival();
    c->SetNextResetTime(c->NextResetTime() + engine::TimeSpan::FromDays(days));
  };
  // The event goes out after the new value is set, so a listener that reads the activity gets the
  // changed one.
  auto activity = [](int delta) {
    CarnivalManager* c = GameEntry::Carnival();
    c->SetActivity(c->Activity() + delta);
    EventManager::Send(EventID::ReflushCarnivalProgress);
  };
  TestingRows rows;
  rows.Title("七日嘉年华")
      .Count([] { return GameEntry::Carnival()->RemainingTime(); }, [shift] { shift(-1); }, [shift] { shift(1); })
      .Count([] { return fmt::format("当前活跃度:{0}", GameEntry::Carnival()->Activity()); },
             [activity] { activity(-5); }, [activity] { activity(5); })
      .Line()
      .Button("下一期", [] { GameEntry::Carnival()->Reset(); });
  // A member of a local is not moved by a plain return; without std::move the list would be
  // copied.
  return std::move(rows.list);
}

// ---- Artifacts

namespace {

// One table feeds the unlock, star and awakening rows, so an entry added here appears in all three
// groups.
constexpr std::array<std::pair<ArtifactID, std::string_view>, 3> kArtifacts = {
    {{ArtifactID::破魔刀, "破魔刀"}, {ArtifactID::破晓之剑, "破晓之剑"}, {ArtifactID::巨神之握, "巨神之握"}}};

// May give null; the callbacks below check for it before use.
ArtifactData* Artifact(ArtifactID id) { return GameEntry::Data()->GetArtifactData(id); }

}  // namespace

TestingTypeList UIArtifactTesting::Parse() {
  TestingRows rows;
  rows.Title("神器");
  for (const auto& [id, name] : kArtifacts)
    rows.Button("解锁" + std::string(name), [id = id] {
      // The count goes up by one before DoUnlock, so the unlock works with the raised count.
      if (ArtifactData* a = Artifact(id)) {
        a->SetSelfCount(a->SelfCount() + 1);
        a->DoUnlock();
      }
    });
  rows.Line()
      .Count([] { return fmt::format("强化锤 {0}", GameEntry::Data()->ArtifactHammer()); },
             [] { GameEntry::Data()->AddArtifactHammer(-5); }, [] { GameEntry::Data()->AddArtifactHammer(5); })
      .Input("强化锤",
             [](const std::string& text) {
               // Takes decimals, unlike the fragment inputs below. A negative number is passed on
               // and subtracts.
               if (const std::optional<double> n = ParseTestingDecimal(text)) GameEntry::Data()->AddArtifactHammer(*n);
             })
      .Line();
  for (const auto& [id, name] : kArtifacts)
    rows.Input("添加" + std::string(name) + "升星碎片", [id = id](const std::string& text) {
      ArtifactData* a = Artifact(id);
      // Needs both a readable number and a record. With 4 held, "-3" sets the count to 1.
      if (const std::optional<int> n = ParseTestingInt(text); n && a) a->SetSelfCount(a->SelfCount() + *n);
    });
  rows.Line();
  for (const auto& [id, name] : kArtifacts)
    rows.Input("添加" + std::string(name) + "觉醒碎片", [id = id](const std::string& text) {
      ArtifactData* a = Artifact(id);
      if (const std::optional<int> n = ParseTestingInt(text); n && a) a->AddPieceCount(*n);
    });
  // The label shows the index plus one, so index 2 reads as 3; the buttons move the index itself
  // by one.
  rows.Line().Count(
      [] { return fmt::format("神器解锁栏位{0}", ArtifactUIDataHelper::LockIndex(*GameEntry::Artifact()) + 1); },
      [] {
        const ArtifactManager& m = *GameEntry::Artifact();
        ArtifactUIDataHelper::SetLockIndex(m, ArtifactUIDataHelper::LockIndex(m) - 1);
      },
      [] {
        const ArtifactManager& m = *GameEntry::Artifact();
        ArtifactUIDataHelper::SetLockIndex(m, ArtifactUIDataHelper::LockIndex(m) + 1);
      });
  return std::move(rows.list);
}

// ---- Gacha

TestingTypeList UIGachaTesting::Parse() {
  // Makes an input callback for one reward. The id is captured by value because the parameter is
  // gone once addTo returns.
  auto addTo = [](RewardID id) {
    return [id](const std::string& text) {
      const std::optional<int> n = ParseTestingInt(text);
      if (!n) return;
      if (std::shared_ptr<RewardData> row = GameEntry::Data()->GetRewardData(id)) row->AddCount(*n, true);
    };
  };
  TestingRows rows;
  rows.Title("扭蛋")
      .Input("添加银金", addTo(RewardID::宝藏银币))
      .Input("添加金币", addTo(RewardID::宝藏金币))
      .Line()
      .Button("重置周期", [] { GameEntry::Gacha()->ReflushData(); })
      .Button("重置日(广告无效)", [] { GameEntry::Gacha()->ReflushDayData(); });
  return std::move(rows.list);
}

// ---- Treasure chests

UITreasureChests* UITreasureChestsTesting::Ui() { return GameEntry::UI()->GetUI<UITreasureChests>(); }

TestingTypeList UITreasureChestsTesting::Parse() {
  using Add = void (DataManager::*)(double, bool);
  // Must stay in the order of UITreasureChests::BoxNames: the same index picks the label and the
  // add function, so a swap here would put one box's name on another's button.
  static constexpr std::array<Add, 5> kAdds = {&DataManager::AddBronzeBox, &DataManager::AddSilverBox,
                                               &DataManager::AddGoldBox, &DataManager::AddPetBox,
                                               &DataManager::AddDiamondBox};
  auto add = [](Add op, int n) {
    (GameEntry::Data()->*op)(n, false);
    // Refreshes after the add so the screen shows the new count; with no chest screen the boxes
    // are still added.
    if (UITreasureChests* ui = Ui()) ui->RefreshUI();
  };
  TestingRows rows;
  rows.Title("藏品宝箱");
  for (std::size_t i = 0; i < kAdds.size(); ++i)
    rows.Button("添加" + std::string(UITreasureChests::BoxNames[i]), [add, op = kAdds[i]] { add(op, 1); });
  rows.Line();
  for (std::size_t i = 0; i < kAdds.size(); ++i)
    rows.Input("添加" + std::string(UITreasureChests::BoxNames[i]), [add, op = kAdds[i]](const std::string& text) {
      const std::optional<int> n = ParseTestingInt(text);
      // Unlike the other menus, negative numbers are refused here: "-3" shows the tip, while "0"
      // passes and only refreshes the screen.
      if (!n || *n < 0) {
        GameEntry::Tips()->ShowTips("请输入非负整数");
        return;
      }
      add(op, *n);
    });
  return std::move(rows.list);
}

}  // namespace Ostrel
