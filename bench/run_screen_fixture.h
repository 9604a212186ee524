#pragma once
// The run screen of a booted game as a player has it, for the benchmarks: a
// returning player's game headless, the run started from the home screen
// (which the run hides), and fights of the screen's own hero against
// monsters spawned beside it, set up and put away outside the timing.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "battle/sim/fight_setup.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "flow/game.h"
#include "flow/game_flow.h"
#include "hub/home/ui_home.h"
#include "core/ui/ui_splash.h"
#include "run/screen/ui_battle_scene.h"

namespace benchrun {

using namespace Ostrel;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFightFrameLimit = 60 * 600;

// Lightning, knives, swords, fire, ice, combos, crits, heals and rage first;
// a heavier hero fills up from the catalogue.
constexpr const char* kSkillSet[] = {"连击",     "双重闪电", "五雷轰顶", "怒攻剑气", "回春决", "攻击翻倍",
                                     "暴击精通", "怒气连发", "三项之力", "冰冷",     "天火",   "魔箭"};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The end of a lost fight.
class FightWatch : public BehaviourEx {
 public:
  bool over = false;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::GameOver>; }

 protected:
  void DoEvent(int, const EventArgs&) override { over = true; }
};

struct Loadout {
  int skills = 12;          // given at the start of the run (the first of kSkillSet, then the catalogue's)
  bool companions = false;  // three pets and the main artifact
};

struct RunScreen {
  UIBattleScene* scene = nullptr;
  FightWatch* watch = nullptr;
  std::string error;

  // savePath: the save file, or empty for a save in memory.
  explicit RunScreen(const Loadout& loadout, const std::string& savePath = {}) {
    engine::log::SetConsoleLevel(engine::log::Level::Error);
    engine::DataFolder::SetRoot(OSTREL_ASSETS_DIR);
    engine::device::SetDataFolder(OSTREL_ASSETS_DIR);
    engine::sdk::SdkRuntime::Get().script().SetAllFrames(0);
    engine::ui::Install();
    GameEntry::ResetForTests();
    engine::Store& store = engine::Store::Get();
    if (savePath.empty() || !store.OpenFile(savePath)) store.UseMemory();
    store.SetInt("FirstGame", 1);  // a returning player: no first-launch story
    engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 10, 0, 0));
    engine::Random::Seed(20240305);
    InstallGame();
    GameEntry::Boot();
    auto& app = engine::App::Get();
    if (!app.RunUntil([] { return GameEntry::GM()->IsReady && HomeShown(); }, 60 * 60)) {
      error = "the home screen never showed";
      return;
    }
    if (loadout.companions) EquipCompanions();
    LevelManager* levels = GameEntry::Level();
    GameEntry::Data()->SetCurEnergy(100);
    if (!levels->StartLevel(levels->PassedLevel(), {})) {
      error = "the run did not start";
      return;
    }
    auto runScreenUp = [] {
      UIManager* ui = GameEntry::UI();
      return ui->GetUI<UIBattleScene>() && !ui->GetUI<UISplash>();
    };
    if (!app.RunUntil(runScreenUp, 60 * 30)) {
      error = "the run screen never opened";
      return;
    }
    app.StepFrames(120);  // past the opening tweens
    scene = GameEntry::UI()->GetUI<UIBattleScene>();
    if (!scene || !scene->Player) {
      error = "the run screen has no hero";
      return;
    }
    if (const UIHome* home = GameEntry::UI()->GetUI<UIHome>(); home && home->IsShow) {
      error = "the home screen is still on show under the run";
      return;
    }
    watch = scene->gameObject()->AddComponent<FightWatch>();
    GiveSkills(loadout.skills, true);
    app.StepFrames(2);
  }
  ~RunScreen() {
    GameEntry::ResetForTests();
    engine::Clock::UseSystem();
  }
  RunScreen(const RunScreen&) = delete;
  RunScreen& operator=(const RunScreen&) = delete;

  PlayerInBattle& Hero() const { return *scene->Player; }

  // Three pets in their slots and the main artifact, before the run builds its hero.
  static void EquipCompanions() {
    DataManager* data = GameEntry::Data();
    std::vector<PetData*> pets;
    for (const char* id : {"浅蓝猫咪", "小鹦鹉", "熊猫达达"}) pets.push_back(data->GetPetData(id));
    GameEntry::PlayerData()->SetPetDatas(pets);
    GameEntry::PlayerData()->SetMainArtifactId("破魔刀");
  }

  // Up to count more skills: kSkillSet's first, then the catalogue's in
  // order, each one the hero may take. atStart: as the run's own (no greeting).
  void GiveSkills(int count, bool atStart) {
    PlayerInBattle& hero = Hero();
    SkillManager* skills = GameEntry::Skill();
    auto owned = [&hero] { return static_cast<int>(hero.CurSkills().size()); };
    const int target = owned() + count;
    auto give = [&](const std::shared_ptr<SkillData>& s) {
      if (!s || s->ID == "None" || owned() >= target) return;
      for (const auto& held : hero.CurSkills())
        if (held->ID == s->ID) return;
      if (SkillManager::CheckCanGetSkill(*s, hero.CurSkills())) hero.OnGet(s->Clone(), atStart);
    };
    for (const char* id : kSkillSet) give(skills->GetSkillData(id));
    for (int id = 1; id < 4096 && owned() < target; ++id) {
      std::shared_ptr<SkillData> s;
      if (skills->TryGetSkillData(id, s)) give(s);
    }
  }

  struct Fight {
    int frames = 0;
    double seconds = 0;  // real time of the fight's frames
    bool ended = false;
    std::vector<double> frameSeconds;  // each frame's, when asked for
  };

  // One fight of the hero, who cannot lose, against the monsters (rows by
  // id, ten times their base health). Only the frames of the fight are timed.
  Fight FightOnce(const std::vector<const char*>& monsterIds, bool keepFrameTimes = false) {
    Fight f;
    PlayerInBattle& hero = Hero();
    engine::Random::Seed(42);
    watch->over = false;
    hero.HpComponent->Init(1e9f, 1e9f, 0, 0, true, &hero);
    int dead = 0;
    std::vector<MonsterBase*> monsters;
    engine::RectTransform* stage = hero.transform()->parent();
    for (std::size_t i = 0; i < monsterIds.size(); ++i) {
      MonsterBase* m = SpawnMonster(stage, monsterIds[i], &hero, {.hp = 10, .atk = 1},
                                    [&dead](MonsterBase*) { ++dead; });
      if (!m) return f;
      m->transform()->set_localPosition(hero.transform()->localPosition() +
                                        engine::Vec3{450.0f + 250.0f * static_cast<float>(i), 0, 0});
      monsters.push_back(m);
    }
    StartFight(hero, monsters);
    const int want = static_cast<int>(monsters.size());
    auto& app = engine::App::Get();
    const auto from = Clock::now();
    while (dead < want && !watch->over && f.frames < kFightFrameLimit) {
      const auto frameStart = keepFrameTimes ? Clock::now() : Clock::time_point{};
      app.Tick(kFrame);
      if (keepFrameTimes) f.frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - frameStart).count());
      ++f.frames;
    }
    f.seconds = std::chrono::duration<double>(Clock::now() - from).count();
    f.ended = dead == want;
    for (MonsterBase* m : monsters)
      if (!m->IsInPool()) m->RecycleSelf(true);
    hero.DoExecute(SkillLifecycleID::战斗结束时);
    return f;
  }
};

}  // namespace benchrun
