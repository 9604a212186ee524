#pragma once
// The battle's test rig. It boots the battle layer headless (the in-memory
// store, a clock that stands still, the seeded random source, the SDK
// answering at once), registers the fighter templates, and builds fighters
// from them on a stage: a hero wearing a traveler figure and monsters of
// the monster table, each with its own copy of a sheet and its HP bar set
// up. Time moves only when the test steps it, one fixed frame at a time;
// advert answers are scripted in order.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "battle/sim/traveler_base.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/app/app.h"
#include "engine/scene/game_object.h"
#include "engine/sdk/sdk_runtime.h"
#include "support/registry_fixture.h"

namespace battletest {

using namespace Ostrel;

// The numbers a fighter starts a fight with. Values above 0 replace what the
// sheet gives; stats are written on the fighter's own copy of the sheet.
struct FighterSetup {
  float hp = 0;
  float atk = 0;
  float def = 0;
  float shield = 0;
  std::vector<std::pair<AttributeID, float>> stats{};
  int maxRound = 30;
  bool hasRage = true;
};

class BattleFixture : public testsupport::RegistryFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    RegistryFixture::SetUp();
    RegisterFighterTemplates();
    stage_ = engine::GameObject::Create("Stage");
    stage_->transform()->Place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
  }

  engine::GameObject* stage() const { return stage_; }

  // The hero from "PlayerInBattle", wearing the traveler figure of that
  // asset, its sheet a fight's copy of the account's.
  PlayerInBattle* SpawnHero(const FighterSetup& setup = {},
                            std::string_view traveler = TravelerBase::kDefaultAssetName) {
    auto* hero = GameEntry::Pool()->CreateObj<PlayerInBattle>(PlayerInBattle::kTemplateName, stage_->transform());
    if (!hero) return nullptr;
    engine::GameObject* character = hero->gameObject()->Find("Character");
    auto* figure = GameEntry::Pool()->CreateObj<TravelerBase>(traveler, character ? character->transform() : nullptr);
    if (figure) {
      figure->Init();
      hero->SpAnim = figure->Skeleton;
      hero->SpWeaponVFX = figure->VfxWeapon;
    }
    SetUpFighter(*hero, setup);
    return hero;
  }

  // A monster of the monster table by its asset name.
  MonsterBase* SpawnMonster(std::string_view assetName, const FighterSetup& setup = {}) {
    auto* monster = GameEntry::Pool()->CreateObj<MonsterBase>(assetName, stage_->transform());
    if (monster) SetUpFighter(*monster, setup);
    return monster;
  }

  // The set-up every fighter shares: anchors, sheet, calculator, bases, HP bar.
  static void SetUpFighter(CharacterBase& fighter, const FighterSetup& setup) {
    fighter.InitData(setup.maxRound);
    fighter.SetCurAttribute(GameEntry::PlayerData()->Sheet().CopyForFight());
    for (const auto& [id, value] : setup.stats)
      for (AttributeData& row : fighter.CurAttribute)
        if (row.GetAttributeID() == id) row.SetBattleData(value);
    const float atk = setup.atk > 0 ? setup.atk : fighter.DMGCalculator.FinalAtk();
    const float def = setup.def > 0 ? setup.def : fighter.DMGCalculator.FinalDef();
    const float hp = setup.hp > 0 ? setup.hp : fighter.DMGCalculator.FinalHp();
    fighter.BasicAtk = atk;
    fighter._realAtk = atk;
    fighter.BasicDef = def;
    fighter.SetCurDef(def);
    if (fighter.HpComponent) fighter.HpComponent->Init(hp, hp, setup.shield, 0, setup.hasRage, &fighter);
  }

  // The start of a fight for the figure's growth: in battle, with its attack now.
  static void EnterFight(CharacterBase& fighter) {
    fighter.IsInBattle = true;
    fighter.BattleAtk = fighter.CurAtk();
    if (fighter.HpComponent) fighter.HpComponent->SetShown(true);
  }

  // The next adverts answer these, in order.
  static void ScriptAdverts(std::initializer_list<engine::sdk::AdOutcome> outcomes) {
    auto& script = engine::sdk::SdkRuntime::Get().script();
    script.advertOutcomes.assign(outcomes.begin(), outcomes.end());
  }

  // One fixed frame; n of them; seconds as whole frames.
  void StepFrame() { engine::App::Get().Tick(kFrame); }
  void StepFixedFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
  }
  void StepFixedSeconds(double seconds) { StepFixedFrames(static_cast<int>(seconds / kFrame + 0.5)); }

 private:
  engine::GameObject* stage_ = nullptr;
};

}  // namespace battletest
