/*
 * Turns the affix IDs of a lifecycle row into live effects and runs them when a moment fires. Init
 * comes before DoExecute: it replaces each ID-only entry with an object from the registry, its
 * ValueUp taken from the affix table, and DoExecute then calls the hooks on whatever the list
 * holds.
 */
#include "data/skills/skill_lifecycle_data.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/format/color_helper.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "engine/core/log.h"

namespace Ostrel {

const std::shared_ptr<const SkillLifecycleData>& SkillLifecycleData::Empty() {
  static const std::shared_ptr<const SkillLifecycleData> empty = std::make_shared<const SkillLifecycleData>();
  return empty;
}

SkillLifecycleData SkillLifecycleData::WithoutEffects() const {
  // Copied whole so that a field added later comes along too.
  SkillLifecycleData c(*this);
  // An effect that keeps this copy would otherwise hold a reference to itself through the list and
  // never be freed. Swapping with a temporary also gives back the capacity, which clear() would
  // keep.
  std::vector<std::shared_ptr<SkillAffixEffectData>>().swap(c.SkillAffixEffectDatas);
  return c;
}

void SkillLifecycleData::Init(std::string_view skillID, int level) {
  BelongSkillID = std::string(skillID);
  SkillLv = level;
  // Built aside so that a throw leaves the old list in place; BelongSkillID and SkillLv have
  // already changed by then.
  std::vector<std::shared_ptr<SkillAffixEffectData>> fresh;
  fresh.reserve(SkillAffixEffectDatas.size());
  for (const auto& entry : SkillAffixEffectDatas) {
    if (!entry) continue;
    auto made = SkillAffixRegistry::Create(entry->ID);
    if (!made) {
      engine::log::Error(ColorHelper::ToColorText(skillID, ColorHelper::EColorType::GainsText) + "未实现" +
                         ColorHelper::ToColorText(entry->ID, ColorHelper::EColorType::DangerousText) + "词条效果");
      continue;
    }
    const SkillAffixEffectData* row = GameEntry::Data()->GetSkillAffixEffectData(std::string_view(entry->ID));
    if (!row) throw std::runtime_error(fmt::format("技能{}的词条{}在词条表中没有行", skillID, entry->ID));
    // Keeping the ID lets Init run again on live effects, since it reads nothing else from the old
    // entries.
    made->ID = entry->ID;
    made->ValueUp = row->ValueUp;
    fresh.push_back(std::move(made));
  }
  SkillAffixEffectDatas = std::move(fresh);
}

void SkillLifecycleData::DoExecute(SkillLifecycleID id, const SkillArgs& param) {
  if (id == SkillLifecycleID::None || !IsDefinedId(id)) return;
  // Index loop with a held reference: a hook may rebuild this very list.
  if (ID == IdName(id)) {
    for (std::size_t i = 0; i < SkillAffixEffectDatas.size(); ++i) {
      auto effect = SkillAffixEffectDatas[i];
      if (effect) effect->DoExecute(param);
    }
    return;
  }
  if ((id == SkillLifecycleID::反击时 || id == SkillLifecycleID::连击时) && ID == IdName(SkillLifecycleID::普攻时)) {
    if (SkillAffixEffectDatas.empty()) return;
    // Fetched only when there are effects, so an empty lifecycle needs no hit in param.
    DMGData& hit = SkillHitArg(param, 0);
    for (std::size_t i = 0; i < SkillAffixEffectDatas.size(); ++i) {
      auto effect = SkillAffixEffectDatas[i];
      if (effect) effect->OnBasicAttack(hit);
    }
  }
}

}  // namespace Ostrel
