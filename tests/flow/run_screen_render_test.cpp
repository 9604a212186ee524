// The run screen drawn off-screen in both languages, once while the hero
// walks and once in a fight: the scene's layers, the hero and its monsters
// are on the picture where the screen places them.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "battle/sim/skeleton_effect.h"
#include "core/localization/localization_manager.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/tables/level_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_renderer.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "core/widgets/my_text.h"
#include "run/events/ui_daily_icon_info.h"
#include "run/events/ui_level_event_info.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/scene/bg_move_control.h"
#include "core/ui/ui_splash.h"
#include "support/png.h"
#include "support/test_support.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class RunScreenRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    // Level 1: the story, then a fight of two.
    LevelData& level = GameEntry::Level()->LevelDatas[1];
    level.Days.resize(3);
    for (DailyData& day : level.Days) {
      day.Types = {LevelEventType::Story};
      day.AdventureEventID = AdventureEventID::None;
    }
    level.Days[1].Types = {LevelEventType::Battle};
    level.Days[1].Monster1 = MonsterID::蜥蜴兵;
    level.Days[1].Monster2 = MonsterID::小混混;
    level.Days[1].MonsterRare = 0;
  }

  testsupport::Png Shot(const std::string& what) { return Picture("run_screen_" + what + "_" + GetParam().name); }

  double BodyShare(const testsupport::Png& png, CharacterBase* fighter, FigureKind kind) const {
    engine::GameObject* body = fighter->SpAnim->visual()->Find("Body");
    const engine::Color colour = FigureColor(kind);
    return body ? Share(png, body, [&](Pixel p) { return Near(p, colour, 16); }) : 0;
  }
};

TEST_P(RunScreenRenderTest, TheHeroWalksThroughTheSceneAndFightsTwoMonsters) {
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  StepSeconds(1.5);
  {
    const testsupport::Png png = Shot("walking");
    ASSERT_TRUE(png.ok());
    EXPECT_GT(BodyShare(png, s->Player, FigureKind::Hero), 0.4) << "the hero stands in the scene";
    // The front layer fills the scene's lower band on either side of the hero.
    engine::RectTransform* tile = s->BgMoveControl->moveDatas[0].Bgs[0];
    const engine::Color front = tile->gameObject()->GetComponent<engine::ui::Image>()->color();
    EXPECT_GT(Share(png, s->BgMoveControl->gameObject(), [&](Pixel p) { return Near(p, front, 40); }), 0.1);
  }
  {
    // With a third of the bar left, the HP texts lie on its dark part and still read.
    s->imgHp->set_fillAmount(0.3f);
    const testsupport::Png png = Shot("low_hp_bar");
    ASSERT_TRUE(png.ok());
    engine::GameObject* bar = s->imgHp->gameObject()->parent();
    EXPECT_EQ(gallery::FaintTexts(bar, png, viewport_), std::vector<std::string>{});
  }

  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 3 * kFps));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->Battle->IsShow(); }, 3 * kFps));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/Battle/click"));
  auto* host = dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent);
  ASSERT_NE(host, nullptr);
  // The dash, the banner, and the first blows.
  StepSeconds(BgMoveControl::kDashSeconds + 1.5);
  ASSERT_EQ(host->Monsters.size(), 2u);
  {
    const testsupport::Png png = Shot("fighting");
    ASSERT_TRUE(png.ok());
    for (MonsterBase* m : host->Monsters)
      EXPECT_GT(BodyShare(png, m, FigureKind::Monster), 0.3) << m->gameObject()->name() << " is on the screen";
    EXPECT_GT(BodyShare(png, s->Player, FigureKind::Hero), 0.3);
  }
  {
    // An effect is a burst in its colour over the fighter, not a labelled box.
    SkeletonEffect* fx = host->Monsters.front()->PlayVFX(2, "Flame", true, false, 1);
    ASSERT_NE(fx, nullptr);
    StepFrames(2);
    const testsupport::Png png = Shot("effect");
    ASSERT_TRUE(png.ok());
    const engine::Color flame = EffectColor("Flame");
    EXPECT_GT(Share(png, fx->Skeleton->visual(), [&](Pixel p) { return Near(p, flame, 30); }), 0.05);
    EXPECT_EQ(gallery::ShownInternalNames(fx->gameObject(), gallery::InternalNames()), std::vector<std::string>{});
    fx->RecycleSelf();
  }
}

// A fight won: its dead fade from the scene, names, bars and all, and the
// next day's walk leaves nothing of them on the ground.
TEST_P(RunScreenRenderTest, TheDeadOfAWonFightLeaveTheScene) {
  for (MonsterID id : {MonsterID::蜥蜴兵, MonsterID::小混混}) {
    MonsterData* row = GameEntry::Data()->GetMonsterData(id);
    ASSERT_NE(row, nullptr);
    row->BaseHp = 1;
    row->BaseATK = 0;
  }
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 5 * kFps));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->Battle->IsShow(); }, 5 * kFps));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/Battle/click"));
  auto* host = dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(RunUntil([&] { return host->Monsters.size() == 2u; }, 5 * kFps));
  std::vector<engine::Weak<MonsterBase>> dead(host->Monsters.begin(), host->Monsters.end());
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 60 * kFps)) << "the fight is won";
  StepSeconds(1);
  const auto left = [&](const std::string& what) {
    const testsupport::Png png = Shot(what);
    ASSERT_TRUE(png.ok());
    for (const auto& weak : dead) {
      MonsterBase* m = weak.Get();
      if (!m || !m->gameObject()->activeInHierarchy()) continue;
      EXPECT_EQ(gallery::ShownTexts(m->gameObject()).size(), 0u) << m->gameObject()->name() << " " << what;
      EXPECT_LT(BodyShare(png, m, FigureKind::Monster), 0.05) << m->gameObject()->name() << " " << what;
    }
  };
  left("after_kill");
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
  StepSeconds(2);
  left("next_day");
}

// An elite won and its box opened: the scene and the HUD come back to
// where they stood before the fight.
TEST_P(RunScreenRenderTest, AfterTheElitesBoxTheSceneStandsWhereItStood) {
  LevelData& level = GameEntry::Level()->LevelDatas[1];
  level.Days[1].MonsterRare = 1;
  level.Days[1].Monster2 = MonsterID::None;
  level.Days[1].RewardBoxID = RewardID::None;
  MonsterData* row = GameEntry::Data()->GetMonsterData(MonsterID::蜥蜴兵);
  ASSERT_NE(row, nullptr);
  row->BaseHp = 1;
  row->BaseATK = 0;
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 5 * kFps));
  // Where each part of the screen stands on the walk.
  const auto places = [&] {
    std::vector<std::pair<std::string, float>> out;
    for (engine::GameObject* part : s->gameObject()->children()) {
      const gallery::Box b = gallery::WorldBox(part->transform());
      out.emplace_back(part->name(), b.minY);
    }
    return out;
  };
  const auto before = places();
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->Battle->IsShow(); }, 5 * kFps));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/Battle/click"));
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 60 * kFps)) << "the fight is won";
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->GetBox->IsShow(); }, 10 * kFps)) << "the elite's box";
  {
    // The box lies on the ground, drawn.
    const testsupport::Png png = Shot("elite_box");
    ASSERT_TRUE(png.ok());
    engine::GameObject* body = s->SkillBox->visual()->Find("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->activeInHierarchy());
    const engine::Color colour = FigureColor(FigureKind::Artifact);
    EXPECT_GT(Share(png, body, [&](Pixel p) { return Near(p, colour, 16); }), 0.3);
    const gallery::Box box = gallery::WorldBox(body->transform());
    const gallery::Box hero = gallery::WorldBox(s->Player->SpAnim->visual()->Find("Body")->transform());
    EXPECT_TRUE(box.minX >= hero.maxX || box.maxX <= hero.minX) << "the box lies clear of the hero";
  }
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/GetBox/click"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIAdvTreasure>() != nullptr; }, 5 * kFps));
  Panel<UIAdvTreasure>()->OnOpenClick();
  ASSERT_TRUE(RunUntil([this] { return Panel<UIAdvTreasure>()->IsOpened(); }, 5 * kFps));
  StepSeconds(2);
  Panel<UIAdvTreasure>()->TakeSkill(0);
  ASSERT_TRUE(RunUntil([&] { return !Panel<UIAdvTreasure>() && s->m_HandleAble && s->NextDay->IsShow(); }, 10 * kFps));
  StepSeconds(2);
  const testsupport::Png png = Shot("after_elite_box");
  ASSERT_TRUE(png.ok());
  EXPECT_FALSE(s->SkillBox->gameObject()->activeInHierarchy()) << "the opened box goes";
  const auto after = places();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i].second, before[i].second, 1) << after[i].first;
}

// A big win's card: its stamp sits in the card's top row, clear of a
// message that fills the first line.
TEST_P(RunScreenRenderTest, TheLuckStampKeepsClearOfTheCardsFirstLine) {
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 5 * kFps));
  UILevelEventInfo* card = s->CreateEventInfo();
  ASSERT_NE(card, nullptr);
  const std::string line = GetParam().language == SystemLanguage::English
                               ? "Fortune smiles on the road today and a purse of coins lies at your feet"
                               : "今天好运降临，路边的草丛里躺着一袋沉甸甸的金币和一封信";
  card->ShowBigWinMsg(line, UILevelEventInfo::GoldReward(), 1);
  StepSeconds(1.5);
  const testsupport::Png png = Shot("luck_stamp");
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(gallery::CrossingTexts(card->gameObject()), std::vector<std::string>{});
  const gallery::Box stamp = gallery::WorldBox(card->transBigWin);
  const gallery::Box text = gallery::WorldBox(card->txtMsg->transform());
  EXPECT_LE(text.maxY, stamp.minY + 1) << "the stamp over the message";
}

// A long run: each day an encounter and its cards. Past a dozen cards the
// newest still sits at the foot of the card list with the others above it,
// and on day 15 the strip still shows the current day and the next two.
TEST_P(RunScreenRenderTest, PastADozenCardsAndOnDay15TheListAndTheStripStayFull) {
  LevelData& level = GameEntry::Level()->LevelDatas[1];
  level.Days.resize(24);
  for (std::size_t i = 1; i < level.Days.size(); ++i) {
    level.Days[i].Types = {LevelEventType::Adventure};
    level.Days[i].AdventureEventID = AdventureEventID::营地;
    level.Days[i].MonsterRare = 0;
  }
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  int presses = 0;
  for (int frame = 0; frame < 900 * kFps && s->CurDay < 16; ++frame) {
    if (s->m_HandleAble && s->Camp->activeSelf()) Click("UIRoot/PopUI/UIBattleScene/Bottom/Camp/Left");
    else if (s->m_HandleAble && s->GetSkill->IsShow()) Click("UIRoot/PopUI/UIBattleScene/Bottom/GetSkill/click");
    else if (s->m_HandleAble && s->NextDay->IsShow()) {
      Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click");
      ++presses;
    } else StepFrames(1);
    ASSERT_NE(Panel<UIBattleScene>(), nullptr);
  }
  ASSERT_GE(s->CurDay, 16) << presses << " presses";
  StepSeconds(1.5);  // the last card's scroll and the strip's slide
  const testsupport::Png png = Shot("day15");
  ASSERT_TRUE(png.ok());

  // The newest card is drawn at the foot of the list, the list above it full.
  engine::GameObject* newest = nullptr;
  for (engine::GameObject* c : s->InfoContent->gameObject()->children())
    if (c->activeSelf()) newest = c;
  ASSERT_NE(newest, nullptr);
  const auto box = [](engine::GameObject* go) {
    const auto c = go->transform()->GetWorldCorners();
    return std::pair{std::min(c[0].y, c[2].y), std::max(c[0].y, c[2].y)};
  };
  const auto [viewBottom, viewTop] = box(s->Infos->gameObject());
  const auto [cardBottom, cardTop] = box(newest);
  EXPECT_GE(cardBottom, viewBottom - 2);
  EXPECT_LE(cardBottom, viewBottom + 40) << "the newest card at the foot of the list";
  // Nine cards are taller than the list: the oldest shown reaches past its top.
  engine::GameObject* oldest = nullptr;
  for (engine::GameObject* c : s->InfoContent->gameObject()->children())
    if (c->activeSelf() && !oldest) oldest = c;
  ASSERT_NE(oldest, nullptr);
  EXPECT_GE(box(oldest).second, viewTop) << "no blank space above the cards";
  EXPECT_GE(s->_infoItems.size(), 9u);
  for (UILevelEventInfo* card : s->_infoItems)
    EXPECT_EQ(card->txtMsg->text().find("XX"), std::string::npos) << card->txtMsg->text();

  // The strip: the current icon and the next two inside it, drawn.
  engine::GameObject* strip = s->DailyInfos->parent()->gameObject();
  const auto sc = strip->transform()->GetWorldCorners();
  const float left = std::min(sc[0].x, sc[2].x), right = std::max(sc[0].x, sc[2].x);
  int shown = 0;
  for (UIDailyIconInfo* icon : s->_dailyIconInfos) {
    const auto c = icon->Icon->transform()->GetWorldCorners();
    const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    if (x0 < left || x1 > right || icon->Group->alpha() < 0.5f) continue;
    if (Share(png, icon->Icon->gameObject(), [](Pixel p) { return p.r + p.g + p.b > 200; }) > 0.2) ++shown;
  }
  EXPECT_GE(shown, 3) << "icons drawn in the strip on day " << s->CurDay;
  ASSERT_NE(s->_curDailyIconInfo, nullptr);
  const auto cc = s->_curDailyIconInfo->Icon->transform()->GetWorldCorners();
  EXPECT_GE(std::min(cc[0].x, cc[2].x), left);
  EXPECT_LE(std::max(cc[0].x, cc[2].x), right) << "the current day's icon in the strip";
}

INSTANTIATE_TEST_SUITE_P(Languages, RunScreenRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
