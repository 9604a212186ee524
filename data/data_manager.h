#pragma once
// The configuration table store: every table of assets/JsonData, loaded in
// the table order when the manager is created. Lookups hand out the shared
// rows held here (Equipment and Reward hand out deep copies), so rows are
// never replaced or reloaded while the game runs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "data/levels/level_list.h"
#include "data/skills/skill_catalogue.h"
#include "data/table_set.h"
#include "data/wallet/wallet_items.h"

namespace Ostrel {

class DataManager : public Singleton<DataManager>, private TableSet {
 public:
  // The four operations of every table (Ads shown): InitAdsData loads the
  // file, GetAdsData finds a row by identifier value or ID text (null and
  // a warning when none), GetAllAdsData is the list itself, in file order.
#define OSTREL_TABLE_API(Name) \
  void Init##Name##Data();     \
  std::vector<Name##Data>& GetAll##Name##Data() { return _##Name##Datas; }
  OSTREL_TABLES(OSTREL_TABLE_API)
#undef OSTREL_TABLE_API

#define OSTREL_TABLE_GET(Name)              \
  Name##Data* Get##Name##Data(Name##ID id); \
  Name##Data* Get##Name##Data(std::string_view id);
  OSTREL_TABLE_GET(Ads)
  OSTREL_TABLE_GET(AdventureEvent)
  OSTREL_TABLE_GET(Artifact)
  OSTREL_TABLE_GET(ArtifactLv)
  OSTREL_TABLE_GET(ArtifactSkill)
  OSTREL_TABLE_GET(Attribute)
  OSTREL_TABLE_GET(AttributeType)
  OSTREL_TABLE_GET(BattleBuff)
  OSTREL_TABLE_GET(BlackMarket)
  OSTREL_TABLE_GET(BlackMarketSuit)
  OSTREL_TABLE_GET(BlackShop)
  OSTREL_TABLE_GET(CarnivalCard)
  OSTREL_TABLE_GET(CarnivalDay)
  OSTREL_TABLE_GET(CarnivalProgressBar)
  OSTREL_TABLE_GET(CarnivalTask)
  OSTREL_TABLE_GET(ChallengeTower)
  OSTREL_TABLE_GET(Coin)
  OSTREL_TABLE_GET(CollectionAchievement)
  OSTREL_TABLE_GET(CollectionAlbum)
  OSTREL_TABLE_GET(CollectionSuit)
  OSTREL_TABLE_GET(CollectionUpgrade)
  OSTREL_TABLE_GET(DailyReward)
  OSTREL_TABLE_GET(DataPoint)
  OSTREL_TABLE_GET(Dungeon)
  OSTREL_TABLE_GET(EquipmentEvolution)
  OSTREL_TABLE_GET(EquipmentExtract)
  OSTREL_TABLE_GET(EquipmentRageSkill)
  OSTREL_TABLE_GET(EquipmentUpgrade)
  OSTREL_TABLE_GET(GachaBundle)
  OSTREL_TABLE_GET(GachaCountReward)
  OSTREL_TABLE_GET(GachaEvent)
  OSTREL_TABLE_GET(GachaEventTask)
  OSTREL_TABLE_GET(GachaExchange)
  OSTREL_TABLE_GET(GachaPrizePool)
  OSTREL_TABLE_GET(GameSystem)
  OSTREL_TABLE_GET(GMShop)
  OSTREL_TABLE_GET(GradientCard)
  OSTREL_TABLE_GET(GradientPanel)
  OSTREL_TABLE_GET(GradientPeriodical)
  OSTREL_TABLE_GET(IdleIncome)
  OSTREL_TABLE_GET(LevelTheme)
  OSTREL_TABLE_GET(MiningEndReward)
  OSTREL_TABLE_GET(MiningReward)
  OSTREL_TABLE_GET(MiningWall)
  OSTREL_TABLE_GET(Monster)
  OSTREL_TABLE_GET(MyIAP)
  OSTREL_TABLE_GET(Pass)
  OSTREL_TABLE_GET(Pet)
  OSTREL_TABLE_GET(PetCultivation)
  OSTREL_TABLE_GET(PetCultivationProbability)
  OSTREL_TABLE_GET(PetEggProbability)
  OSTREL_TABLE_GET(PetSkill)
  OSTREL_TABLE_GET(PetUpgrade)
  OSTREL_TABLE_GET(SkillAffixEffect)
  OSTREL_TABLE_GET(SkillLifecycle)
  OSTREL_TABLE_GET(Talent)
  OSTREL_TABLE_GET(TalentEffect)
  OSTREL_TABLE_GET(Task)
  OSTREL_TABLE_GET(TaskReward)
  OSTREL_TABLE_GET(Traveler)
#undef OSTREL_TABLE_GET

  // Equipment and Reward rows come out as fresh deep copies that the caller
  // owns; changing one changes neither the table nor another copy.
  std::shared_ptr<EquipmentData> GetEquipmentData(EquipmentID id);
  std::shared_ptr<EquipmentData> GetEquipmentData(std::string_view id);
  std::shared_ptr<RewardData> GetRewardData(RewardID id);
  std::shared_ptr<RewardData> GetRewardData(std::string_view id);

  // The row at position floor - 1 (floors count from 1 in file order,
  // whatever the Floor column says). Outside the list: an error and null.
  ChallengeTowerData* GetChallengeTowerData(int floor);
  // The row at position levelId; the last row for any higher level.
  // A negative level or an empty table: an error and null.
  IdleIncomeData* GetIdleIncomeData(int levelId);
  // One monster drawn uniformly among those of rarity rare whose ThemeIDs
  // hold "ALL" or themeId. When none matches, an error is logged and the
  // draw falls back to that rarity in any theme, then to the nearest rarity;
  // null only when the table is empty.
  MonsterData* GetMonsterDataByRare(int rare, std::string_view themeId);
  // The ID of the first MyIAP row selling the store product iAPID; empty
  // (and no warning) when none does.
  std::string GetID(std::string_view iAPID) const;

  // min(stage price, 40800) x the coin source's Multiple, in single
  // precision. The stage price is that of the current talent stage.
  double GetCoinValue(CoinID id);
  double GetCoinValue(CoinID id, float stagePrice);
  // UpgradePrice of the current talent stage (stored stage index, clamped).
  float CurrentTalentStagePrice();

  // The one search behind the lookups: the first row whose ID equals id,
  // else the miss warning and null.
  template <class T>
  static T* GetData(std::string_view id, std::vector<T>& list, std::string_view rowClass) {
    for (auto& row : list)
      if (row.ID == id) return &row;
    WarnMissing(id, rowClass);
    return nullptr;
  }
  static void WarnMissing(std::string_view id, std::string_view rowClass);

  // Loads every table and the skill catalogue from the data folder and
  // checks the whole data set. Any error marks the load failed; the program
  // then refuses to start with the report (warnings are logged and kept).
  void LoadAll();
  bool LoadFailed() const { return loadFailed_; }
  const std::vector<std::string>& LoadProblems() const { return loadProblems_; }

  // The skill records the load read from folder, handed over once (the skill
  // manager takes them instead of reading the file again); false when they
  // were taken already or come from another folder.
  bool TakeSkillCatalogue(const std::string& folder, std::vector<std::shared_ptr<SkillData>>& entries);
  // The level list the load read from folder, handed over once (to
  // LevelManager); false when it was taken already or comes from another folder.
  bool TakeLevelList(const std::string& folder, std::vector<LevelData>& levels);

 protected:
  void OnSingletonInit() override;

 private:
  template <class Row, class Id>
  Row* Find(std::vector<Row>& rows, const TableIndex& index, Id id, std::string_view rowClass);
  template <class Row>
  Row* Find(std::vector<Row>& rows, const TableIndex& index, std::string_view id, std::string_view rowClass);

  bool loadFailed_ = false;
  std::vector<std::string> loadProblems_;
  SkillCatalogue skills_;
  std::string skillsFolder_;  // empty once taken
  LevelList levels_;
  std::string levelsFolder_;  // empty once taken

  // ---- Wallet, energy and rewards (defined in data/wallet/ and data/rewards/)
 public:
  // Each item: the getter reads the store (its default while the key is
  // absent), the setter only writes; Add adds and announces; Use refuses an
  // amount of zero or less or one the balance cannot cover (false, nothing
  // changes), else spends and announces.
#define OSTREL_WALLET_API(Prop, Key, Default, AddOp, UseOp, RedPoint) \
  double Prop() const;                                                \
  void Set##Prop(double value);                                       \
  void AddOp(double value, bool needRefreshUI = false);               \
  bool UseOp(double value);
  OSTREL_WALLET_ITEMS(OSTREL_WALLET_API)
#undef OSTREL_WALLET_API

  // Energy: the limit and the recovery interval (seconds) come from the
  // attribute sheet on every use.
  int EnergyLimit() const;
  int EnergyRecoveryInterval() const;
  int CurEnergy() const;
  void SetCurEnergy(int value);
  // OLE-automation date, local time; now while the key is absent.
  double EnergyRecoveryDate() const;
  void SetEnergyRecoveryDate(double value);
  bool IsFullEnergy() const;
  // Catches up the refill, then gives the seconds until the next point.
  int NextEnergyRecoverySecond();
  bool UseEnergy(int energy);
  void AddEnergy(int energy);

  // Challenge-tower tickets (granted as rewards, refilled one every ten
  // minutes up to ten).
  int ChallengeTowerTicket() const;
  void SetChallengeTowerTicket(int value);
  // Catches up the refill, then gives the seconds until the next ticket.
  int NextChallengeTowerTicketRecoverySecond();

  // ---- Challenge-tower progress (defined in data/levels/challenge_tower.cpp)
  // The current floor, 1-based. Read and written within the tower's rows, so
  // no floor past the last one is ever stored or looked up.
  int FloorIndex() const;
  void SetFloorIndex(int value);
  bool IsClearFloor() const;
  void SetIsClearFloor(bool value);
  bool IsAutoNextFloor() const;
  void SetIsAutoNextFloor(bool value);
  // The row of the current floor (null only when the table is empty).
  ChallengeTowerData* CurChallengeTowerData();
  // A cleared floor moves on to the next one, not yet cleared. False, and
  // nothing changes, while the floor is not cleared or it is the last one.
  bool ToNextFloor();
  // The last floor is cleared: nothing more to climb.
  bool IsCompleteAll() const;
  // "block-position" of ten floors a block: 1 gives "1-1", 10 "1-10", 11 "2-1".
  std::string FloorMsg() const { return FloorMsgOf(FloorIndex()); }
  static std::string FloorMsgOf(int floor);

  // What a spend that falls short opens (pop-ups of the hub): the energy
  // purchase, or coins or diamonds for an advert.
  enum class Shortfall { Energy, Coin, Diamond };
  static void OpenShortfallPopup(Shortfall what);

  void AddReward(const RewardData& data);
  int GetRewardCount(RewardID id);

 private:
  bool energyIntervalReported_ = false;
};

}  // namespace Ostrel
