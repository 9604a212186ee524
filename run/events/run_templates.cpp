/*
 * Builds the object trees from which the run screen's pooled actors are made, and registers each
 * under its class name. A builder makes a root with the actor component on it, hangs the figures
 * or position marks below it, and stores pointers and localization keys in the actor's fields. The
 * small key helpers fix the spelling of those keys, so a builder and the text tables must agree on
 * the event's name. Registration at the end ties names to builders and has to run before the pool
 * can create these actors from them.
 */
#include "run/events/run_templates.h"

#include <string>

#include "battle/hud/fighter_templates.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "engine/assets/templates.h"
#include "engine/fx/particle_effect.h"
#include "run/chapters/ui_star_challenge.h"
#include "run/chapters/ui_star_challenge_reward.h"
#include "run/events/adventure_actors.h"
#include "run/events/battle_actors.h"
#include "run/events/ui_daily_icon_info.h"
#include "run/events/ui_level_event_info.h"

namespace Ostrel {

namespace {

// The keys of an event's texts are its name and the text's part ("女巫_抵达").
std::string K(std::string_view event, std::string_view part) { return std::string(event) + "_" + std::string(part); }
// Ks("天使", "祝福") gives "天使_祝福1" and "天使_祝福2"; the opening lines from Starts have no underscore, as
// in "天使描述1".
KeyList Ks(std::string_view event, std::string_view part) { return {K(event, part) + "1", K(event, part) + "2"}; }
// The opening lines are the event's own descriptions.
KeyList Starts(std::string_view event) { return {std::string(event) + "描述1", std::string(event) + "描述2"}; }

// The root of an actor: it stands on the ground line, its figure above it.
template <class T>
UINode ActorRoot(engine::GameObject* parent, T*& actor) {
  // T::Name becomes the root's name, the same constant the actor is registered under. The
  // reference parameter actor is filled here, so builders may use it only after this call.
  auto root = Build(parent, std::string(T::Name)).Anchor(0, 0.5f).Size(0, 0);
  actor = root.Add<T>();
  return root;
}

// Makes a child at half scale and hands back the figure built inside it. The result is written
// from within the callback, so this depends on Child running the callback before it returns.
engine::anim::SkeletonFigure* Figure(UINode& root, std::string_view skeleton, FigureKind kind, std::string_view key,
                                     float x = 0) {
  engine::anim::SkeletonFigure* figure = nullptr;
  root.Child("Figure", [&](UINode& f) {
    f.At(x, 0).Size(0, 0).Scale(0.5f);
    figure = BuildFigure(f, skeleton, kind, key, true);
  });
  return figure;
}

engine::GameObject* BuildAngel(engine::GameObject* parent) {
  UIAngelEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Artifact, "天使");
  a->StartKeys = Starts("天使");
  a->BlessingKeys = Ks("天使", "祝福");
  return root.go();
}

engine::GameObject* BuildDevil(engine::GameObject* parent) {
  UIDevilEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Boss, "契约签订");
  a->StartKeys = Starts("契约签订");
  a->BlessingKeys = Ks("契约签订", "祝福");
  return root.go();
}

engine::GameObject* BuildWizard(engine::GameObject* parent) {
  UIWizardEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Elite, "女巫");
  a->StartKeys = Starts("女巫");
  a->OnReachKeys = Ks("女巫", "抵达");
  a->RecoveryKeys = Ks("女巫", "恢复");
  a->BlessingKeys = Ks("女巫", "祝福");
  return root.go();
}

// Needs two figures, 240 units apart around the root, so it builds its children itself: Figure
// makes a single child and passes true as the last argument, while the left fighter here needs
// false.
engine::GameObject* BuildDuel(engine::GameObject* parent) {
  UIDuelEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  root.Child("Left", [&](UINode& f) {
    f.At(-120, 0).Size(0, 0).Scale(0.5f);
    a->LeftAnim = BuildFigure(f, "UIDuelEvent_Left", FigureKind::Hero, "决战擂台", false);
  });
  root.Child("Right", [&](UINode& f) {
    f.At(120, 0).Size(0, 0).Scale(0.5f);
    a->RightAnim = BuildFigure(f, "UIDuelEvent_Right", FigureKind::Monster, "决战擂台", true);
  });
  a->StartKeys = Starts("决战擂台");
  a->OnReachKeys = Ks("决战擂台", "抵达");
  // These are the same two keys that Ks would make from "帮助", with the digits written out.
  a->OnHelpKeys = {K("决战擂台", "帮助1"), K("决战擂台", "帮助2")};
  a->OnLeaveKeys = Ks("决战擂台", "离开");
  a->LeftSuccessKey = K("决战擂台", "左胜");
  a->LeftFailKey = K("决战擂台", "左败");
  a->RightSuccessKey = K("决战擂台", "右胜");
  a->RightFailKey = K("决战擂台", "右败");
  return root.go();
}

// The figure is added to the tree but its pointer is not stored in the actor, as in
// BuildTreeHouse.
engine::GameObject* BuildMerchant(engine::GameObject* parent) {
  UIMerchantEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  Figure(root, a->Name, FigureKind::Pet, "幸运转盘");
  a->StartKeys = Starts("幸运转盘");
  a->EndKeys = Ks("幸运转盘", "结束");
  return root.go();
}

engine::GameObject* BuildElf(engine::GameObject* parent) {
  UIElfEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Pet, "小仙灵");
  a->StartKeys = Starts("小仙灵");
  a->OnReachKeys = Ks("小仙灵", "抵达");
  a->BlessingKeys = Ks("小仙灵", "祝福");
  return root.go();
}

// The monster spots of a fight: one in the middle, or a pair.
template <class T>
void MonsterSpots(UINode& root, T* host) {
  // The single spot is bound to Pos at x 400. The pair goes into DoublePos in loop order, so index
  // 0 is the spot at 300 and index 1 the one at 560.
  root.Child("Pos", [&](UINode& p) { p.At(400, 0).Size(0, 0).Bind(host->Pos); });
  for (float x : {300.0f, 560.0f})
    root.Child("DoublePos", [&](UINode& p) {
      p.At(x, 0).Size(0, 0);
      host->DoublePos.push_back(p.rect());
    });
}

engine::GameObject* BuildMonsterEvent(engine::GameObject* parent) {
  UIMonsterEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  MonsterSpots(root, a);
  a->StartKeys = Starts("怪物游荡");
  a->OnLeaveKeys = Ks("怪物游荡", "离开");
  return root.go();
}

// Has marks for the monsters but no figure and no keys of its own, unlike BuildMonsterEvent, which
// adds opening and leaving lines to the same marks.
engine::GameObject* BuildBattleEvent(engine::GameObject* parent) {
  UIBattleEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  MonsterSpots(root, a);
  return root.go();
}

engine::GameObject* BuildCamp(engine::GameObject* parent) {
  UICampEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  // One decoration, one opening, arrival and blessing per camp kind, in the
  // order of the kinds' index: camp, igloo, clam, oasis.
  const char* kinds[] = {"营地", "冰屋", "河蚌", "绿洲"};
  // Colours are matched to kinds by position, so the two arrays must keep the same order and
  // length.
  const engine::Color colors[] = {
      {0.8f, 0.45f, 0.2f, 1}, {0.75f, 0.9f, 1, 1}, {0.9f, 0.85f, 0.7f, 1}, {0.3f, 0.7f, 0.5f, 1}};
  // One index ties a kind's decoration to its three keys: kind 1 uses objChapter[1], StartKeys[1],
  // OnReachKeys[1] and BlessingKeys[1]. A new kind needs an entry in both arrays, a higher bound
  // here and room in objChapter.
  for (std::size_t i = 0; i < 4; ++i) {
    root.Child(kinds[i], [&](UINode& d) {
      // The pivot at the bottom edge makes the decoration stand on the root's line. It is built
      // inactive, so no camp kind shows until one is switched on.
      d.Pivot(0.5f, 0).Size(240, 180).Image().Color(colors[i]).NoRaycast().Active(false);
      d.Child("Name", [&](UINode& t) { t.Stretch().LocText(kinds[i], 36).NoRaycast(); });
      a->objChapter[i] = d.go();
    });
    // The lists hold one key per kind here, not two lines for one event, which is why Starts and
    // Ks are not used.
    a->StartKeys.push_back(std::string(kinds[i]) + "描述1");
    a->OnReachKeys.push_back(K(kinds[i], "抵达"));
    a->BlessingKeys.push_back(K(kinds[i], "祝福"));
  }
  return root.go();
}

// Fills the six single keys shared by the tarot and door actors; any T with these string fields
// fits. "冒险之门" gives "冒险之门描述1" for the start but "冒险之门_成功" with an underscore for success.
template <class T>
void ChanceKeys(T* a, std::string_view event) {
  a->StartKey = std::string(event) + "描述1";
  a->OnReachKey = K(event, "抵达");
  a->SuccessKey = K(event, "成功");
  a->FailKey = K(event, "失败");
  a->OverKey = K(event, "结束");
  a->OnLeaveKey = K(event, "离开");
}

engine::GameObject* BuildTarot(engine::GameObject* parent) {
  UITarotCardsEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Elite, "占卜塔罗牌");
  ChanceKeys(a, "占卜塔罗牌");
  for (int i = 1; i <= 3; ++i) {
    // Slot names count from 1, "card1" to "card3", and are pushed together with the matching fire
    // effect, so both lists share an index.
    a->SlotName.push_back("card" + std::to_string(i));
    root.Child("VfxFire" + std::to_string(i), [&](UINode& v) {
      // Centres the three effects on the root: i of 1, 2 and 3 gives x of -80, 0 and 80.
      v.At(static_cast<float>(i - 2) * 80, 160).Size(10, 10);
      a->VfxFire.push_back(v.Add<engine::fx::ParticleEffect>());
    });
  }
  return root.go();
}

engine::GameObject* BuildDoor(engine::GameObject* parent) {
  UIAdventureEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Artifact, "冒险之门");
  ChanceKeys(a, "冒险之门");
  return root.go();
}

// The keys of an encounter with a left and a right choice, shared by the sword and the old man.
template <class T>
void PairKeys(T* a, std::string_view event) {
  a->StartKey = std::string(event) + "描述1";
  a->OnReachKey = K(event, "抵达");
  a->LeftKey = K(event, "左");
  a->RightKey = K(event, "右");
}

engine::GameObject* BuildExcalibur(engine::GameObject* parent) {
  UIExcaliburEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Artifact, "石中剑");
  PairKeys(a, "石中剑");
  return root.go();
}

engine::GameObject* BuildOldMan(engine::GameObject* parent) {
  UIOldManEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Hero, "智慧老者");
  PairKeys(a, "智慧老者");
  return root.go();
}

// Its lines include a luck and an unlock text, so it matches neither ChanceKeys nor PairKeys and
// sets its keys one by one.
engine::GameObject* BuildRedBird(engine::GameObject* parent) {
  UIRedBirdEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Boss, "云游商人");
  a->StartKey = "云游商人描述1";
  a->OnReachKey = K("云游商人", "抵达");
  a->LuckKey = K("云游商人", "好运");
  a->UnlockKey = K("云游商人", "解锁");
  a->OnLeaveKey = K("云游商人", "离开");
  return root.go();
}

engine::GameObject* BuildGreenDevil(engine::GameObject* parent) {
  UIGreenDevilEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Monster, "恶魔竞技场");
  a->StartKey = "恶魔竞技场描述1";
  a->OnReachKey = K("恶魔竞技场", "抵达");
  a->BattleKey = K("恶魔竞技场", "战斗");
  a->SelectLeftKey = K("恶魔竞技场", "左");
  a->SelectRightKey = K("恶魔竞技场", "右");
  a->OnLeaveKey = K("恶魔竞技场", "离开");
  return root.go();
}

engine::GameObject* BuildTreeHouse(engine::GameObject* parent) {
  UIMultipleSkillEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  Figure(root, a->Name, FigureKind::Pet, "树屋");
  a->StartKey = "树屋描述1";
  a->OnReachKey = K("树屋", "抵达");
  return root.go();
}

engine::GameObject* BuildCaptive(engine::GameObject* parent) {
  UISaveTravelerEvent* a = nullptr;
  auto root = ActorRoot(parent, a);
  a->SkeletonAnim = Figure(root, a->Name, FigureKind::Hero, "营救");
  // The two openings carry stems of their own instead of the "营救" used for the figure, so Starts
  // cannot produce them.
  a->StartKeys = {"史蒂夫描述1", "阿瑞斯描述1"};
  return root.go();
}

// Looks the name up first, so calling RegisterRunTemplates again, or after another template took
// the name, does not replace what is there.
void Register(std::string_view name, engine::GameObject* (*build)(engine::GameObject*)) {
  if (!engine::Templates::Has(name)) engine::Templates::Register(std::string(name), build);
}

}  // namespace

// The builders share one signature, so the compiler does not catch a name paired with the wrong
// builder. Keep each class next to the builder that passes an actor of that class to ActorRoot.
void RegisterRunTemplates() {
  Register(UIAngelEvent::Name, &BuildAngel);
  Register(UIDevilEvent::Name, &BuildDevil);
  Register(UIWizardEvent::Name, &BuildWizard);
  Register(UIDuelEvent::Name, &BuildDuel);
  Register(UIMerchantEvent::Name, &BuildMerchant);
  Register(UIElfEvent::Name, &BuildElf);
  Register(UIMonsterEvent::Name, &BuildMonsterEvent);
  Register(UICampEvent::Name, &BuildCamp);
  Register(UITarotCardsEvent::Name, &BuildTarot);
  Register(UIAdventureEvent::Name, &BuildDoor);
  Register(UIExcaliburEvent::Name, &BuildExcalibur);
  Register(UIOldManEvent::Name, &BuildOldMan);
  Register(UIRedBirdEvent::Name, &BuildRedBird);
  Register(UIGreenDevilEvent::Name, &BuildGreenDevil);
  Register(UIMultipleSkillEvent::Name, &BuildTreeHouse);
  Register(UISaveTravelerEvent::Name, &BuildCaptive);
  Register(UIBattleEvent::Name, &BuildBattleEvent);
  // These go in by type alone instead of by a name and a builder from this namespace; the day icon
  // and the message card bring a static BuildTemplate.
  RegisterPooledTemplate<UIDailyIconInfo>();
  RegisterPooledTemplate<UILevelEventInfo>();
  RegisterPooledTemplate<UIStarChallengeItem>();
  RegisterPooledTemplate<UIStarChallengeRewardItem>();
}

}  // namespace Ostrel
