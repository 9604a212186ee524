#pragma once
// The entry object and the registry of managers. Boot() creates the entry
// object; its creation hook fixes the process-wide settings and creates every
// manager in the one fixed order (each init hook may use only the slots
// filled before it); its start hook hands over to the game flow.
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace Ostrel {

class ConfigManager;
class GameManager;
class EventManager;
class UIManager;
class PoolManager;
class AudioManager;
class DataManager;
class LocalizationManager;
class GameDataManager;
class Util;
class SDKManager;
class GuideManager;
class TipsManager;
class AtlasManager;
class SkillManager;
class PlayerDataManager;
class BuffManager;
class LevelManager;
class RewardManager;
class TalentManager;
class EquipmentManager;
class ShopManager;
class CollectionManager;
class NavigationBarManager;
class TreasureChestsManager;
class TaskManager;
class RedPointManager;
class MiningManager;
class PetManager;
class BlackMarketManager;
class AdsManager;
class IAPManager;
class GradientManager;
class ArtifactManager;
class CarnivalManager;
class DungeonManager;
class GachaManager;

class GameEntry : public engine::Component {
 public:
  // Creates the entry object (and so the whole registry) once; later calls
  // return the same entry.
  static GameEntry* Boot();
  static GameEntry* Current();
  // Tears the whole game down (scene, managers, slots, bus) so that a test
  // can boot a fresh one in the same process.
  static void ResetForTests();

  static void InitBuiltinComponents();
  static void InitCustomComponents();

  // Slot names in creation order, and those filled right now (tests).
  static const std::vector<std::string_view>& SlotCreationOrder();
  static std::vector<std::string_view> FilledSlots();

  static ConfigManager* Config() { return config_; }
  static void set_Config(ConfigManager* v) { config_ = v; }
  static GameManager* GM() { return gm_; }
  static void set_GM(GameManager* v) { gm_ = v; }
  static EventManager* Event() { return event_; }
  static void set_Event(EventManager* v) { event_ = v; }
  static UIManager* UI() { return ui_; }
  static void set_UI(UIManager* v) { ui_ = v; }
  static PoolManager* Pool() { return pool_; }
  static void set_Pool(PoolManager* v) { pool_ = v; }
  static AudioManager* Audio() { return audio_; }
  static void set_Audio(AudioManager* v) { audio_ = v; }
  static DataManager* Data() { return data_; }
  static void set_Data(DataManager* v) { data_ = v; }
  static LocalizationManager* Localization() { return localization_; }
  static void set_Localization(LocalizationManager* v) { localization_ = v; }
  static GameDataManager* GameData() { return gameData_; }
  static void set_GameData(GameDataManager* v) { gameData_ = v; }
  static Ostrel::Util* Util() { return util_; }
  static void set_Util(Ostrel::Util* v) { util_ = v; }
  static SDKManager* SDK() { return sdk_; }
  static void set_SDK(SDKManager* v) { sdk_ = v; }
  static GuideManager* Guide() { return guide_; }
  static void set_Guide(GuideManager* v) { guide_ = v; }

  static inline TipsManager* Tips = nullptr;
  static inline AtlasManager* Atlas = nullptr;
  static inline SkillManager* Skill = nullptr;
  static inline PlayerDataManager* PlayerData = nullptr;
  static inline BuffManager* Buff = nullptr;
  static inline LevelManager* Level = nullptr;
  static inline RewardManager* Reward = nullptr;
  static inline TalentManager* Talent = nullptr;
  static inline EquipmentManager* Equipment = nullptr;
  static inline ShopManager* Shop = nullptr;
  static inline CollectionManager* Collection = nullptr;
  static inline NavigationBarManager* NavigationBar = nullptr;
  static inline TreasureChestsManager* TreasureChests = nullptr;
  static inline TaskManager* Task = nullptr;
  static inline RedPointManager* RedPoint = nullptr;
  static inline MiningManager* Mining = nullptr;
  static inline PetManager* Pet = nullptr;
  static inline BlackMarketManager* BlackMarket = nullptr;
  static inline AdsManager* Ads = nullptr;
  static inline IAPManager* IAP = nullptr;
  static inline GradientManager* Gradient = nullptr;
  static inline ArtifactManager* Artifact = nullptr;
  static inline CarnivalManager* Carnival = nullptr;
  static inline DungeonManager* Dungeon = nullptr;
  static inline GachaManager* Gacha = nullptr;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static void ForgetSlots();

  static inline ConfigManager* config_ = nullptr;
  static inline GameManager* gm_ = nullptr;
  static inline EventManager* event_ = nullptr;
  static inline UIManager* ui_ = nullptr;
  static inline PoolManager* pool_ = nullptr;
  static inline AudioManager* audio_ = nullptr;
  static inline DataManager* data_ = nullptr;
  static inline LocalizationManager* localization_ = nullptr;
  static inline GameDataManager* gameData_ = nullptr;
  static inline Ostrel::Util* util_ = nullptr;
  static inline SDKManager* sdk_ = nullptr;
  static inline GuideManager* guide_ = nullptr;
};

}  // namespace Ostrel
