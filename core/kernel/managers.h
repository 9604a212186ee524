#pragma once
// Every manager of the registry, in its fixed creation order: the slot name,
// the class the slot holds and the library that defines it. The slots of
// GameEntry, the creation order, the creators each library registers and the
// teardown all come from this one list.
//
// A library registers the creators of its own managers (RegisterCoreManagers,
// RegisterDataManagers, ...); the game flow registers them all. A slot whose
// library is not linked (a test of a lower layer) stays empty.
#define OSTREL_MANAGERS(X)                       \
  X(Util, Util, core)                            \
  X(Config, ConfigManager, core)                 \
  X(GameData, GameDataManager, core)             \
  X(GM, GameManager, flow)                       \
  X(Event, EventManager, core)                   \
  X(Localization, LocalizationManager, core)     \
  X(UI, UIManager, core)                         \
  X(Pool, PoolManager, core)                     \
  X(Audio, AudioManager, core)                   \
  X(Data, DataManager, data)                     \
  X(SDK, SDKManager, core)                       \
  X(Guide, GuideManager, data)                   \
  X(Tips, TipsManager, core)                     \
  X(Atlas, AtlasManager, core)                   \
  X(Skill, SkillManager, data)                   \
  X(PlayerData, PlayerDataManager, data)         \
  X(Buff, BuffManager, battle)                   \
  X(Level, LevelManager, data)                   \
  X(Reward, RewardManager, data)                 \
  X(Talent, TalentManager, data)                 \
  X(Equipment, EquipmentManager, data)           \
  X(Shop, ShopManager, data)                     \
  X(Collection, CollectionManager, data)         \
  X(NavigationBar, NavigationBarManager, data)   \
  X(Task, TaskManager, data)                     \
  X(TreasureChests, TreasureChestsManager, data) \
  X(RedPoint, RedPointManager, data)             \
  X(Mining, MiningManager, data)                 \
  X(Pet, PetManager, data)                       \
  X(BlackMarket, BlackMarketManager, data)       \
  X(Ads, AdsManager, core)                       \
  X(IAP, IAPManager, core)                       \
  X(Gradient, GradientManager, data)             \
  X(Artifact, ArtifactManager, data)             \
  X(Carnival, CarnivalManager, data)             \
  X(Dungeon, DungeonManager, data)               \
  X(Gacha, GachaManager, data)

// The managers are created after the built-in ones up to this slot; the
// SDK is initialised between the two groups.
#define OSTREL_LAST_BUILTIN_MANAGER Guide
