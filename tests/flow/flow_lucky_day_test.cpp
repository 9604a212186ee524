// A lucky day's big win in the booted game: the outcome that pays gold and a
// skill opens the skill choice for the card's hero one second after the card
// has settled, and no other outcome opens it. Nothing is installed here: the
// card is one the run screen hands out, the game wires the rest.
#include <gtest/gtest.h>

#include <string>

#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/ui/ui_splash.h"
#include "data/managers/level_manager.h"
#include "flow_fixture.h"
#include "run/events/ui_level_event_info.h"
#include "run/skills/ui_choose_skill.h"

namespace flowtest {
namespace {

class LuckyDayTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    // Two levels passed or fewer: a big win never opens a mini-game, so its
    // outcome is gold with a skill, healing, health or attack.
    GameEntry::Level()->SetPassedLevel(1);
    ReachHome();
  }
  UIBattleScene* StartFromHome() {
    if (!Click("UIRoot/Common/UIHome/Start")) return nullptr;
    if (!RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps)) return nullptr;
    return Panel<UIBattleScene>();
  }
  // A card of the run whose every roll is a big win (the shipped rows, the other thresholds at 0).
  static UILevelEventInfo* BigWinCard(UIBattleScene& s) {
    UILevelEventInfo* card = s.CreateEventInfo();
    if (!card) return nullptr;
    for (LuckyEventData& row : card->LuckyEventDatas)
      row.Probability = row.Type == LuckyEventType::BigWin ? 100.0f : 0.0f;
    return card;
  }
  static std::string SkillMessage(const UILevelEventInfo& card) {
    for (const LuckyEventData& row : card.LuckyEventDatas)
      if (row.Type == LuckyEventType::BigWin && !row.GetSkillKeys.empty())
        return UtilExtension::AsLocalization(row.GetSkillKeys.front());
    return {};
  }
};

TEST_F(LuckyDayTest, TheGoldAndSkillBigWinOpensTheSkillChoiceForTheHeroOneSecondLater) {
  UIBattleScene* s = StartFromHome();
  ASSERT_NE(s, nullptr);
  StepSeconds(1);
  ASSERT_EQ(Panel<UIChooseSkill>(), nullptr);
  int skillWins = 0, otherWins = 0;
  for (int i = 0; i < 40 && skillWins < 2; ++i) {
    UILevelEventInfo* card = BigWinCard(*s);
    ASSERT_NE(card, nullptr);
    const std::string skillMessage = SkillMessage(*card);
    ASSERT_FALSE(skillMessage.empty()) << "the shipped big win has its skill words";
    ASSERT_EQ(card->ShowLuckyInfo(s->CurDay, 0, 0, {}), LuckyEventType::BigWin);
    const bool skill = card->Message() == skillMessage;
    // The card settles in a quarter second; the choice follows a second after.
    StepSeconds(0.25 + 0.9);
    EXPECT_EQ(Panel<UIChooseSkill>(), nullptr) << "card " << i << ": too early";
    StepSeconds(0.3);
    UIChooseSkill* pick = Panel<UIChooseSkill>();
    if (!skill) {
      ++otherWins;
      EXPECT_EQ(pick, nullptr) << "card " << i << " (" << card->Message() << ") offers no skill";
      continue;
    }
    ++skillWins;
    ASSERT_NE(pick, nullptr) << "card " << i << ": the skill choice never opened";
    EXPECT_EQ(pick->Data()->CharacterBase, static_cast<CharacterBase*>(s->Player)) << "for the card's hero";
    EXPECT_EQ(pick->Data()->ChooseType, -1) << "its rarity rolled";
    EXPECT_FALSE(pick->Data()->IsAllUpdate);
    EXPECT_EQ(pick->Data()->Exp, 0);
    UI()->CloseUI(pick);
    StepFrames(1);
  }
  EXPECT_GT(skillWins, 0) << "no gold-and-skill outcome in 40 big wins";
  EXPECT_GT(otherWins, 0);
}

}  // namespace
}  // namespace flowtest
