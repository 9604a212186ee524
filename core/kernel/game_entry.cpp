#include "core/kernel/game_entry.h"

#include "battle/buff_manager.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/config/config_manager.h"
#include "core/flow/game_manager.h"
#include "core/guide/guide_manager.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/localization/localization_manager.h"
#include "core/navigation/navigation_bar_manager.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/gradient_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/managers/reward_manager.h"
#include "data/managers/shop_manager.h"
#include "data/managers/skill_manager.h"
#include "data/managers/talent_manager.h"
#include "data/managers/task_manager.h"
#include "data/managers/treasure_chests_manager.h"
#include "engine/app/app.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

namespace Ostrel {

namespace {

constexpr int kTweenCapacity = 500;
constexpr int kSequenceCapacity = 125;
constexpr int kTargetFrameRate = 60;

engine::Weak<GameEntry> g_entry;

struct SlotInfo {
  std::string_view name;
  bool (*filled)();
};

// Creation order.
const SlotInfo kSlots[] = {
    {"Util", [] { return GameEntry::Util() != nullptr; }},
    {"Config", [] { return GameEntry::Config() != nullptr; }},
    {"GameData", [] { return GameEntry::GameData() != nullptr; }},
    {"GM", [] { return GameEntry::GM() != nullptr; }},
    {"Event", [] { return GameEntry::Event() != nullptr; }},
    {"Localization", [] { return GameEntry::Localization() != nullptr; }},
    {"UI", [] { return GameEntry::UI() != nullptr; }},
    {"Pool", [] { return GameEntry::Pool() != nullptr; }},
    {"Audio", [] { return GameEntry::Audio() != nullptr; }},
    {"Data", [] { return GameEntry::Data() != nullptr; }},
    {"SDK", [] { return GameEntry::SDK() != nullptr; }},
    {"Guide", [] { return GameEntry::Guide() != nullptr; }},
    {"Tips", [] { return GameEntry::Tips != nullptr; }},
    {"Atlas", [] { return GameEntry::Atlas != nullptr; }},
    {"Skill", [] { return GameEntry::Skill != nullptr; }},
    {"PlayerData", [] { return GameEntry::PlayerData != nullptr; }},
    {"Buff", [] { return GameEntry::Buff != nullptr; }},
    {"Level", [] { return GameEntry::Level != nullptr; }},
    {"Reward", [] { return GameEntry::Reward != nullptr; }},
    {"Talent", [] { return GameEntry::Talent != nullptr; }},
    {"Equipment", [] { return GameEntry::Equipment != nullptr; }},
    {"Shop", [] { return GameEntry::Shop != nullptr; }},
    {"Collection", [] { return GameEntry::Collection != nullptr; }},
    {"NavigationBar", [] { return GameEntry::NavigationBar != nullptr; }},
    {"Task", [] { return GameEntry::Task != nullptr; }},
    {"TreasureChests", [] { return GameEntry::TreasureChests != nullptr; }},
    {"RedPoint", [] { return GameEntry::RedPoint != nullptr; }},
    {"Mining", [] { return GameEntry::Mining != nullptr; }},
    {"Pet", [] { return GameEntry::Pet != nullptr; }},
    {"BlackMarket", [] { return GameEntry::BlackMarket != nullptr; }},
    {"Ads", [] { return GameEntry::Ads != nullptr; }},
    {"IAP", [] { return GameEntry::IAP != nullptr; }},
    {"Gradient", [] { return GameEntry::Gradient != nullptr; }},
    {"Artifact", [] { return GameEntry::Artifact != nullptr; }},
    {"Carnival", [] { return GameEntry::Carnival != nullptr; }},
    {"Dungeon", [] { return GameEntry::Dungeon != nullptr; }},
    {"Gacha", [] { return GameEntry::Gacha != nullptr; }},
};

}  // namespace

GameEntry* GameEntry::Boot() {
  if (GameEntry* e = g_entry.Get()) return e;
  static bool resetHookAdded = false;
  if (!resetHookAdded) {
    resetHookAdded = true;
    engine::App::Get().AddResetHook([] { ForgetSlots(); });
  }
  auto* go = engine::GameObject::Create("GameEntry");
  auto* entry = go->AddComponent<GameEntry>();
  g_entry = entry;
  return entry;
}

GameEntry* GameEntry::Current() { return g_entry.Get(); }

void GameEntry::ResetForTests() {
  engine::App::Get().Reset();
  // Also when the reset hook was never added (nothing booted yet).
  ForgetSlots();
  g_entry.Reset();
}

void GameEntry::Awake() {
  engine::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
  engine::Time::set_targetFrameRate(kTargetFrameRate);
  // The asset loader needs no set-up of its own: its cache of per-owner
  // loaders is ready from the start and reads the data folder the program set.
  InitBuiltinComponents();
  InitCustomComponents();
}

void GameEntry::Start() {
  if (GameManager* gm = GM()) gm->Launcher();
}

// Each slot is filled the moment its manager exists, before the next manager
// is created: a later init hook may rely on every earlier slot.
void GameEntry::InitBuiltinComponents() {
  set_Util(Ostrel::Util::Instance());
  set_Config(ConfigManager::Instance());
  set_GameData(GameDataManager::Instance());
  set_GM(GameManager::Instance());
  set_Event(EventManager::Instance());
  set_Localization(LocalizationManager::Instance());
  set_UI(UIManager::Instance());
  set_Pool(PoolManager::Instance());
  set_Audio(AudioManager::Instance());
  set_Data(DataManager::Instance());
  set_SDK(SDKManager::Instance());
  set_Guide(GuideManager::Instance());
  SDK()->Init();
}

void GameEntry::InitCustomComponents() {
  Tips = TipsManager::Instance();
  Atlas = AtlasManager::Instance();
  Skill = SkillManager::Instance();
  PlayerData = PlayerDataManager::Instance();
  Buff = BuffManager::Instance();
  Level = LevelManager::Instance();
  Reward = RewardManager::Instance();
  Talent = TalentManager::Instance();
  Equipment = EquipmentManager::Instance();
  Shop = ShopManager::Instance();
  Collection = CollectionManager::Instance();
  NavigationBar = NavigationBarManager::Instance();
  Task = TaskManager::Instance();
  TreasureChests = TreasureChestsManager::Instance();
  RedPoint = RedPointManager::Instance();
  Mining = MiningManager::Instance();
  Pet = PetManager::Instance();
  BlackMarket = BlackMarketManager::Instance();
  Ads = AdsManager::Instance();
  IAP = IAPManager::Instance();
  Gradient = GradientManager::Instance();
  Artifact = ArtifactManager::Instance();
  Carnival = CarnivalManager::Instance();
  Dungeon = DungeonManager::Instance();
  Gacha = GachaManager::Instance();
}

const std::vector<std::string_view>& GameEntry::SlotCreationOrder() {
  static const std::vector<std::string_view> order = [] {
    std::vector<std::string_view> v;
    for (const SlotInfo& s : kSlots) v.push_back(s.name);
    return v;
  }();
  return order;
}

std::vector<std::string_view> GameEntry::FilledSlots() {
  std::vector<std::string_view> v;
  for (const SlotInfo& s : kSlots)
    if (s.filled()) v.push_back(s.name);
  return v;
}

void GameEntry::ForgetSlots() {
  config_ = nullptr;
  gm_ = nullptr;
  event_ = nullptr;
  ui_ = nullptr;
  pool_ = nullptr;
  audio_ = nullptr;
  data_ = nullptr;
  localization_ = nullptr;
  gameData_ = nullptr;
  util_ = nullptr;
  sdk_ = nullptr;
  guide_ = nullptr;
  Tips = nullptr;
  Atlas = nullptr;
  Skill = nullptr;
  PlayerData = nullptr;
  Buff = nullptr;
  Level = nullptr;
  Reward = nullptr;
  Talent = nullptr;
  Equipment = nullptr;
  Shop = nullptr;
  Collection = nullptr;
  NavigationBar = nullptr;
  TreasureChests = nullptr;
  Task = nullptr;
  RedPoint = nullptr;
  Mining = nullptr;
  Pet = nullptr;
  BlackMarket = nullptr;
  Ads = nullptr;
  IAP = nullptr;
  Gradient = nullptr;
  Artifact = nullptr;
  Carnival = nullptr;
  Dungeon = nullptr;
  Gacha = nullptr;
}

}  // namespace Ostrel
