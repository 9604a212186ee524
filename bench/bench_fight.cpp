// One whole fight simulated headless at fixed 1/60 s frames: a hero against
// one monster and against two (the most a fight has), without skills (the
// baseline) and with a dozen skills of every family, whose affixes fire at
// their moments. The counters give the fight's own game time, its rounds, and
// how many times faster than real time it ran.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "battle/sim/traveler_base.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/scene/game_object.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "flow/game.h"

namespace {

using namespace Ostrel;

constexpr double kFrame = 1.0 / 60.0;

// Lightning, knives, swords, fire, ice, combos, crits, heals and rage.
constexpr const char* kSkillSet[] = {"连击",     "双重闪电", "五雷轰顶", "怒攻剑气", "回春决", "攻击翻倍",
                                     "暴击精通", "怒气连发", "三项之力", "冰冷",     "天火",   "魔箭"};

// The end of a lost fight, and the hero's rounds (one NextDay each).
class FightWatch : public BehaviourEx {
 public:
  bool over = false;
  long long heroRounds = 0;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::GameOver, EventID::NextDay>; }

 protected:
  void DoEvent(int id, const EventArgs&) override {
    if (static_cast<EventID>(id) == EventID::GameOver) over = true;
    else ++heroRounds;
  }
};

struct Arena {
  engine::GameObject* stage = nullptr;
  FightWatch* watch = nullptr;

  Arena() {
    engine::log::SetConsoleLevel(engine::log::Level::Error);
    engine::DataFolder::SetRoot(OSTREL_ASSETS_DIR);
    engine::device::SetDataFolder(OSTREL_ASSETS_DIR);
    engine::sdk::SdkRuntime::Get().script().SetAllFrames(0);
    engine::ui::Install();
    GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    InstallGame();
    GameEntry::Boot();
    RegisterFighterTemplates();
    stage = engine::GameObject::Create("Stage");
    stage->transform()->Place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
    watch = stage->AddComponent<FightWatch>();
  }
  ~Arena() { GameEntry::ResetForTests(); }

  static void SetUp(CharacterBase& f, float hp, float atk) {
    f.InitData(30);
    f.SetCurAttribute(GameEntry::PlayerData()->Sheet().CopyForFight());
    f.BasicAtk = f._realAtk = atk;
    f.BasicDef = 10;
    f.SetCurDef(10);
    f.HpComponent->Init(hp, hp, 0, 0, true, &f);
  }

  // One fight; returns its frames.
  int Fight(int monsterCount, bool withSkills) {
    engine::Random::Seed(42);
    watch->over = false;
    auto* hero = GameEntry::Pool()->CreateObj<PlayerInBattle>(PlayerInBattle::kTemplateName, stage->transform());
    engine::GameObject* character = hero->gameObject()->Find("Character");
    auto* figure = GameEntry::Pool()->CreateObj<TravelerBase>(TravelerBase::kDefaultAssetName, character->transform());
    figure->Init();
    hero->SpAnim = figure->Skeleton;
    hero->SpWeaponVFX = figure->VfxWeapon;
    SetUp(*hero, 4000, 120);
    if (withSkills)
      for (const char* id : kSkillSet)
        if (auto skill = GameEntry::Skill()->GetSkillData(id)) hero->OnGet(skill->Clone(), true);
    std::vector<MonsterBase*> monsters;
    int reported = 0;
    for (int i = 0; i < monsterCount; ++i) {
      auto* m = GameEntry::Pool()->CreateObj<MonsterBase>(i ? "UIMonster_XiYiBing" : "UIMonster_LaoHu",
                                                          stage->transform());
      SetUp(*m, 800, 60);
      m->_onDead = [&reported](MonsterBase*) { ++reported; };
      monsters.push_back(m);
    }
    hero->Target = hero->Next = monsters.front();
    for (std::size_t i = 0; i < monsters.size(); ++i) {
      monsters[i]->Target = hero;
      monsters[i]->Next = i + 1 < monsters.size() ? static_cast<CharacterBase*>(monsters[i + 1]) : hero;
      monsters[i]->Other = monsters.size() == 2 ? monsters[1 - i] : nullptr;
    }
    hero->DoFight(true);
    for (MonsterBase* m : monsters) m->DoFight(false);
    int frames = 0;
    while (reported < monsterCount && !watch->over && frames < 60 * 3600) {
      engine::App::Get().Tick(kFrame);
      ++frames;
    }
    for (MonsterBase* m : monsters) m->RecycleSelf(true);
    hero->RecycleSelf(true);
    return frames;
  }
};

void BM_WholeFight(benchmark::State& state) {
  Arena arena;
  long long frames = 0;
  const long long roundsBefore = arena.watch->heroRounds;
  double real = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frames += arena.Fight(static_cast<int>(state.range(0)), state.range(1) != 0);
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double iterations = static_cast<double>(state.iterations());
  const auto rounds = arena.watch->heroRounds - roundsBefore;
  const double gameSeconds = static_cast<double>(frames) * kFrame;
  state.counters["game_s_per_fight"] = gameSeconds / iterations;
  state.counters["hero_rounds_per_fight"] = static_cast<double>(rounds) / iterations;
  state.counters["rounds_per_s"] = real > 0 ? static_cast<double>(rounds) / real : 0;
  state.counters["x_realtime"] = real > 0 ? gameSeconds / real : 0;
}
BENCHMARK(BM_WholeFight)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->ArgNames({"monsters", "skills"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
