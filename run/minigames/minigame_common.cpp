/*
 * Stateless helpers in which a skill's icon frame name yields a quality index and that index picks
 * a caption key, while the rest wrap the reward row, the player's attribute sheet and the
 * learned-skills panel.
 */
#include "run/minigames/minigame_common.h"

#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "data/managers/player_data_manager.h"
#include "data/skills/skill_data.h"
#include "run/menu/ui_skills_learned.h"

namespace Ostrel::MiniGames {

int SkillQuality(const SkillData& skill) {
  const std::string& frame = skill.IconFrameName;
  // back() on an empty string is undefined, so an empty name leaves first.
  if (frame.empty()) return -1;
  const char digit = frame.back();
  return digit >= '1' && digit <= '3' ? digit - '1' : -1;
}

int SkillCardQuality(const SkillData& skill) {
  const int q = SkillQuality(skill);
  return q < 0 ? 0 : q;
}

std::string QualityText(int quality) {
  std::string text = UtilExtension::AsLocalization(
      kQualityKeys[static_cast<std::size_t>(quality >= 0 && quality < 3 ? quality : 0)]);
  // Only ASCII a-z is shifted, so the bytes of multi-byte UTF-8 characters stay intact.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

RewardData GoldReward(double amount) { return RewardData(RewardID::金币, static_cast<int>(amount)); }

float AccountAttribute(AttributeID id) {
  PlayerDataManager* player = GameEntry::PlayerData();
  // Missing player data reads as 0, just like a missing row.
  if (!player) return 0;
  const AttributeData* row = player->Sheet().Find(id);
  return row ? row->RealData() : 0.0f;
}

void OpenSkillsLearned(CharacterBase* hero) { UISkillsLearned::Show(hero); }

}  // namespace Ostrel::MiniGames
