#pragma once
// What the run's mini-game panels share: the quality of an offered skill
// card, the gold row they report, the account bonus on their gold, and the
// way to the hero's learned-skills list.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "data/tables/reward_tables.h"
#include "ids/attribute_ids.h"

namespace Ostrel {

class CharacterBase;
struct SkillData;

namespace MiniGames {

// Quality keys of a skill card by quality index.
inline constexpr std::array<std::string_view, 3> kQualityKeys = {"普通", "传说", "神话"};

// The quality index of a skill card: the last character of its icon frame
// is "1", "2" or "3", the index that digit minus one; -1 for any other frame.
int SkillQuality(const SkillData& skill);
// The quality index clamped to a card's sprite range (an unknown frame shows
// as normal).
int SkillCardQuality(const SkillData& skill);

// The quality's name for a card, localized and in capitals.
std::string QualityText(int quality);

// A private copy of the gold row with Reward set to the amount truncated.
RewardData GoldReward(double amount);

// The account attribute's RealData (0 when the sheet has no such row).
float AccountAttribute(AttributeID id);

// The hero's learned skills on top of a panel.
void OpenSkillsLearned(CharacterBase* hero);

}  // namespace MiniGames
}  // namespace Ostrel
