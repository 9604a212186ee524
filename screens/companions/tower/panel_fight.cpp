/*
 * Builds the battle stage inside a pop-up and takes its fighters from spawn to pool. Build creates
 * the nodes, Begin resets the counters and spawns the hero, AddMonster fills the monster side, and
 * Play shows the banner before handing both sides to StartFight. Begin has to come before
 * AddMonster, because a monster is spawned against Player, and Play after the last AddMonster,
 * because it takes a snapshot of Monsters. ShowCombo and ShowRound update the counters during the
 * fight, and Recycle gives the fighters back.
 */
#include "screens/companions/tower/panel_fight.h"

#include <string>

#include "battle/hud/fighter_templates.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/app/app.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "run/scene/change_speed_item.h"

namespace Ostrel {

namespace {

// The hero stands left of the middle, the monsters right of it, on one ground line.
constexpr float kGroundY = -80;
constexpr float kHeroX = -300;
// With kPairStep a pair ends up at 130 and 390 on the stage, well away from the hero at -300 and
// inside the half width of 540.
constexpr float kMonstersX = 260;
// Between the two monsters of a pair.
constexpr float kPairStep = 260;
constexpr float kComboPulseSeconds = 0.15f;

// Reads the first event argument as a whole number. A float is cut toward zero, so 7.9 gives 7; no
// argument or another type gives 0.
int IntArg(const EventArgs& args) {
  if (args.empty()) return 0;
  if (const auto* n = std::any_cast<int>(&args[0])) return *n;
  if (const auto* f = std::any_cast<float>(&args[0])) return static_cast<int>(*f);
  return 0;
}

}  // namespace

void PanelFight::Build(UINode& root) {
  using namespace Palette;
  root.Child("Stage", [&](UINode& stage) {
    stage.Anchor(0.5f, 0.5f).At(0, 60).Size(1080, 900).Image().Color({0.16f, 0.2f, 0.26f, 1}).NoRaycast();
    stage.Child("Ground", [](UINode& g) {
      g.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).Size(0, 300).Image().Color({0.3f, 0.26f, 0.2f, 1}).NoRaycast();
    });
    // The two zero-sized nodes are bare anchors: fighters are spawned under them and placed by
    // local position.
    stage.Child("PlayerPos", [&](UINode& p) { p.At(kHeroX, kGroundY).Size(0, 0).Bind(PlayerPos); });
    stage.Child("MonsterPos", [&](UINode& p) { p.At(kMonstersX, kGroundY).Size(0, 0).Bind(MonsterPos); });
    stage.Child("txtName", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -20).Size(700, 70).Text("", 48).BestFit(24, 48).Bold();
      t.TextColor(kGold).NoRaycast().Bind(txtName);
    });
    // The counters stand on the ground, under the fighters' feet.
    stage.Child("txtRound", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 170).Size(400, 56).Text("", 40).TextColor(kText).NoRaycast().Bind(
          txtRound);
    });
    stage.Child("Combo", [&](UINode& c) {
      c.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 90).Size(400, 60);
      c.Child("txtCombo",
              [&](UINode& t) { t.Stretch().Text("0", 40).Bold().TextColor(kGold).NoRaycast().Bind(txtCombo); });
    });
    stage.Child("BattleTips", [&](UINode& b) {
      b.At(0, 110).Size(0, 0);
      BattleTipsRoot = b.go();
      BattleTips = BuildFigure(b, "BattleTips", FigureKind::Elite, "战斗", false);
      // Hidden once the figure is built; Play switches it on for the length of the banner.
      b.Active(false);
    });
  });
  root.Child("ChangeSpeed", [&](UINode& c) {
    c.Anchor(0, 0).Pivot(0, 0).At(40, 260).Size(150, 110);
    ChangeSpeed = c.Add<ChangeSpeedItem>();
    // The click handlers copy this pointer, since they run after Build has returned and its locals
    // are gone.
    ChangeSpeedItem* speed = ChangeSpeed;
    c.Child("Speed", [&](UINode& t) {
      t.Stretch().Image().Color({0.25f, 0.3f, 0.4f, 1}).Button().OnClick([speed] { speed->OnChangeSpeedClick(); });
      t.Child("txtBattleSpeed", [&](UINode& l) {
        l.Stretch().Text("x1", 48).Bold().TextColor(engine::Color::White()).NoRaycast().Bind(speed->txtBattleSpeed);
      });
    });
    c.Child("btnAds", [&](UINode& a) {
      a.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, 4).Size(150, 56).Image().Color({0.9f, 0.6f, 0.1f, 1}).Button();
      a.Bind(speed->btnAds).OnClick([speed] { speed->OnAdsClick(); });
      a.Child("Text", [](UINode& t) { t.Stretch().Text("x4", 30).Bold().NoRaycast(); });
    });
  });
}

void PanelFight::Begin() {
  if (txtRound) txtRound->set_text(UtilExtension::AsLocalization("回合") + " 1/" + std::to_string(kMaxRound));
  if (txtCombo) txtCombo->set_text("0");
  Monsters.clear();
  RegisterFighterTemplates();
  // Player stays set until Recycle, so a second Begin keeps the hero and just moves it back to its
  // spot.
  if (!Player) Player = SpawnHero(PlayerPos, kMaxRound);
  if (Player) Player->transform()->set_localPosition(engine::Vec3::Zero());
}

MonsterBase* PanelFight::AddMonster(std::string_view monsterId, const MonsterHardness& hardness,
                                    MonsterBase::DeadAction onDead) {
  MonsterBase* monster = SpawnMonster(MonsterPos, monsterId, Player, hardness, std::move(onDead));
  // A failed spawn leaves the list and the layout as they were, and the caller gets null.
  if (!monster) return nullptr;
  Monsters.push_back(monster);
  // One monster stands at the spot, a pair either side of it.
  const float n = static_cast<float>(Monsters.size());
  for (std::size_t i = 0; i < Monsters.size(); ++i) {
    // Centres the row on MonsterPos: one monster gets 0, two get -130 and 130. The whole list is
    // placed again on each add because the offsets shift as n grows.
    const float x = (static_cast<float>(i) - (n - 1) / 2) * kPairStep;
    Monsters[i]->transform()->set_localPosition({x, 0, 0});
    Monsters[i]->transform()->set_localScale(engine::Vec3::One());
  }
  return monster;
}

void PanelFight::Play() {
  if (GameManager* gm = GameEntry::GM()) engine::Time::set_timeScale(gm->BattleSpeed());
  // The banner can end after the panel has closed, so the callback holds weak handles and looks
  // them up again. A vanished monster is left out; a vanished hero cancels both the fight and its
  // music.
  std::vector<engine::Weak<MonsterBase>> fighters(Monsters.begin(), Monsters.end());
  engine::Weak<PlayerInBattle> hero(Player);
  auto go = [hero, fighters] {
    PlayerInBattle* player = hero.Get();
    if (!player) return;
    std::vector<MonsterBase*> monsters;
    for (const auto& m : fighters)
      if (MonsterBase* monster = m.Get()) monsters.push_back(monster);
    StartFight(*player, std::move(monsters));
    if (AudioManager* audio = GameEntry::Audio()) audio->PlayMusic("YX_FightBGM", true);
  };
  engine::anim::TrackEntryPtr entry = BattleTips ? BattleTips->state().SetAnimation(0, "animation5", false)
                                                 : engine::anim::TrackEntryPtr();
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_Fight");
  if (ChangeSpeed) ChangeSpeed->Init(true);
  // Without a banner animation no completion will come, so the fight starts at once.
  if (!entry) {
    go();
    return;
  }
  if (BattleTipsRoot) BattleTipsRoot->SetActive(true);
  engine::Weak<engine::GameObject> tips(BattleTipsRoot);
  // The banner plays once, not looped; its completion hides it first and then starts the fight.
  entry->Complete += [go, tips](engine::anim::TrackEntry&) {
    if (engine::GameObject* t = tips.Get()) t->SetActive(false);
    go();
  };
}

void PanelFight::ShowCombo(const EventArgs& args) {
  if (!txtCombo) return;
  // Hits can come faster than the 0.3 s pulse (0.15 up, 0.15 back). The running tween is killed
  // and the scale put back to 1 first; otherwise the new yoyo would start from, and return to, a
  // half-grown size.
  engine::DOKill(txtCombo->transform());
  txtCombo->transform()->set_localScale(engine::Vec3::One());
  engine::DOScale(txtCombo->transform(), 1.5f, kComboPulseSeconds)
      .SetEase(engine::Ease::Linear)
      .SetLoops(2, engine::LoopType::Yoyo);
  txtCombo->set_text(std::to_string(IntArg(args)));
}

void PanelFight::ShowRound(int round) {
  if (txtRound)
    txtRound->set_text(UtilExtension::AsLocalization("回合") + " " + std::to_string(round) + "/" +
                       std::to_string(kMaxRound));
}

void PanelFight::Recycle() {
  for (MonsterBase* monster : Monsters)
    if (monster) monster->RecycleSelf(true);
  Monsters.clear();
  if (Player) Player->RecycleSelf(true);
  // With the list empty and this null, a second Recycle does nothing to the fighters, and the next
  // Begin spawns a new hero.
  Player = nullptr;
  // An unfinished pulse would otherwise keep running on the counter after the fight is torn down.
  if (txtCombo) engine::DOKill(txtCombo->transform());
}

}  // namespace Ostrel
