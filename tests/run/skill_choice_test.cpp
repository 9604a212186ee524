// The skill choice: the rarity roll and its odds, the offers (upgrades only,
// padding), the order of its events on a pick and on the advert take-all,
// the refresh button's forms, and the holder's skill sent as its upgrade.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/core/random.h"
#include "run/skills/skill_item.h"
#include "run/menu/ui_skills_learned.h"
#include "run/skills/ui_choose_skill.h"
#include "run_fixture.h"

namespace runtest {
namespace {

using UI::UIChooseSkill::SkillItem;

// The skill events in the order they were sent: (event, skill ID or amount).
class SkillEvents {
 public:
  // The handlers hold a pointer to this object, so it has to stay where it was built until the
  // destructor unregisters them. Events sent before its construction are not in the list, which is
  // why tests create it just before the step they watch.
  SkillEvents() {
    for (EventID id : {EventID::AddBattleExp, EventID::GetNewSkill, EventID::SkillLevelUp})
      subs_.push_back(EventManager::Register(id, [this](int e, const EventArgs& args) {
        std::string what;
        if (!args.empty()) {
          // any_cast on a pointer gives null for another type and does not throw. The first
          // argument may thus be a skill or a number; for anything else the text stays empty.
          if (const auto* s = std::any_cast<std::shared_ptr<SkillData>>(&args[0])) what = (*s)->ID;
          else if (const auto* n = std::any_cast<int>(&args[0])) what = std::to_string(*n);
        }
        sent.push_back({static_cast<EventID>(e), what});
      }));
  }
  // Without this a later event would call a handler that writes into a destroyed list.
  ~SkillEvents() {
    for (auto& s : subs_) EventManager::UnRegister(s);
  }
  std::vector<std::pair<EventID, std::string>> sent;

 private:
  std::vector<EventSubscription> subs_;
};

class SkillChoiceTest : public RunFixture {
 protected:
  // A run on a level of story days, so that nothing else happens meanwhile.
  UIBattleScene* StartRun() {
    MakeLevel(1, std::vector<DaySpec>(6));
    UIBattleScene* s = Open(1);
    StepFixedSeconds(1);
    return s;
  }
  static UIChooseSkill* Choose(UIPanelDataPtr record = nullptr) {
    auto* panel = GameEntry::UI()->OpenUI<UIChooseSkill>(UILevel::PopUI, std::move(record));
    return panel;
  }
  // A type of -1 leaves the rarity to the roll, while 0, 1 and 2 ask for Normal, Legend and Myth.
  // The experience is what the panel sends back with AddBattleExp when it closes. Without a run
  // screen the hero is null.
  std::shared_ptr<UIChooseSkillData> Record(int type = -1, bool allUpdate = false, int exp = 0) {
    auto r = std::make_shared<UIChooseSkillData>();
    r->CharacterBase = Scene() ? Scene()->Player : nullptr;
    r->ChooseType = type;
    r->IsAllUpdate = allUpdate;
    r->Exp = exp;
    return r;
  }
  // The refresh button depends on this flag: while it is false the button stays hidden, even with
  // re-rolls left.
  static void Settled(bool settled) { GameEntry::GameData()->SetBool("UISettlementFirstClose", settled); }
  // A reference into the running level, so a count changed through it is the one the panel reads
  // and uses up.
  static LevelData& Run() { return *Levels().CurLevelData(); }
  // The hero takes catalogue skills that can still level up.
  static void GiveUpgradeable(PlayerInBattle& hero, int count) {
    int given = 0;
    for (const auto& s : GameEntry::Skill()->SkillDatas) {
      if (given == count) break;
      // Entries already held are passed over, so the count is reached with different skills. Those
      // taken are the catalogue's shared entries, not copies.
      if (!s->CanLevelUp || !s->HasType(SkillType::Normal) || s->HasGet) continue;
      hero.OnGet(s, true);
      ++given;
    }
    // A fatal assertion leaves this helper only; the calling test goes on after it.
    ASSERT_EQ(given, count);
  }
};

struct OddsCase {
  const char* name;
  float a, b;
  // The expected shares in the order Normal, Legend, Myth, which are also the numbers the roll
  // returns.
  std::array<double, 3> odds;
};

class RarityOddsTest : public ::testing::TestWithParam<OddsCase> {};

TEST_P(RarityOddsTest, RaritiesComeWithTheirWeights) {
  // A fixed seed makes the rolls the same on each run, so the test cannot fail by chance now and
  // then.
  engine::Random::Seed(7);
  // With 40000 rolls the standard error of a share is at most 0.0025, so the allowed 0.01 is four
  // times that and still notices a shifted weight.
  constexpr int kRolls = 40000;
  std::array<int, 3> seen{};
  for (int i = 0; i < kRolls; ++i) {
    const int r = UIChooseSkill::RollRarity(GetParam().a, GetParam().b);
    // Fatal, because the value is used as an index on the next line.
    ASSERT_TRUE(r >= 0 && r < 3) << r;
    ++seen[static_cast<std::size_t>(r)];
  }
  for (std::size_t q = 0; q < 3; ++q)
    EXPECT_NEAR(static_cast<double>(seen[q]) / kRolls, GetParam().odds[q], 0.01) << "rarity " << q;
}

// The weights are 0.8 - a - b, 0.15 + a and 0.05 + b. With 0.1 and 0.2 that gives 0.5, 0.25 and
// 0.25. With 0.5 and 0.4 Normal falls to -0.1, and the shortfall comes off Legend: 0.65 - 0.1 =
// 0.55, while Myth keeps its 0.45.
INSTANTIATE_TEST_SUITE_P(Chances, RarityOddsTest,
                         ::testing::Values(OddsCase{"no extra chance", 0, 0, {0.8, 0.15, 0.05}},
                                           OddsCase{"extra legend and myth", 0.1f, 0.2f, {0.5, 0.25, 0.25}},
                                           // The extra chances use up Normal's share: it is never rolled.
                                           OddsCase{"extras of exactly Normal's share", 0.5f, 0.3f, {0, 0.65, 0.35}},
                                           OddsCase{"extras beyond Normal's share", 0.5f, 0.4f, {0, 0.55, 0.45}}),
                         testsupport::NameField{});

TEST_F(SkillChoiceTest, TheRollReadsTheAccountsExtraChancesAsPercents) {
  StartRun();
  // 100 % extra myth chance: weights -0.2, 0.15, 1.05, so only Myth lands.
  GameEntry::PlayerData()->SetAttributeDataRealData(AttributeID::额外神话技能出现概率, 100);
  // Repeated because one roll proves little: Myth comes up in 5 percent of the rolls even without
  // the bonus.
  for (int i = 0; i < 20; ++i) {
    UIChooseSkill* panel = Choose(Record());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_picking, 2);
    GameEntry::UI()->CloseUI(panel);
    StepFixedFrames(1);
  }
}

TEST_F(SkillChoiceTest, AGivenRarityShowsItsBannerAndOffersAndKeepsItAcrossRerolls) {
  StartRun();
  Settled(true);
  // Two free re-rolls match the two presses in the loop, so neither of them falls through to the
  // advert.
  Run().RefreshSkillTimes = 2;
  UIChooseSkill* panel = Choose(Record(1));
  ASSERT_NE(panel, nullptr);
  for (int roll = 0; roll < 3; ++roll) {
    SCOPED_TRACE(roll);
    // The cards come in over time; the wait lets them all be shown before they are checked.
    StepFixedSeconds(1.5);
    EXPECT_EQ(panel->_picking, 1);
    EXPECT_FALSE(panel->SkillHightNormal->activeSelf());
    EXPECT_TRUE(panel->SkillHightLegendary->activeSelf());
    EXPECT_FALSE(panel->SkillHightMythic->activeSelf());
    ASSERT_EQ(panel->skillDataList.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const SkillData& offer = *panel->skillDataList[i];
      // The attack pads out a group that has too few skills, whatever the rarity, so it is exempt
      // from the check.
      if (offer.ID != "攻击") {
        EXPECT_TRUE(offer.HasType(SkillType::Legend)) << offer.ID;
      }
      EXPECT_TRUE(panel->skillItems[i]->gameObject()->activeSelf());
      EXPECT_EQ(panel->skillItems[i]->TitleText->text(), offer.Name());
    }
    // Not pressed after the third look: with the free re-rolls gone, the button would grant the
    // offers through the advert.
    if (roll < 2) panel->UseRefreshButton();
  }
  EXPECT_EQ(Run().RefreshSkillTimes, 0);
}

TEST_F(SkillChoiceTest, AGradeOutsideTheRaritiesIsHeldToTheNearestOne) {
  StartRun();
  // 7 is held to Myth and -5 to Normal. Below zero only -1 is shown to mean a roll, so -5 must not
  // end up as a random rarity.
  for (auto [given, shown] : {std::pair{7, 2}, std::pair{-5, 0}}) {
    UIChooseSkill* panel = Choose(Record(given));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_picking, shown) << given;
    EXPECT_EQ(panel->skillDataList.size(), 3u);
    for (const auto& offer : panel->skillDataList) EXPECT_NE(offer, nullptr);
    GameEntry::UI()->CloseUI(panel);
    StepFixedFrames(1);
  }
}

TEST_F(SkillChoiceTest, AllUpgradesOffersOnlyHeldSkillsAndAPickRaisesOne) {
  UIBattleScene* s = StartRun();
  // Four held skills are one more than the three cards need, so the panel can be filled with
  // upgrades alone.
  GiveUpgradeable(*s->Player, 4);
  SkillEvents events;
  UIChooseSkill* panel = Choose(Record(-1, true));
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(1.5);
  ASSERT_EQ(panel->skillDataList.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const SkillData& offer = *panel->skillDataList[i];
    EXPECT_TRUE(offer.HasGet) << offer.ID;
    // The offer still stands at level 1, but its card already shows what the pick would bring: a
    // plus after the name and the level-2 description.
    EXPECT_EQ(offer.Level, 1);
    EXPECT_EQ(panel->skillItems[i]->TitleText->text(), offer.Name() + "+");
    EXPECT_EQ(panel->skillItems[i]->DesText->text(), UtilExtension::AsLocalization(offer.ID + "Lv2描述"));
  }
  // Copied before the press, since the pick closes the panel.
  const std::string picked = panel->skillDataList[1]->ID;
  panel->skillItems[1]->Button->Press();
  // The close hands the experience back before the pick goes out.
  EXPECT_EQ(events.sent, (std::vector<std::pair<EventID, std::string>>{{EventID::AddBattleExp, "0"},
                                                                       {EventID::SkillLevelUp, picked}}));
  std::shared_ptr<SkillData> held;
  for (const auto& k : s->Player->CurSkills())
    if (k->ID == picked) held = k;
  ASSERT_NE(held, nullptr);
  // The event alone is not enough: the hero's own skill must have gone from 1 to 2.
  EXPECT_EQ(held->Level, 2);
  EXPECT_EQ(GameEntry::UI()->GetUI<UIChooseSkill>(), nullptr);
}

TEST_F(SkillChoiceTest, AllUpgradesWithTooFewToRaiseMakesOrdinaryOffers) {
  UIBattleScene* s = StartRun();
  // Two held skills cannot fill three cards, so the request for upgrades falls back to offers of
  // the given rarity, here Normal.
  GiveUpgradeable(*s->Player, 2);
  UIChooseSkill* panel = Choose(Record(0, true));
  ASSERT_NE(panel, nullptr);
  // Three ordinary offers of the rarity; a held skill may be among them (its pick raises it), but
  // the two held ones cannot fill the panel.
  ASSERT_EQ(panel->skillDataList.size(), 3u);
  int held = 0;
  for (const auto& offer : panel->skillDataList) {
    EXPECT_TRUE(offer->HasType(SkillType::Normal)) << offer->ID;
    // The flag adds 1 for a held skill and 0 otherwise.
    held += offer->HasGet;
  }
  EXPECT_LE(held, 2);
}

TEST_F(SkillChoiceTest, AnEmptyGroupOffersThreeAttacks) {
  StartRun();
  // Emptied in the manager itself, so the panel finds nothing in the group and has to pad all
  // three cards.
  GameEntry::Skill()->SkillGroupDatas[static_cast<std::size_t>(SkillType::Myth)].SkillDatas.clear();
  UIChooseSkill* panel = Choose(Record(2));
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(1.5);
  ASSERT_EQ(panel->skillDataList.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(panel->skillDataList[i]->ID, "攻击");
    EXPECT_TRUE(panel->skillItems[i]->gameObject()->activeSelf());
  }
}

TEST_F(SkillChoiceTest, TheRefreshButtonWaitsForTheFirstSettlementThenTurnsToTheAdvert) {
  StartRun();
  // Both kinds of re-roll are available, so when the button is hidden below, the flag must be the
  // reason.
  Run().RefreshSkillTimes = 1;
  Run().RefreshSkillTimesByAds = 2;
  Settled(false);
  UIChooseSkill* panel = Choose(Record());
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(1.5);
  EXPECT_FALSE(panel->RefreshButton->gameObject()->activeSelf()) << "hidden on a first run even with re-rolls left";
  GameEntry::UI()->CloseUI(panel);
  StepFixedFrames(1);

  Settled(true);
  panel = Choose(Record());
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->RefrushButtonContainer->gameObject()->activeSelf()) << "no re-roll while the cards come";
  StepFixedSeconds(1.5);
  EXPECT_TRUE(panel->RefrushButtonContainer->gameObject()->activeSelf());
  EXPECT_TRUE(panel->RefreshButton->gameObject()->activeSelf());
  // While free re-rolls remain, the label carries their number and nothing of the advert is shown.
  EXPECT_EQ(panel->RefreshText->text(), UtilExtension::AsLocalization("刷新") + " (1)");
  EXPECT_FALSE(panel->AdImg->activeSelf());
  EXPECT_FALSE(panel->AdText->gameObject()->activeSelf());

  // Spends the last free re-roll, which turns the button to its advert form at once; 2/3 shows the
  // two advert uses left.
  panel->UseRefreshButton();
  EXPECT_EQ(Run().RefreshSkillTimes, 0);
  EXPECT_EQ(panel->RefreshText->text(), "       (2/3)");
  EXPECT_TRUE(panel->AdImg->activeSelf());
  EXPECT_TRUE(panel->AdText->gameObject()->activeSelf());

  Run().RefreshSkillTimesByAds = 0;
  // The count was changed behind the panel's back, so the button has to be redrawn by hand.
  panel->UpdateRefreshButtonUI();
  EXPECT_FALSE(panel->RefreshButton->gameObject()->activeSelf()) << "nothing left to use";
}

TEST_F(SkillChoiceTest, AReRollSendsNothingAndTheAdvertThenGrantsEveryOfferAndClosesOnce) {
  UIBattleScene* s = StartRun();
  Settled(true);
  Run().RefreshSkillTimes = 1;
  Run().RefreshSkillTimesByAds = 2;
  UIChooseSkill* panel = Choose(Record(0, false, 12));
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(1.5);
  {
    // Lives only in this block, so the watch on the re-roll ends before the advert's events are
    // recorded in a list of their own.
    SkillEvents quiet;
    // With one free re-roll left, this press uses it. The same call further down finds none and
    // goes to the advert.
    panel->UseRefreshButton();
    StepFixedSeconds(1.5);
    EXPECT_TRUE(quiet.sent.empty()) << "a re-roll only deals new cards";
    EXPECT_EQ(GameEntry::UI()->GetUI<UIChooseSkill>(), panel);
  }
  // Built before the press, because the grant itself marks the skills as held and would change
  // which event is expected. The experience comes last here, whereas a single pick sends it first.
  std::vector<std::pair<EventID, std::string>> want;
  for (const auto& offer : panel->skillDataList)
    want.push_back({offer->HasGet ? EventID::SkillLevelUp : EventID::GetNewSkill, offer->ID});
  want.push_back({EventID::AddBattleExp, "12"});
  const std::size_t before = s->Player->CurSkills().size();
  SkillEvents events;
  panel->UseRefreshButton();
  ASSERT_TRUE(RunFor([&] { return GameEntry::UI()->GetUI<UIChooseSkill>() == nullptr; }, 2));
  EXPECT_EQ(events.sent, want);
  // One advert use is spent, 2 to 1, although three skills were granted.
  EXPECT_EQ(Run().RefreshSkillTimesByAds, 1);
  // Three distinct new skills, unless the padding repeated the attack (refused as a duplicate).
  EXPECT_GE(s->Player->CurSkills().size(), before + 1);
}

TEST_F(SkillChoiceTest, AFailedAdvertChangesNothing) {
  StartRun();
  Settled(true);
  Run().RefreshSkillTimes = 0;
  Run().RefreshSkillTimesByAds = 2;
  GameEntry::GameData()->SetInt(AdsManager::LimitKey("全选技能"), 0);  // no views left today
  UIChooseSkill* panel = Choose(Record());
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(1.5);
  // A copy of the list, holding the same skill pointers, so the later comparison notices a new
  // deal as well as a changed order.
  const SkillList offers = panel->skillDataList;
  SkillEvents events;
  panel->UseRefreshButton();
  StepFixedSeconds(1);
  EXPECT_TRUE(events.sent.empty());
  // The use is counted only when the advert succeeds, so the 2 must still be there.
  EXPECT_EQ(Run().RefreshSkillTimesByAds, 2);
  EXPECT_EQ(GameEntry::UI()->GetUI<UIChooseSkill>(), panel);
  EXPECT_EQ(panel->skillDataList, offers);
}

TEST_F(SkillChoiceTest, ASkillTheHeroHoldsAsACopyIsOfferedAndSentAsItsUpgrade) {
  UIBattleScene* s = StartRun();
  // The hero's own copy; the catalogue's shared entry still reads HasGet false.
  std::shared_ptr<SkillData> copy = GameEntry::Skill()->GetSkillData("普攻强化");
  ASSERT_NE(copy, nullptr);
  // The copy is marked as held while the shared entry is not. Whoever reads HasGet on the
  // catalogue's entry would take the skill for a new one.
  s->Player->OnGet(copy, true);
  std::shared_ptr<SkillData> shared = GameEntry::Skill()->GetRealSkillData("普攻强化");
  ASSERT_FALSE(shared->HasGet);
  UIChooseSkill* panel = Choose(Record(0));
  ASSERT_NE(panel, nullptr);
  // Put into the first slot by hand, since the random deal may not offer it; the call after this
  // draws the cards again from the changed list.
  panel->skillDataList[0] = shared;
  panel->DoChooseSkillAnimation();
  StepFixedSeconds(1.5);
  // The plus shows that the card goes by what the hero holds and not by the flag on the offered
  // entry.
  EXPECT_EQ(panel->skillItems[0]->TitleText->text(), shared->Name() + "+");
  SkillEvents events;
  panel->PickOffer(0);
  // The first event is the experience handed back by the close and the second is the pick.
  ASSERT_EQ(events.sent.size(), 2u);
  EXPECT_EQ(events.sent[1], (std::pair<EventID, std::string>{EventID::SkillLevelUp, "普攻强化"}));
  EXPECT_EQ(copy->Level, 2) << "the hero's own copy is raised";
}

TEST_F(SkillChoiceTest, TheSkillButtonOpensTheLearnedSkillsOfThePanelsHero) {
  UIBattleScene* s = StartRun();
  UIChooseSkill* panel = Choose(Record());
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(1.5);
  EXPECT_TRUE(panel->Skill->gameObject()->activeSelf());
  panel->Skill->Press();
  StepFixedFrames(1);
  UISkillsLearned* learned = GameEntry::UI()->GetUI<UISkillsLearned>();
  ASSERT_NE(learned, nullptr);
  EXPECT_EQ(learned->Data()->CharacterBase, s->Player);
  EXPECT_FALSE(learned->Data()->IsSettingLayout) << "the list, not the pause menu";
  EXPECT_EQ(GameEntry::UI()->GetUI<UIChooseSkill>(), panel) << "the choice stays open under it";
  // The list is already open over the choice; the second tap must find it and not add another.
  panel->Skill->Press();
  StepFixedFrames(1);
  EXPECT_EQ(GameEntry::UI()->GetUI<UISkillsLearned>(), learned) << "a second tap opens no second list";
}

TEST_F(SkillChoiceTest, TheDevicesBackDoesNotThrowThePickAway) {
  StartRun();
  // The 20 would appear as an AddBattleExp event if Back closed the panel, so the empty event list
  // below also proves that it stayed open.
  UIChooseSkill* panel = Choose(Record(-1, false, 20));
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(1.5);
  SkillEvents events;
  EXPECT_FALSE(GameEntry::NavigationBar()->Back());
  StepFixedFrames(2);
  EXPECT_EQ(GameEntry::UI()->GetUI<UIChooseSkill>(), panel);
  EXPECT_TRUE(events.sent.empty());
}

TEST_F(SkillChoiceTest, WithoutARunScreenTheDefaultRecordStillMakesThreeCards) {
  // The record is of the base type and carries none of the choice's fields, so the panel has to
  // work from its defaults: no hero and no experience.
  UIChooseSkill* panel = Choose(std::make_shared<UIPanelData>());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Hero(), nullptr);
  StepFixedSeconds(1.5);
  EXPECT_EQ(panel->skillDataList.size(), 3u);
  SkillEvents events;
  panel->PickOffer(2);
  EXPECT_EQ(events.sent.front(), (std::pair<EventID, std::string>{EventID::AddBattleExp, "0"}));
  panel->PickOffer(2);  // a second tap on a closed panel does nothing
  // Both events come from the first pick, the experience and the skill.
  EXPECT_EQ(events.sent.size(), 2u);
}

TEST_F(SkillChoiceTest, TheCloseRunsItsActionBeforeHandingTheExperienceBack) {
  StartRun();
  SkillEvents events;
  auto record = Record(-1, false, 7);
  // Written into the same list as the real events, with None as its mark, so one comparison shows
  // where the action falls among them.
  record->onClose = [&events] { events.sent.push_back({EventID::None, "onClose"}); };
  UIChooseSkill* panel = Choose(record);
  ASSERT_NE(panel, nullptr);
  StepFixedSeconds(1.5);
  const std::string picked = panel->skillDataList[0]->ID;
  panel->PickOffer(0);
  // The full order of a pick: the close runs its action, then hands back the 7, and the skill goes
  // out last.
  EXPECT_EQ(events.sent,
            (std::vector<std::pair<EventID, std::string>>{
                {EventID::None, "onClose"}, {EventID::AddBattleExp, "7"}, {EventID::GetNewSkill, picked}}));
}

}  // namespace
}  // namespace runtest
