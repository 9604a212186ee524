// The level-list pass: every level has a theme of the theme table and enough
// days; every day can be drawn (its types), and what it names exists: its
// monsters, its fixed adventure event, its kill chest and its story text.
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "data/check/check_passes.h"
#include "data/check/check_texts.h"

namespace Ostrel::DataCheck {

namespace {

// The first level is the first launch's run; its settlement unlocks the shop
// and the starter pack only at day 25.
constexpr int kFirstLevelDays = 25;
// The chapter box aims at a third of the days.
constexpr int kMinDays = 3;

// The table has a row for the identifier value. A table that did not load is
// reported once, not again from every day naming it.
template <class E>
bool Names(const TableIndex& index, E id) {
  if (index.byText.empty()) return true;
  const int v = static_cast<int>(id);
  return v > 0 && v < static_cast<int>(index.byValue.size()) && index.byValue[static_cast<std::size_t>(v)] >= 0;
}

bool ListsTheme(const AdventureEventData& e, std::string_view theme) {
  return std::any_of(e.ThemeIDs.begin(), e.ThemeIDs.end(),
                     [&](const std::string& t) { return t == "ALL" || t == theme; });
}

class LevelChecks {
 public:
  LevelChecks(const DataSet& data, ProblemSink& sink) : data_(data), t_(data.tables), sink_(sink) {}

  void Level(int position, const LevelData& level) {
    const int row = position + 1;
    auto at = sink_.At(file_, row, {});
    const int theme = static_cast<int>(level.ThemeID);
    if (theme == 0 || !IsDefinedId(level.ThemeID))
      at.Error("ThemeID", fmt::format("{}不是关卡主题(LevelThemeID)的值", theme));
    else if (!Names(t_._LevelThemeIndex, level.ThemeID))
      at.Error("ThemeID", fmt::format("LevelTheme表中没有ID为{}的行", level.ThemeName()));
    if (!(level.HpHardness > 0)) at.Error("HpHardness", fmt::format("应大于0, 实为{}", level.HpHardness));
    if (!(level.AtkHardness > 0)) at.Error("AtkHardness", fmt::format("应大于0, 实为{}", level.AtkHardness));
    const int days = static_cast<int>(level.Days.size());
    if (days < kMinDays) at.Error("Days", fmt::format("只有{}天, 至少{}天", days, kMinDays));
    if (position == 0 && days >= kMinDays && days < kFirstLevelDays)
      at.Warning("Days", fmt::format("第一关只有{}天: 商店和新手礼包要在第一关存活{}天才解锁", days, kFirstLevelDays));

    int adventureDays = 0;
    for (int d = 0; d < days; ++d) {
      const DailyData& day = level.Days[static_cast<std::size_t>(d)];
      Day(at, row, fmt::format("Days[{}].", d), day);
      if (day.HasType(LevelEventType::Adventure)) ++adventureDays;
    }
    // More adventure days than events: a run uses them all up and starts again.
    if (IsDefinedId(level.ThemeID) && level.ThemeID != LevelThemeID::None) {
      const auto events = std::count_if(t_._AdventureEventDatas.begin(), t_._AdventureEventDatas.end(),
                                        [&](const auto& e) { return ListsTheme(e, level.ThemeName()); });
      if (events > 0 && adventureDays > events)
        at.Warning("Days", fmt::format("有{}天可能是奇遇日, 而主题{}只有{}个奇遇事件, 一次冒险中会重复", adventureDays,
                                       level.ThemeName(), events));
    }
  }

  void Texts() {
    if (data_.localization.size() == 0) return;  // the file did not read: reported by its reader
    const LocalizationTable& table = data_.localization;
    CheckKeyUses(
        keys_, [&table](std::string_view key) { return table.Find(key); }, sink_);
  }

 private:
  void Day(const ProblemSink::Row& at, int row, const std::string& prefix, const DailyData& day) {
    auto field = [&](std::string_view name) { return prefix + std::string(name); };
    if (day.Types.empty()) at.Error(field("Types"), "不能为空");
    for (std::size_t i = 0; i < day.Types.size(); ++i)
      if (LevelEventTypeName(day.Types[i]).empty())
        at.Error(fmt::format("{}Types[{}]", prefix, i),
                 fmt::format("{}不是天的类型(0幸运, 1故事, 2战斗, 3奇遇)", static_cast<int>(day.Types[i])));

    if (day.HasType(LevelEventType::Story) && day.StoryKey.empty()) at.Error(field("StoryKey"), "故事日应有故事文本");
    if (!day.StoryKey.empty()) keys_.push_back({day.StoryKey, file_, row, {}, field("StoryKey")});

    const AdventureEventID event = day.AdventureEventID;
    if (!IsDefinedId(event)) {
      at.Error(field("AdventureEventID"), fmt::format("{}不是奇遇事件(AdventureEventID)的值", static_cast<int>(event)));
    } else if (event != AdventureEventID::None) {
      if (!Names(t_._AdventureEventIndex, event))
        at.Error(field("AdventureEventID"), fmt::format("AdventureEvent表中没有ID为{}的行", IdName(event)));
      if (!day.HasType(LevelEventType::Adventure))
        at.Warning(field("AdventureEventID"),
                   fmt::format("这一天不会是奇遇日, 固定的奇遇事件{}不会出现", IdName(event)));
    }

    Monster(at, field("Monster1"), day.Monster1);
    Monster(at, field("Monster2"), day.Monster2);
    if (day.HasType(LevelEventType::Battle) && day.Monster1 == MonsterID::None)
      at.Error(field("Monster1"), "战斗日应有怪物");
    if (day.Monster1 == MonsterID::None && day.Monster2 != MonsterID::None)
      at.Error(field("Monster2"), "只有第二个怪物而没有第一个");
    if (day.MonsterRare < 0 || day.MonsterRare > 2)
      at.Error(field("MonsterRare"), fmt::format("应在0到2之间(普通, 精英, 首领), 实为{}", day.MonsterRare));
    if (day.BoxRare < 0 || day.BoxRare > 2)
      at.Error(field("BoxRare"), fmt::format("应在0到2之间, 实为{}", day.BoxRare));

    const RewardID box = day.RewardBoxID;
    if (box != RewardID::None) {
      if (!IsDefinedId(box) || !Names(t_._RewardIndex, box)) {
        at.Error(field("RewardBoxID"), fmt::format("Reward表中没有编号为{}的行", static_cast<int>(box)));
      } else if (static_cast<int>(box) < static_cast<int>(RewardID::青铜宝箱) ||
                 static_cast<int>(box) > static_cast<int>(RewardID::钻石宝箱)) {
        at.Warning(field("RewardBoxID"), fmt::format("{}不是宝箱: 结算只发放宝箱(青铜宝箱到钻石宝箱)", IdName(box)));
      }
    }
  }

  void Monster(const ProblemSink::Row& at, const std::string& field, MonsterID id) {
    if (id == MonsterID::None) return;
    if (!IsDefinedId(id)) at.Error(field, fmt::format("{}不是怪物(MonsterID)的值", static_cast<int>(id)));
    else if (!Names(t_._MonsterIndex, id)) at.Error(field, fmt::format("Monster表中没有ID为{}的行", IdName(id)));
  }

  const DataSet& data_;
  const TableSet& t_;
  ProblemSink& sink_;
  const std::string file_{LevelList::kFile};
  std::vector<KeyUse> keys_;
};

}  // namespace

void CheckLevelList(const DataSet& data, ProblemSink& sink) {
  const LevelList& list = data.levels;
  if (!list.loaded) return;  // missing or unreadable: reported by its reader
  if (list.levels.empty()) {
    sink.Error(std::string(LevelList::kFile), 0, {}, {}, "没有关卡");
    return;
  }
  LevelChecks checks(data, sink);
  for (int i = 0; i < static_cast<int>(list.levels.size()); ++i)
    checks.Level(i, list.levels[static_cast<std::size_t>(i)]);
  checks.Texts();
}

}  // namespace Ostrel::DataCheck
