/*
 * Fills the table store when the manager is created and answers lookups from it afterwards.
 * LoadAll reads tables, skills and levels, partly on other threads, joins them, and then either
 * reuses the warnings of an earlier passed check or runs the check again. Lookups by ID go through
 * a table's index to a position in its row list, while tower floors and idle income use the
 * position directly. Most getters return pointers into those lists, so the lists must not be
 * resized while such pointers are in use. The skill catalogue and the level list can each be
 * handed over once.
 */
#include "data/data_manager.h"

#include <algorithm>
#include <cstdlib>
#include <future>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "data/check/check_verdict.h"
#include "data/check/data_check.h"
#include "data/placeholder_looks.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/assets/data_folder.h"
#include "engine/assets/json_cache.h"
#include "engine/device/device.h"
#include "engine/store/store.h"

namespace Ostrel {

void DataManager::WarnMissing(std::string_view id, std::string_view rowClass) {
  engine::log::Warningf("找不到ID为<color=red>{}</color>的{}数据", id, rowClass);
}

template <class Row>
Row* DataManager::Find(std::vector<Row>& rows, const TableIndex& index, std::string_view id,
                       std::string_view rowClass) {
  // The index stores a position, not a pointer, so it must have been built from this same list.
  auto it = index.byText.find(id);
  if (it != index.byText.end()) return &rows[static_cast<std::size_t>(it->second)];
  WarnMissing(id, rowClass);
  return nullptr;
}

template <class Row, class Id>
Row* DataManager::Find(std::vector<Row>& rows, const TableIndex& index, Id id, std::string_view rowClass) {
  // The identifier's number is used as a subscript into byValue, so it has to be a defined value
  // before the array is touched. A negative entry there means that the value has no row.
  if (IsDefinedId(id)) {
    const int at = index.byValue[static_cast<std::size_t>(id)];
    if (at >= 0) return &rows[static_cast<std::size_t>(at)];
    WarnMissing(IdName(id), rowClass);
    return nullptr;
  }
  // A number outside the enumeration is searched by its decimal text.
  return Find(rows, index, std::string_view(IdText(id)), rowClass);
}

// Problems of a single table's load go straight to the log; loadProblems_ and loadFailed_ are set
// by LoadAll and stay as they were.
#define OSTREL_TABLE_INIT_DEF(Name)                              \
  void DataManager::Init##Name##Data() {                         \
    std::vector<DataProblem> problems;                           \
    Load##Name(engine::DataFolder::Root(), problems);            \
    for (const auto& p : problems) engine::log::Error(p.Text()); \
  }
OSTREL_TABLES(OSTREL_TABLE_INIT_DEF)
#undef OSTREL_TABLE_INIT_DEF

#define OSTREL_TABLE_GET_DEF(Name)                                 \
  Name##Data* DataManager::Get##Name##Data(Name##ID id) {          \
    return Find(_##Name##Datas, _##Name##Index, id, #Name "Data"); \
  }                                                                \
  Name##Data* DataManager::Get##Name##Data(std::string_view id) {  \
    return Find(_##Name##Datas, _##Name##Index, id, #Name "Data"); \
  }
OSTREL_TABLE_GET_DEF(Ads)
OSTREL_TABLE_GET_DEF(AdventureEvent)
OSTREL_TABLE_GET_DEF(Artifact)
OSTREL_TABLE_GET_DEF(ArtifactLv)
OSTREL_TABLE_GET_DEF(ArtifactSkill)
OSTREL_TABLE_GET_DEF(Attribute)
OSTREL_TABLE_GET_DEF(AttributeType)
OSTREL_TABLE_GET_DEF(BattleBuff)
OSTREL_TABLE_GET_DEF(BlackMarket)
OSTREL_TABLE_GET_DEF(BlackMarketSuit)
OSTREL_TABLE_GET_DEF(BlackShop)
OSTREL_TABLE_GET_DEF(CarnivalCard)
OSTREL_TABLE_GET_DEF(CarnivalDay)
OSTREL_TABLE_GET_DEF(CarnivalProgressBar)
OSTREL_TABLE_GET_DEF(CarnivalTask)
OSTREL_TABLE_GET_DEF(ChallengeTower)
OSTREL_TABLE_GET_DEF(Coin)
OSTREL_TABLE_GET_DEF(CollectionAchievement)
OSTREL_TABLE_GET_DEF(CollectionAlbum)
OSTREL_TABLE_GET_DEF(CollectionSuit)
OSTREL_TABLE_GET_DEF(CollectionUpgrade)
OSTREL_TABLE_GET_DEF(DailyReward)
OSTREL_TABLE_GET_DEF(DataPoint)
OSTREL_TABLE_GET_DEF(Dungeon)
OSTREL_TABLE_GET_DEF(EquipmentEvolution)
OSTREL_TABLE_GET_DEF(EquipmentExtract)
OSTREL_TABLE_GET_DEF(EquipmentRageSkill)
OSTREL_TABLE_GET_DEF(EquipmentUpgrade)
OSTREL_TABLE_GET_DEF(GachaBundle)
OSTREL_TABLE_GET_DEF(GachaCountReward)
OSTREL_TABLE_GET_DEF(GachaEvent)
OSTREL_TABLE_GET_DEF(GachaEventTask)
OSTREL_TABLE_GET_DEF(GachaExchange)
OSTREL_TABLE_GET_DEF(GachaPrizePool)
OSTREL_TABLE_GET_DEF(GameSystem)
OSTREL_TABLE_GET_DEF(GMShop)
OSTREL_TABLE_GET_DEF(GradientCard)
OSTREL_TABLE_GET_DEF(GradientPanel)
OSTREL_TABLE_GET_DEF(GradientPeriodical)
OSTREL_TABLE_GET_DEF(IdleIncome)
OSTREL_TABLE_GET_DEF(LevelTheme)
OSTREL_TABLE_GET_DEF(MiningEndReward)
OSTREL_TABLE_GET_DEF(MiningReward)
OSTREL_TABLE_GET_DEF(MiningWall)
OSTREL_TABLE_GET_DEF(Monster)
OSTREL_TABLE_GET_DEF(MyIAP)
OSTREL_TABLE_GET_DEF(Pass)
OSTREL_TABLE_GET_DEF(Pet)
OSTREL_TABLE_GET_DEF(PetCultivation)
OSTREL_TABLE_GET_DEF(PetCultivationProbability)
OSTREL_TABLE_GET_DEF(PetEggProbability)
OSTREL_TABLE_GET_DEF(PetSkill)
OSTREL_TABLE_GET_DEF(PetUpgrade)
OSTREL_TABLE_GET_DEF(SkillAffixEffect)
OSTREL_TABLE_GET_DEF(SkillLifecycle)
OSTREL_TABLE_GET_DEF(Talent)
OSTREL_TABLE_GET_DEF(TalentEffect)
OSTREL_TABLE_GET_DEF(Task)
OSTREL_TABLE_GET_DEF(TaskReward)
OSTREL_TABLE_GET_DEF(Traveler)
#undef OSTREL_TABLE_GET_DEF

// Rows hold only values (strings, numbers, lists), so a copy of the object
// is the deep copy a write-and-read-back would give.
std::shared_ptr<EquipmentData> DataManager::GetEquipmentData(EquipmentID id) {
  // Find has already logged a miss, so a null row is passed on without another message.
  const auto* row = Find(_EquipmentDatas, _EquipmentIndex, id, "EquipmentData");
  return row ? std::make_shared<EquipmentData>(*row) : nullptr;
}
std::shared_ptr<EquipmentData> DataManager::GetEquipmentData(std::string_view id) {
  const auto* row = Find(_EquipmentDatas, _EquipmentIndex, id, "EquipmentData");
  return row ? std::make_shared<EquipmentData>(*row) : nullptr;
}
std::shared_ptr<RewardData> DataManager::GetRewardData(RewardID id) {
  const auto* row = Find(_RewardDatas, _RewardIndex, id, "RewardData");
  return row ? std::make_shared<RewardData>(*row) : nullptr;
}
std::shared_ptr<RewardData> DataManager::GetRewardData(std::string_view id) {
  const auto* row = Find(_RewardDatas, _RewardIndex, id, "RewardData");
  return row ? std::make_shared<RewardData>(*row) : nullptr;
}

ChallengeTowerData* DataManager::GetChallengeTowerData(int floor) {
  // An empty table refuses every floor, since its valid range would be 1 to 0.
  if (floor < 1 || floor > static_cast<int>(_ChallengeTowerDatas.size())) {
    engine::log::Errorf("挑战之塔层数{}超出范围(1-{})", floor, _ChallengeTowerDatas.size());
    return nullptr;
  }
  return &_ChallengeTowerDatas[static_cast<std::size_t>(floor - 1)];
}

IdleIncomeData* DataManager::GetIdleIncomeData(int levelId) {
  // Both tests protect the clamp below: a negative level cast to an unsigned type would become
  // huge and pick the last row, and size() - 1 would wrap round on an empty table.
  if (levelId < 0 || _IdleIncomeDatas.empty()) {
    engine::log::Errorf("挂机收益关卡{}无效(共{}行)", levelId, _IdleIncomeDatas.size());
    return nullptr;
  }
  // With 50 rows, level 49 and level 200 both give the row at position 49.
  const std::size_t at = std::min(static_cast<std::size_t>(levelId), _IdleIncomeDatas.size() - 1);
  return &_IdleIncomeDatas[at];
}

namespace {
bool ListsTheme(const MonsterData& m, std::string_view themeId) {
  for (const auto& t : m.ThemeIDs)
    if (t == "ALL" || t == themeId) return true;
  return false;
}
MonsterData* DrawOne(std::vector<MonsterData*>& candidates) {
  if (candidates.empty()) return nullptr;
  // The index is used unchecked, so this relies on Range leaving out its upper bound: three
  // candidates need a result from 0 to 2.
  const int at = engine::Random::Range(0, static_cast<int>(candidates.size()));
  return candidates[static_cast<std::size_t>(at)];
}
}  // namespace

MonsterData* DataManager::GetMonsterDataByRare(int rare, std::string_view themeId) {
  std::vector<MonsterData*> candidates;
  for (auto& m : _MonsterDatas)
    if (m.Rare == rare && ListsTheme(m, themeId)) candidates.push_back(&m);
  if (!candidates.empty()) return DrawOne(candidates);

  // The error is logged even though a monster is usually still returned, so that a gap in the
  // table shows up. The next loop drops the theme and keeps the rarity.
  engine::log::Errorf("没有稀有度为{}且主题为{}(或ALL)的怪物", rare, themeId);
  for (auto& m : _MonsterDatas)
    if (m.Rare == rare) candidates.push_back(&m);
  if (candidates.empty() && !_MonsterDatas.empty()) {
    // The nearest rarity that has monsters of the theme, else of any theme.
    for (bool themed : {true, false}) {
      // Minus one means no monster has qualified yet in this pass. The themed pass comes first, so
      // a monster of the theme wins over one of a nearer rarity without it.
      int best = -1;
      for (auto& m : _MonsterDatas) {
        if (themed && !ListsTheme(m, themeId)) continue;
        const int d = std::abs(m.Rare - rare);
        if (best < 0 || d < best) best = d;
      }
      // Nobody lists the theme, so go on to the unthemed pass, which must find something because
      // the table is not empty.
      if (best < 0) continue;
      // A second sweep collects ties: for rarity 3 in a table with only 2 and 4, the distance is 1
      // and monsters of both rarities enter the draw.
      for (auto& m : _MonsterDatas)
        if (std::abs(m.Rare - rare) == best && (!themed || ListsTheme(m, themeId))) candidates.push_back(&m);
      break;
    }
  }
  return DrawOne(candidates);
}

std::string DataManager::GetID(std::string_view iAPID) const {
  for (const auto& row : _MyIAPDatas)
    if (row.ProductID == iAPID) return row.ID;
  return {};
}

float DataManager::CurrentTalentStagePrice() {
  // This return must precede the clamp, whose upper bound would be -1, below its lower bound of 0.
  if (_TalentDatas.empty()) return 0.0f;
  int stage = GameEntry::GameData()->GetInt("CurTalentData", 0);
  // A stored stage of 12 with 10 rows uses the last row, position 9.
  stage = std::clamp(stage, 0, static_cast<int>(_TalentDatas.size()) - 1);
  return _TalentDatas[static_cast<std::size_t>(stage)].UpgradePrice;
}

double DataManager::GetCoinValue(CoinID id) { return GetCoinValue(id, CurrentTalentStagePrice()); }

double DataManager::GetCoinValue(CoinID id, float stagePrice) {
  const CoinData* row = GetCoinData(id);
  if (!row) return 0.0;
  // With a Multiple of 2, a stage price of 50000 is cut to 40800 and gives 81600. The cap applies
  // before the multiplication, so it limits the price and not the result.
  const float price = std::min(stagePrice, 40800.0f);
  return static_cast<double>(price * row->Multiple);
}

void DataManager::LoadAll() {
  const std::string folder = engine::DataFolder::Root();
  // The verdict lives beside the save, so only a save kept on file keeps it
  // (and a test program's memory: DataCheck::PassedBefore). The key of the
  // folder's contents is read on the side while the tables load.
  const std::string saveFolder = engine::Store::Get().IsFile() ? engine::device::SaveFolder() : std::string();
  // Stays invalid when no key is wanted; valid() is tested before the result is fetched, because
  // get() on an invalid future is an error.
  std::future<std::string> folderKey;
  if (!saveFolder.empty() || engine::KeepsParsedJson())
    folderKey = std::async(std::launch::async, &DataCheck::FolderKey, folder);
  // The level list, the largest file, reads on the side too; its problems
  // follow the others' as they always have.
  std::vector<DataProblem> levelProblems;
  // The task holds references to folder and levelProblems. Both are declared before the future,
  // whose destructor waits for the task, so they outlive it even if loading throws. Until get()
  // returns, neither levels_ nor levelProblems may be touched here.
  auto levelList = std::async(std::launch::async,
                              [this, &folder, &levelProblems] { levels_.Load(folder, levelProblems); });
  std::vector<DataProblem> problems;
  TableSet::LoadAll(folder, problems);
  skills_.Load(folder, problems);
  skillsFolder_ = folder;
  levelList.get();
  problems.insert(problems.end(), std::make_move_iterator(levelProblems.begin()),
                  std::make_move_iterator(levelProblems.end()));
  levelsFolder_ = folder;
  // The check sees the tables and catalogues in place, so it has to finish before any of them is
  // handed over.
  DataCheck::Loaded loaded{*this, skills_};
  loaded.levels = &levels_;
  // The localization manager came first and read its table from the same folder.
  if (const LocalizationManager* texts = GameEntry::Localization(); texts && texts->LoadedFolder() == folder) {
    // Texts read from another folder are left out, as they do not belong to the data being
    // checked.
    loaded.localization = &texts->Table();
    loaded.localizationIssues = &texts->LoadIssues();
  }
  // Reading problems are turned into text now, before the check appends its own to the same
  // vector.
  loadProblems_.clear();
  for (const auto& p : problems) loadProblems_.push_back(p.Text());
  // Data that read without an error and holds what it held when the check
  // last passed has that check's warnings, and no need of the check again.
  const std::string key = folderKey.valid() ? folderKey.get() : std::string();
  // The earlier verdict is asked for only when reading gave no errors. If reading failed, the
  // check still runs, so the report holds its findings too.
  if (auto warnings = DataCheck::NoErrors(problems) ? DataCheck::PassedBefore(saveFolder, key) : std::nullopt) {
    loadProblems_.insert(loadProblems_.end(), warnings->begin(), warnings->end());
    loadFailed_ = false;
  } else {
    // Marks where the check's findings begin: with 2 reading problems and 3 from the check, the
    // loop takes positions 2 to 4 and nothing is listed twice.
    const std::size_t before = problems.size();
    DataCheck::CheckLoaded(folder, loaded, problems);
    std::vector<std::string> found;
    for (std::size_t i = before; i < problems.size(); ++i) found.push_back(problems[i].Text());
    loadProblems_.insert(loadProblems_.end(), found.begin(), found.end());
    // Looks at the whole vector, so an error from reading fails the load even when the check
    // itself finds none.
    loadFailed_ = !DataCheck::NoErrors(problems);
    // Only the check's own findings are stored. Reading problems come up afresh at each load and
    // would otherwise appear twice.
    if (!loadFailed_) DataCheck::RecordPass(saveFolder, key, found);
  }
  if (loadFailed_) engine::log::Error(DataCheck::Report(loadProblems_));
  else if (!loadProblems_.empty()) engine::log::Warning(DataCheck::Report(loadProblems_));
}

bool DataManager::TakeSkillCatalogue(const std::string& folder, std::vector<std::shared_ptr<SkillData>>& entries) {
  // The name is tested for emptiness on its own because a cleared one would match an empty folder
  // argument. On refusal, entries is left untouched.
  if (skillsFolder_.empty() || skillsFolder_ != folder || !skills_.loaded) return false;
  entries = skills_.Take();
  // Clearing the name is what marks the catalogue as taken and makes a second call return false.
  skillsFolder_.clear();
  return true;
}

// Works like TakeSkillCatalogue but with its own folder name, so the two can be taken in either
// order.
bool DataManager::TakeLevelList(const std::string& folder, std::vector<LevelData>& levels) {
  if (levelsFolder_.empty() || levelsFolder_ != folder || !levels_.loaded) return false;
  levels = levels_.Take();
  levelsFolder_.clear();
  return true;
}

void DataManager::OnSingletonInit() {
  // A failed load only sets loadFailed_ and logs the report; control comes back here and Install
  // still runs. Whoever creates the manager has to ask LoadFailed().
  LoadAll();
  PlaceholderLooks::Install();
}

}  // namespace Ostrel
