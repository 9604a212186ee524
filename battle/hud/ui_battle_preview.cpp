/*
 * Fills a panel with a posed battle: a hero with traveler figure, pets and artifact, one or two
 * monsters, two buffs, two floating numbers and up to five skill icons. OnInit registers the
 * templates, takes the objects from the pool and sets the fighters up by hand. What the pool lends
 * is noted in taken_, and OnClose gives it back; the traveler figure alone is left out, since it
 * returns with the hero. The buff data belongs to the panel and must outlast its use by the HP
 * bars.
 */
#include "battle/hud/ui_battle_preview.h"

#include "battle/hud/fighter_templates.h"
#include "battle/hud/ui_damage_item.h"
#include "battle/hud/ui_hp_component.h"
#include "battle/hud/ui_skill_icon_item.h"
#include "battle/sim/artifact_base.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/pet_base.h"
#include "battle/sim/player_in_battle.h"
#include "battle/sim/traveler_base.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

// A fight's copy of the account sheet, with HP, attack and shield for the show.
void SetUp(CharacterBase& fighter, float maxHp, float curHp, float shield, int rage) {
  fighter.InitData(30);
  // The sheet goes in before attack and defence are read from the calculator below, so that they
  // follow from it. Monsters get a copy of the player's sheet as well.
  if (PlayerDataManager* player = GameEntry::PlayerData()) fighter.SetCurAttribute(player->Sheet().CopyForFight());
  fighter.BasicAtk = fighter._realAtk = fighter.DMGCalculator.FinalAtk();
  fighter.BasicDef = fighter.DMGCalculator.FinalDef();
  fighter.SetCurDef(fighter.BasicDef);
  if (fighter.HpComponent) {
    fighter.HpComponent->Init(maxHp, curHp, shield, 0, true, &fighter);
    fighter.HpComponent->SetShown(true);
  }
  // Follows the bar's Init, so the bar is ready when the rage changes.
  fighter.AddRage(rage);
  fighter.IsInBattle = true;
  fighter.BattleAtk = fighter.CurAtk();
}

// Stage places, an HP bar's width apart so that no two bars touch; the hero's pets stand behind it.
constexpr float kHeroX = -170;
// Hero and monsters stand at -170, 105 and 380, so both gaps are 275.
constexpr float kFirstMonsterX = 105;
constexpr float kSecondMonsterX = 380;

}  // namespace

// Expects a pool, which OnInit has checked before the call. Pet names beyond the hero's slots are
// ignored.
void UIBattlePreview::ShowCompanions(PlayerInBattle& hero) {
  PoolManager* pool = GameEntry::Pool();
  const auto& pets = Data()->Pets;
  for (std::size_t i = 0; i < pets.size() && i < hero.PetPos.size(); ++i) {
    // An empty name keeps its slot free but leaves no gap in hero.Pets: with the first name empty
    // and two more given, the list holds two pets, standing at the second and third slot.
    if (pets[i].empty()) continue;
    auto* pet = pool->CreateObj<PetBase>(pets[i], hero.PetPos[i] ? hero.PetPos[i] : hero.transform());
    if (!pet) continue;
    pet->Init(&hero);
    pet->PlayAnim("idle", true);
    hero.Pets.push_back(pet);
    taken_.push_back(pet);
  }
  if (Data()->MainArtifact.empty()) return;
  engine::RectTransform* anchor = CharacterBase::FindTransform(hero.gameObject(), PlayerInBattle::kArtifactAnchor);
  hero.MainArtifact = pool->CreateObj<ArtifactBase>(Data()->MainArtifact, anchor ? anchor : hero.transform());
  if (!hero.MainArtifact) return;
  // A pooled object may still carry the position of its last use.
  hero.MainArtifact->transform()->set_localPosition({0, 0, 0});
  hero.MainArtifact->PlayAnim("idle", true);
  taken_.push_back(hero.MainArtifact);
}

engine::GameObject* UIBattlePreview::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color({0.33f, 0.55f, 0.78f, 1});
  auto* panel = root.Add<UIBattlePreview>();
  root.Child("Ground",
             [](UINode& g) {
               // The ground fills the lowest 36 percent and the Stage point is anchored at the
               // same 0.36, so the fighters stand on its upper edge. On a height of 1920 that is
               // about 691.
               g.Anchors({0, 0}, {1, 0.36f}).Image().Color({0.36f, 0.52f, 0.25f, 1}).NoRaycast();
               g.rect()->set_sizeDelta({0, 0});
             })
      .Child("Stage", [&](UINode& s) { s.Anchor(0.5f, 0.36f).Size(0, 0).Bind(panel->Stage); })
      .Child("Skills", [&](UINode& s) {
        s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 160).Size(900, 120).HLayout(16).KeepChildSizes().Bind(panel->SkillBar);
      });
  return root.go();
}

void UIBattlePreview::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Has to come before the first CreateObj, because the figures are requested by template name.
  RegisterFighterTemplates();
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !Stage) return;

  Hero = pool->CreateObj<PlayerInBattle>(PlayerInBattle::kTemplateName, Stage);
  if (Hero) {
    taken_.push_back(Hero);
    Hero->transform()->set_localPosition({kHeroX, 0, 0});
    engine::GameObject* character = Hero->gameObject()->Find("Character");
    auto* figure = pool->CreateObj<TravelerBase>(Data()->Traveler, character ? character->transform() : nullptr);
    if (!figure) figure = pool->CreateObj<TravelerBase>(TravelerBase::kDefaultAssetName, character->transform());
    if (figure) {
      // The hero's own: it goes back to its pool with the hero, not on to
      // the next panel that takes this hero from the pool.
      static_cast<PlayerInBattle*>(Hero)->Traveler = figure;
      // Init runs before the two fields are read: the traveler template sets Skeleton but not
      // VfxWeapon.
      figure->Init();
      Hero->SpAnim = figure->Skeleton;
      Hero->SpWeaponVFX = figure->VfxWeapon;
    }
    SetUp(*Hero, 1000, 800, 300, 60);
    ShowCompanions(*static_cast<PlayerInBattle*>(Hero));
  }
  Monster = pool->CreateObj<MonsterBase>(Data()->Monster, Stage);
  if (Monster) {
    taken_.push_back(Monster);
    Monster->transform()->set_localPosition({kFirstMonsterX, 0, 0});
    SetUp(*Monster, 1500, 1100, 0, 30);
  }
  if (!Data()->Monster2.empty()) Monster2 = pool->CreateObj<MonsterBase>(Data()->Monster2, Stage);
  if (Monster2) {
    taken_.push_back(Monster2);
    Monster2->transform()->set_localPosition({kSecondMonsterX, 0, 0});
    SetUp(*Monster2, 900, 900, 0, 0);
  }
  // The buffs and numbers below need both fighters. If either is missing, the skill icons are left
  // out too.
  if (!Hero || !Monster) return;

  // A poison with two stacks on the monster, and a marker on the hero.
  auto& poison = buffs_.emplace_back(std::make_unique<BuffData>(BattleBuffID::中毒, 0, 0));
  // buffs_ owns the data and the bar gets a plain pointer to it. When the vector grows, the owning
  // pointers move but the BuffData does not, so the bar's pointer stays valid. The reference
  // poison may not, so it must not be used after the next emplace_back.
  poison->Add(1, 2);
  Monster->HpComponent->AddBuff(poison.get());
  auto& will = buffs_.emplace_back(std::make_unique<BuffData>(BattleBuffID::战意, 0, 0));
  will->Add(1, 1);
  Hero->HpComponent->AddBuff(will.get());

  DMGData crit;
  crit.DMG = 2460;
  crit.IsCrit = true;
  if (auto* item = pool->CreateObj<UIDamageItem>(Monster->SpAnim->transform())) {
    item->ShowDMG(1, Monster->_topBonePos->position(), crit, DMGColor::Physics);
    taken_.push_back(item);
  }
  DMGData heal;
  heal.DMG = 120;
  if (auto* item = pool->CreateObj<UIDamageItem>(Hero->SpAnim->transform())) {
    item->ShowDMG(1, Hero->_topBonePos->position(), heal, DMGColor::Recovery);
    taken_.push_back(item);
  }

  if (SkillManager* skills = GameEntry::Skill()) {
    // Counts the icons made, not the skills looked at: a skill without an icon name, or one for
    // which the pool gives no item, uses up none of the five places.
    int shown = 0;
    for (const auto& skill : skills->SkillDatas) {
      if (shown == 5) break;
      if (skill->IconName.empty()) continue;
      if (auto* icon = pool->CreateObj<UISkillIconItem>(SkillBar)) {
        icon->Init(skill);
        // Only the second icon shows the upgrade mark, so both states are seen side by side.
        if (shown == 1 && icon->objUpgrade) icon->objUpgrade->SetActive(true);
        taken_.push_back(icon);
        ++shown;
      }
    }
  }
}

void UIBattlePreview::OnClose() {
  UIBaseOf::OnClose();
  // Back to their pools before the panel goes; an item that went back by itself is skipped.
  for (PoolObj* obj : taken_)
    if (obj && obj->IsActive && !obj->IsInPool()) obj->RecycleSelf(true);
  taken_.clear();
  // Cleared only after the fighters have gone back, because their HP bars were given pointers to
  // this data.
  buffs_.clear();
}

}  // namespace Ostrel
