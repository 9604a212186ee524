/*
 * Builds, saves and edits the mine's grid, gives pickaxes back as time passes, and draws chest
 * sizes and end rewards. Map loads the saved grid on first use, or generates and saves one, and
 * the cell operations then work on that cached copy through Code and SetCode, so their edits reach
 * the store only with SaveMap. GenerateMap lays the chest's stones first and fills the walls
 * second, because FillCell recognises the stones by a temporary mark. The level, chest, bag and
 * pickaxe values are read from and written to the store directly, under keys that share one
 * prefix.
 */
#include "data/managers/mining_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/iap_manager.h"
#include "core/sort/random_helper.h"
#include "data/attributes/attribute.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

// Default passed when reading the first cell, to tell a missing save from a cell stored as 0,
// which is a valid empty cell.
constexpr int kNoGrid = -1;

// Picks one decimal digit of a cell code; place is that digit's power of ten. Digit(21303, 100) is
// 213 % 10 = 3.
int Digit(int code, int place) { return code / place % 10; }

}  // namespace

std::string MiningManager::Key(std::string_view suffix) {
  std::string key(PrevName);
  key += suffix;
  return key;
}

std::string MiningManager::CellKey(int index) { return fmt::format("{}Map[{}]", PrevName, index); }

// ---- The grid

const MiningManager::Grid& MiningManager::Map() {
  // The flag goes up before anything is loaded or generated, because SaveMap and the cell
  // operations call Map again and must get the cached grid instead of starting a second load.
  if (mapLoaded_) return map_;
  mapLoaded_ = true;
  // Cell 0 stands for the whole save: if its key is missing, the grid is taken as not yet
  // generated. Other missing cells read as 0.
  if (Store().GetInt(CellKey(0), kNoGrid) == kNoGrid) {
    GenerateMap();
    // Kept at once: a level generated and lost before the screen saves it
    // would be generated again on the next start, one level deeper.
    SaveMap();
    return map_;
  }
  for (int i = 0; i < CellCount; ++i) map_[i / N][i % N] = Store().GetInt(CellKey(i), 0);
  return map_;
}

int MiningManager::Code(int y, int x) { return InGrid(y, x) ? Map()[y][x] : 0; }

// Cells outside the grid are ignored. Map runs first so that the saved grid is in the cache before
// one cell of it changes; a later load would overwrite the edit.
void MiningManager::SetCode(int y, int x, int code) {
  if (!InGrid(y, x)) return;
  Map();
  map_[y][x] = code;
}

// Worked example for these readers: code 21303 is count 2, stairs digit 1, wall 3 and reward 3.
// The reward is 21303 % 100, the stairs test sees 1303, and the count is 21303 / 10000 = 2.
int MiningManager::GetRewardId(int y, int x) { return Code(y, x) % 100; }
int MiningManager::GetWallID(int y, int x) { return Digit(Code(y, x), 100); }
bool MiningManager::IsStairs(int y, int x) {
  const int rest = Code(y, x) % 10000;
  return rest >= 1000 && rest <= 1999;
}
int MiningManager::GetCount(int y, int x) { return Code(y, x) / 10000; }

// Swaps the hundreds digit and leaves the rest: 21303 with wall 0 becomes 21003. The wall must be
// 0 to 9, since a larger number would carry into the stairs digit.
void MiningManager::SetWall(int y, int x, int wall) {
  const int code = Code(y, x);
  SetCode(y, x, code - Digit(code, 100) * 100 + wall * 100);
}
// Integer division drops the last two digits, so 21303 becomes 21300; wall, stairs and count stay.
void MiningManager::UseReward(int y, int x) { SetCode(y, x, Code(y, x) / 100 * 100); }
void MiningManager::SetCount(int y, int x, int count) { SetCode(y, x, Code(y, x) % 10000 + count * 10000); }
// Keeps the wall and reward and sets the stairs digit to 1, but drops the count: 21303 becomes
// 1303.
void MiningManager::ToStairs(int y, int x) { SetCode(y, x, Code(y, x) % 1000 + 1000); }

// The order matters. The grid is cleared so that no old reward ending in 5 passes for a stone, and
// mapLoaded_ is set so that the cell operations don't load the saved grid over the new one. The
// chest's stones must be down before the cells are filled.
void MiningManager::GenerateMap() {
  SetLevel(Level() + 1);
  SetIsEndRewardReceive(false);
  map_ = Grid{};
  mapLoaded_ = true;
  GenerateEndReward();
  for (int i = 0; i < CellCount; ++i) FillCell(i / N, i % N);
}

void MiningManager::SaveMap() {
  const Grid& grid = Map();
  for (int i = 0; i < CellCount; ++i) Store().SetInt(CellKey(i), grid[i / N][i % N]);
}

// Draws a size, which takes one draw from the bag, and stores the size and top-left cell that
// EndRewardArea later rebuilds the block from. For size 2 the block is 3 rows by 2 columns, so its
// top row is 0 to 2 and its lowest row at most 4.
void MiningManager::GenerateEndReward() {
  const int type = GetEndRewardType();
  SetEndRewardType(type);
  const int rows = type + 1;
  const int columns = type == 0 ? 1 : 2;
  // The block never touches the last row or the last column.
  const Point top{engine::Random::Range(0, M - rows), engine::Random::Range(0, N - columns)};
  SetEndRewardPoint(top);
  for (int y = top.Y; y < top.Y + rows; ++y)
    for (int x = top.X; x < top.X + columns; ++x) map_[y][x] = StoneFace;
  // One stone of the block gets the stairs. Its code goes from 5 to 1005, which still ends in 5,
  // so FillCell still sees a stone.
  ToStairs(top.Y + engine::Random::Range(0, rows), top.X + engine::Random::Range(0, columns));
}

// Stone cells get the stone wall, then lose the mark, so they hold no reward and no count, while a
// stairs digit survives. Other cells get a wall drawn by weight and a reward that suits it.
void MiningManager::FillCell(int y, int x) {
  if (map_[y][x] % 10 == StoneFace) {
    SetWall(y, x, static_cast<int>(MiningWallID::石砖));
    UseReward(y, x);
    return;
  }
  const std::vector<MiningWallData>& walls = GameEntry::Data()->GetAllMiningWallData();
  if (walls.empty()) {
    engine::log::Error("矿墙表为空，格子留空");
    return;
  }
  std::vector<float> weights;
  weights.reserve(walls.size());
  for (const MiningWallData& w : walls) weights.push_back(w.GenerateWeight);
  const MiningWallData& wall = walls[static_cast<std::size_t>(RandomHelper::ProbabilisticPicking(weights))];
  PushReward(y, x, static_cast<int>(ParseIdOr<MiningWallID>(wall.ID)));
}

// Fills one cell with a reward drawn by weight among the rows that list this wall. candidates and
// weights grow together, so the index drawn from one fits the other.
void MiningManager::PushReward(int y, int x, int wall) {
  const std::string_view wallName = IdName(static_cast<MiningWallID>(wall));
  std::vector<const MiningRewardData*> candidates;
  std::vector<float> weights;
  for (const MiningRewardData& row : GameEntry::Data()->GetAllMiningRewardData()) {
    if (std::find(row.WallID.begin(), row.WallID.end(), wallName) == row.WallID.end()) continue;
    candidates.push_back(&row);
    weights.push_back(row.Weight);
  }
  if (candidates.empty()) {
    // A wall that hides nothing still has to be broken.
    engine::log::Warningf("矿墙 {} 没有可藏的奖励", wallName);
    map_[y][x] = 0;
    SetWall(y, x, wall);
    return;
  }
  const MiningRewardData& row = *candidates[static_cast<std::size_t>(RandomHelper::ProbabilisticPicking(weights))];
  // The plain assignment replaces the whole cell, so it has to come before the wall and count are
  // added. Reward 7 behind wall 2 with count 3 goes 7, 207, 30207. Reward IDs must stay below 100
  // to keep clear of the wall digit.
  map_[y][x] = static_cast<int>(ParseIdOr<MiningRewardID>(row.ID));
  SetWall(y, x, wall);
  const int
      count = row.Count.empty()
                  ? 0
                  : row.Count[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(row.Count.size())))];
  SetCount(y, x, count);
}

// ---- Persisted state

int MiningManager::Level() const { return Store().GetInt(Key("Level"), 0); }
void MiningManager::SetLevel(int value) { Store().SetInt(Key("Level"), value); }
// Clamped because the size sets the shape of the block; a stored value outside 0 to 2 is read as
// the nearest size.
int MiningManager::EndRewardType() const {
  return std::clamp(Store().GetInt(Key("EndRewardType"), 0), 0, ChestSizes - 1);
}
void MiningManager::SetEndRewardType(int value) { Store().SetInt(Key("EndRewardType"), value); }

MiningManager::Point MiningManager::EndRewardPoint() const {
  return {Store().GetInt(Key("EndRewardPoint_Y"), 0), Store().GetInt(Key("EndRewardPoint_X"), 0)};
}
void MiningManager::SetEndRewardPoint(Point value) {
  Store().SetInt(Key("EndRewardPoint_Y"), value.Y);
  Store().SetInt(Key("EndRewardPoint_X"), value.X);
}

bool MiningManager::IsEndRewardReceive() const { return Store().GetBool(Key("IsEndRewardReceive"), false); }
void MiningManager::SetIsEndRewardReceive(bool value) { Store().SetBool(Key("IsEndRewardReceive"), value); }
bool MiningManager::IsFirstOpenEndReward() const { return Store().GetBool(Key("IsFirstOpenEndReward"), true); }
void MiningManager::SetIsFirstOpenEndReward(bool value) { Store().SetBool(Key("IsFirstOpenEndReward"), value); }

// A size with nothing stored counts as full, so a new save starts with the whole bag. A size out
// of range has no draws.
int MiningManager::EndRewardTypeCount(int type) const {
  if (type < 0 || type >= ChestSizes) return 0;
  return Store().GetInt(Key("EndRewardType" + std::to_string(type)), ChestBag[static_cast<std::size_t>(type)]);
}
void MiningManager::SetEndRewardTypeCount(int type, int value) {
  if (type < 0 || type >= ChestSizes) return;
  Store().SetInt(Key("EndRewardType" + std::to_string(type)), value);
}

// Must use the same shape as GenerateEndReward: type + 1 rows, and one column for size 0,
// otherwise two. Size 1 at row 2, column 1 gives 11, 12, 16 and 17. Cells outside the grid are
// left out.
std::vector<int> MiningManager::EndRewardArea() const {
  const int type = EndRewardType();
  const Point top = EndRewardPoint();
  const int columns = type == 0 ? 1 : 2;
  std::vector<int> area;
  for (int y = top.Y; y <= top.Y + type; ++y)
    for (int x = top.X; x < top.X + columns; ++x)
      if (InGrid(y, x)) area.push_back(y * N + x);
  return area;
}

// ---- Pickaxes

int MiningManager::MaxCount() const {
  IAPManager* iap = GameEntry::IAP();
  return iap && iap->IsPurchased(MyIAPID::挖矿卡) ? 100 : 60;
}
int MiningManager::NowCount() const { return Store().GetInt(Key("NowCount"), MaxCount()); }
void MiningManager::SetNowCount(int value) {
  Store().SetInt(Key("NowCount"), value);
  EventManager::Send(EventID::CheckRedPoint);
}

engine::DateTime MiningManager::NextRecoverTime() const {
  const std::string text = Store().GetString(Key("NextRecoverTime"));
  if (auto stored = engine::ParseDateTime(text)) return *stored;
  if (!text.empty()) engine::log::Warningf("镐头恢复时间无法解析: {}", text);
  return engine::Clock::Now() + RecoverSpan;
}
void MiningManager::SetNextRecoverTime(engine::DateTime value) {
  Store().SetString(Key("NextRecoverTime"), engine::FormatDateTime(value));
}

// A speed of 20 turns the 10 minutes into 8. A missing attribute or a value that isn't finite
// counts as 0, which leaves the full span.
engine::TimeSpan MiningManager::RecoverSpanNow() const {
  float speed = 0;
  if (PlayerDataManager* player = GameEntry::PlayerData())
    if (const AttributeData* row = player->Sheet().Find(AttributeID::镐头恢复速度)) speed = row->RealData();
  if (!std::isfinite(speed)) speed = 0;
  const double minutes = RecoverSpan.TotalMinutes() * (1.0 - static_cast<double>(speed) / 100.0);
  // A speed of 100 or more would make pickaxes come back with no wait at all.
  return std::max(engine::TimeSpan::FromMinutes(minutes), engine::TimeSpan::FromSeconds(1));
}

void MiningManager::UpDateNextRecoverTime() { SetNextRecoverTime(engine::Clock::Now() + RecoverSpanNow()); }

engine::TimeSpan MiningManager::RecoverTick() {
  const int count = NowCount();
  const int max = MaxCount();
  // At the cap the stored time keeps moving forward, so the wait for the next pickaxe starts when
  // the count falls below the cap, not at some earlier moment.
  if (count >= max) {
    UpDateNextRecoverTime();
    return {};
  }
  const engine::DateTime now = engine::Clock::Now();
  const engine::TimeSpan span = RecoverSpanNow();
  // Without a readable stored time the countdown would restart at every tick; a time
  // more than one span ahead means the clock was set back, and waiting for it
  // would hold pickaxes back for as long as the clock moved.
  const auto stored = engine::ParseDateTime(Store().GetString(Key("NextRecoverTime")));
  if (!stored || *stored - now > span) SetNextRecoverTime(now + span);
  const engine::DateTime next = NextRecoverTime();
  if (now < next) return next - now;
  // One pickaxe for the moment that has passed, plus one for each full RecoverSpan since: 25
  // minutes late gives 2 + 1 = 3. The ratio is limited to max before the cast, so a very long
  // absence can't overflow the int.
  const auto due = static_cast<int>(std::min<double>((now - next).TotalSeconds() / RecoverSpan.TotalSeconds(), max)) +
                   1;
  const int recovered = std::min(count + due, max);
  SetNowCount(recovered);
  UpDateNextRecoverTime();
  return recovered < max ? NextRecoverTime() - now : engine::TimeSpan{};
}

// ---- End rewards

int MiningManager::GetEndRewardType() {
  // Only sizes with draws left take part; when the bag is used up it refills
  // first, so every round of ten chests is six small, three middle, one big.
  std::array<int, ChestSizes> counts{};
  int candidates = 0;
  for (int t = 0; t < ChestSizes; ++t) {
    counts[static_cast<std::size_t>(t)] = EndRewardTypeCount(t);
    if (counts[static_cast<std::size_t>(t)] > 0) ++candidates;
  }
  if (candidates == 0) {
    UpdateEndRewardTypeCounts();
    // The local copy is refilled as well as the stored one, since the pick below works on the
    // copy.
    counts = ChestBag;
    candidates = ChestSizes;
  }
  // pick counts only sizes with draws left. With counts 2, 0, 1 there are two candidates; pick 1
  // passes size 0, skips size 1 and lands on size 2.
  int pick = engine::Random::Range(0, candidates);
  for (int t = 0; t < ChestSizes; ++t) {
    if (counts[static_cast<std::size_t>(t)] <= 0) continue;
    if (pick-- == 0) {
      SetEndRewardTypeCount(t, counts[static_cast<std::size_t>(t)] - 1);
      return t;
    }
  }
  return 0;
}

void MiningManager::UpdateEndRewardTypeCounts() {
  for (int t = 0; t < ChestSizes; ++t) SetEndRewardTypeCount(t, ChestBag[static_cast<std::size_t>(t)]);
}

bool MiningManager::CanGetStageEndReward(int index) {
  const int tier = std::clamp(index, 0, static_cast<int>(EndRewardSuccessOdds.size()) - 1);
  return engine::Random::Value01() <= EndRewardSuccessOdds[static_cast<std::size_t>(tier)];
}

// Groups the table rows by Rare on the first call and keeps the result, so the coin amounts are
// also those worked out at that moment. Ranks without a row stay as empty groups, which
// SelectEndReward has to step over.
const std::vector<std::vector<RewardData>>& MiningManager::EndRewardDataList() {
  if (endRewardsBuilt_) return endRewards_;
  endRewardsBuilt_ = true;
  DataManager* data = GameEntry::Data();
  for (const MiningEndRewardData& row : data->GetAllMiningEndRewardData()) {
    if (row.Rare < 0) {
      engine::log::Warningf("挖矿终点奖励 {} 的稀有度 {} 无效", row.ID, row.Rare);
      continue;
    }
    if (static_cast<std::size_t>(row.Rare) >= endRewards_.size())
      endRewards_.resize(static_cast<std::size_t>(row.Rare) + 1);
    // Taken after the resize, which may move the groups and would leave an earlier reference
    // dangling.
    std::vector<RewardData>& group = endRewards_[static_cast<std::size_t>(row.Rare)];
    const auto id = ParseIdOr<MiningEndRewardID>(row.ID);
    if (id == MiningEndRewardID::普通金币 || id == MiningEndRewardID::优秀金币) {
      // Count is a percentage of the coin value here: a value of 500 with Count 150 pays 750,
      // fractions dropped.
      const double coins = data->GetCoinValue(CoinID::挖矿) * row.Count / 100.0;
      group.emplace_back(RewardID::金币, static_cast<int>(coins));
    } else if (id == MiningEndRewardID::传说宠物 || id == MiningEndRewardID::神话宠物) {
      const int rare = id == MiningEndRewardID::传说宠物 ? 4 : 5;
      // Each pet of the rarity becomes its own entry, so a pet row weighs as much in the uniform
      // draw as there are such pets.
      for (const PetData* pet : GameEntry::Pet()->GetPetListByRare(rare))
        group.emplace_back(ParseIdOr<PetID>(pet->ID), row.Count);
    } else if (std::shared_ptr<RewardData> reward = data->GetRewardData(row.RewardID)) {
      reward->Reward = row.Count;
      group.push_back(std::move(*reward));
    }
  }
  return endRewards_;
}

RewardData MiningManager::SelectEndReward(int rare) {
  const auto& tiers = EndRewardDataList();
  // A tier the data leaves empty gives the nearest tier below, then above:
  // an opened chest always pays.
  for (int distance = 0; distance < static_cast<int>(tiers.size()) + std::abs(rare); ++distance) {
    // For tier 3 the order is 3, 2, 4, 1, 5, 0. The loop limit adds the size of rare so that a
    // rank outside the list still reaches every tier: from -2 with six tiers, distance 7 reaches
    // tier 5.
    for (int tier : {rare - distance, rare + distance}) {
      if (tier < 0 || tier >= static_cast<int>(tiers.size())) continue;
      const std::vector<RewardData>& group = tiers[static_cast<std::size_t>(tier)];
      if (group.empty()) continue;
      if (distance > 0) engine::log::Warningf("挖矿终点奖励没有 {} 档，改用 {} 档", rare, tier);
      return group[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(group.size())))];
    }
  }
  engine::log::Error("挖矿终点奖励表为空");
  return {};
}

// Three independent draws, so the same reward can come up more than once.
std::array<RewardData, 3> MiningManager::GetEndRewards(int rare) {
  return {SelectEndReward(rare), SelectEndReward(rare), SelectEndReward(rare)};
}

}  // namespace Ostrel
