#include "battle/sim/affixes/skill_affix_table.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "battle/sim/affixes/affix_makers.h"
#include "battle/sim/affixes/pending_affixes.h"

namespace Ostrel {

// The stance, the one class without an identifier: a marker that acts in no moment.
struct SkillAffixEffect_战斗姿态 : SkillAffixEffectData {};

namespace {

std::shared_ptr<SkillAffixEffectData> MakeStance() { return std::make_shared<SkillAffixEffect_战斗姿态>(); }

// One entry per identifier, in value order, then the stance.
// The list macro expands to entries the formatter cannot see.
// clang-format off
#define OSTREL_AFFIX_TABLE_ENTRY(ident, text) {text, &MakeSkillAffix_##ident},
constexpr SkillAffixRegistry::Entry kTable[] = {
    OSTREL_SKILL_AFFIX_EFFECT_IDS(OSTREL_AFFIX_TABLE_ENTRY)
    {SkillAffixRegistry::kStanceName, &MakeStance},
};
#undef OSTREL_AFFIX_TABLE_ENTRY
// clang-format on
static_assert(std::size(kTable) == static_cast<std::size_t>(IdCount<SkillAffixEffectID>()) + 1);

// The classes that override no hook: the artifacts' ultimates and 5-star
// skills (their attack reads the level), the pet statues (the pet's own
// attack), the equipment colours a lower colour of the same item tests, the
// weapon rage and special attacks that test theirs, the ones whose skill
// gains nothing from them, and the stance.
constexpr std::string_view kMarkers[] = {
    "破魔刀奥义2",
    "破魔刀奥义3",
    "破魔刀奥义4",
    "破魔刀奥义5",
    "巨神之握奥义2",
    "巨神之握奥义3",
    "巨神之握奥义4",
    "巨神之握奥义5",
    "破晓之剑奥义2",
    "破晓之剑奥义4",
    "雷霆裁决奥义2",
    "雷霆裁决奥义4",
    "雷霆裁决奥义5",
    "巨神之握技能1",
    "破晓之剑技能1",
    "雷霆裁决技能1",
    "神话小宝雕像技能0",
    "极电飞鸟雕像技能0",
    "舞狮小猪雕像技能0",
    "菲尔雕像技能0",
    "艾拉雕像技能0",
    "光辉之证橙",
    "勇士长刀红",
    "复活战袍橙",
    "复活战袍红",
    "天火之戒红",
    "守护指环橙",
    "守护指环红",
    "审判之戒橙",
    "寒冰泡泡橙",
    "寒冰泡泡红",
    "布质外衣橙",
    "布质外衣红",
    "无限战甲橙",
    "时空怀表橙",
    "时空怀表红",
    "术法之戒红",
    "河豚锤红",
    "海洋之心红",
    "生命符石橙",
    "生命符石红",
    "红耀戒指橙",
    "红耀戒指红",
    "银鳞胸甲橙",
    "银鳞胸甲红",
    "陨石之戒橙",
    "隐士斗篷橙",
    "隐士斗篷红",
    "霜风号角橙",
    "霜风号角红",
    "咸鱼剑红",
    "怒气技增伤50",
    "天使弓橙",
    "天火之戒橙",
    "电蚊拍红",
    "裂空剑红",
    "全局技能伤害减免15",
    "剑气飞刀火电系伤害减30",
    "反击伤害100",
    "怒气技伤害20",
    "护盾量30",
    "闪电伤害25",
    "初始怒气加50",
    "暴击伤害30",
    "电系伤害25",
    "飞刀伤害35",
    "天使弓红",
    "贪婪之眼橙",
    SkillAffixRegistry::kStanceName,
};

}  // namespace

std::span<const SkillAffixRegistry::Entry> SkillAffixTable() { return kTable; }

void InstallSkillAffixes() { SkillAffixRegistry::Install(kTable); }

std::span<const std::string_view> PendingSkillAffixes() {
  // Known only by making each class once: the table sees no class.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> found;
    for (const SkillAffixRegistry::Entry& e : kTable)
      if (dynamic_cast<const PendingAffix*>(e.maker().get())) found.push_back(e.name);
    return found;
  }();
  return names;
}

std::span<const std::string_view> MarkerSkillAffixes() { return kMarkers; }

}  // namespace Ostrel
