/*
 * Keeps the market's state as separate values in the store and derives prices and rewards from
 * them and the table rows. A refill resets a good's stock and draws a new amount and discount;
 * selling reads those same values, takes payment where one is due, grants the reward and lowers
 * the stock. Values missing from the store fall back to the row or are drawn on first read, so a
 * fresh save works before its first refill. The advert levels are kept apart: a level must be
 * reached and claimed before its goods can be bought, and their limits are stored per day.
 */
#include "data/managers/black_market_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <utility>

#include "core/kernel/day_book.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/open_panel.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"
#include "data/open_records.h"
#include "data/tables/reward_tables.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

std::string NextReflushKey() { return fmt::format("{}NextReflushYear", BlackMarketManager::PrevName); }
std::string SkipTipKey() { return fmt::format("{}SkipTip", BlackMarketManager::PrevName); }

const BlackMarketData* Row(BlackMarketID id) { return GameEntry::Data()->GetBlackMarketData(id); }

// "GMLimit" / "HasUnlockGM" keys of a level's goods carry today's fixed-format
// date, so a new local day starts every limit again.
std::string GoodsLimitKey(const GMShopData& row, int k) {
  return fmt::format("GMLimit{}_{}_{}", row.ID, row.RewardID[static_cast<std::size_t>(k)], engine::Clock::TodayText());
}

// RewardID decides how many goods a level has. The negative test comes before the cast, which
// would turn -1 into a huge index. BuyCount and RewardCount may be shorter and are checked
// separately where they are read.
bool HasGoods(const GMShopData& row, int k) { return k >= 0 && static_cast<std::size_t>(k) < row.RewardID.size(); }

}  // namespace

// The flag is written to the store, so it has to be cleared here for the question to come back
// after a restart.
void BlackMarketManager::OnSingletonInit() { SetSkipTip(false); }

const std::vector<BlackMarketID>& BlackMarketManager::BlackMarketIds() {
  // Built on the first call and shared afterwards, so the returned reference stays valid. The loop
  // includes IdCount itself because the values start at 1.
  static const std::vector<BlackMarketID> ids = [] {
    std::vector<BlackMarketID> list;
    for (int v = 1; v <= IdCount<BlackMarketID>(); ++v) list.push_back(static_cast<BlackMarketID>(v));
    return list;
  }();
  return ids;
}

// Without a suffix the key holds the good's stock; "_RewardCount" and "_DisCount" hold its drawn
// amount and discount. Changing this format would orphan the values already saved.
std::string BlackMarketManager::Key(BlackMarketID id, std::string_view suffix) {
  std::string key(PrevName);
  key += IdName(id);
  key += suffix;
  return key;
}

// ---- Refills

engine::DateTime BlackMarketManager::NextReflushTime() {
  const std::string text = Store().GetString(NextReflushKey());
  // The minimum date counts as nothing stored. Accepting it would make a refill due at once.
  if (auto stored = engine::ParseDateTime(text); stored && *stored != engine::DateTime::MinValue()) {
    // A refill later than the next day that counts as new was written under
    // a clock set ahead; waiting for it would freeze the stock for days, so
    // it is brought back to that day (which refills no day twice; see DayBook).
    const engine::DateTime next = DayBook::DateOf(DayBook::NextNewDay(DayBook::LatestSeen()));
    // A moment already past is returned as it is, which is how NeedToReflushData learns that a
    // refill is due.
    if (*stored <= next) return *stored;
    engine::log::Warningf("黑市刷新时间{}晚于{}, 时钟被调回过", text, engine::FormatDateTime(next));
    Store().SetString(NextReflushKey(), engine::FormatDateTime(next));
    return next;
  }
  // An empty text or the minimum date is an ordinary first read, so the warning is kept for text
  // that could not be parsed.
  if (!text.empty() && text != engine::FormatDateTime(engine::DateTime::MinValue()))
    engine::log::Warningf("黑市刷新时间无法解析: {}，改为明天", text);
  UpgradeNextReflushYearAndDay();
  return engine::Clock::NextMidnight();
}

// After several days away this is true once: ReflushData moves the moment to the coming midnight,
// so missed days do not add up to several refills.
bool BlackMarketManager::NeedToReflushData() { return engine::Clock::Now() >= NextReflushTime(); }

std::string BlackMarketManager::NeedTime() {
  const engine::TimeSpan left = NextReflushTime() - engine::Clock::Now();
  return fmt::format("{:02}:{:02}:{:02}", left.Hours(), left.Minutes(), left.Seconds());
}

void BlackMarketManager::TryToReflushData() {
  if (NeedToReflushData()) ReflushData();
}

void BlackMarketManager::ReflushData() {
  for (BlackMarketID id : BlackMarketIds()) RefillOne(id);
  UpgradeNextReflushYearAndDay();
}

void BlackMarketManager::ReflushItems() {
  for (BlackMarketID id : BlackMarketIds()) {
    const BlackMarketData* row = Row(id);
    // Goods paid with an advert keep their stock, amount and discount here, so an early refill
    // gives no further advert rewards.
    if (row && row->Type != kPayAdvert) RefillOne(id);
  }
}

void BlackMarketManager::UpgradeNextReflushYearAndDay() {
  Store().SetString(NextReflushKey(), engine::FormatDateTime(engine::Clock::NextMidnight()));
}

// Stock goes back to the row's Limit whatever was left; unsold units are not carried over. An id
// without a row leaves its stored values alone.
void BlackMarketManager::RefillOne(BlackMarketID id) {
  const BlackMarketData* row = Row(id);
  if (!row) return;
  SetItem(id, row->Limit);
  UpdateToDayRewardCount(id);
  UpdateDisCount(id);
}

// ---- One good

int BlackMarketManager::Item(BlackMarketID id) const {
  const BlackMarketData* row = Row(id);
  // A good without a row and without a stored value reads as 0, which the selling methods treat as
  // sold out.
  return Store().GetInt(Key(id), row ? row->Limit : 0);
}

void BlackMarketManager::SetItem(BlackMarketID id, int value) { Store().SetInt(Key(id), value); }

void BlackMarketManager::UpdateToDayRewardCount(BlackMarketID id) {
  const BlackMarketData* row = Row(id);
  if (!row) return;
  // There is no index to draw from an empty list. Storing 0 still creates the key, so
  // GetTodayRewardCount does not come back here and log the error on each read.
  if (row->RewardCount.empty()) {
    engine::log::Errorf("黑市商品 {} 没有可选数量", row->ID);
    Store().SetInt(Key(id, "_RewardCount"), 0);
    return;
  }
  // The upper bound is exclusive: three choices give indexes 0 to 2.
  const int pick = engine::Random::Range(0, static_cast<int>(row->RewardCount.size()));
  Store().SetInt(Key(id, "_RewardCount"), row->RewardCount[static_cast<std::size_t>(pick)]);
}

void BlackMarketManager::UpdateDisCount(BlackMarketID id) {
  // Draws 0 to 5 and multiplies by 10, so the discount is one of 0, 10, 20, 30, 40 or 50 percent.
  Store().SetInt(Key(id, "_DisCount"), engine::Random::Range(0, 6) * 10);
}

int BlackMarketManager::GetTodayRewardCount(BlackMarketID id) {
  const std::string key = Key(id, "_RewardCount");
  // The draw is stored before it is read, so the amount shown and the amount granted later agree
  // until the next refill.
  if (!Store().HasKey(key)) UpdateToDayRewardCount(id);
  return Store().GetInt(key, 0);
}

int BlackMarketManager::GetDisCount(BlackMarketID id) {
  const std::string key = Key(id, "_DisCount");
  if (!Store().HasKey(key)) UpdateDisCount(id);
  return Store().GetInt(key, 0);
}

int BlackMarketManager::DiscountedPrice(int costCount, int discount) {
  // The fraction is dropped in the player's favour: 75 at 50 percent is 37.5 and costs 37. Screen
  // and sale must share this function, or rounding could make them differ by one.
  const float price = static_cast<float>(costCount) * (1.0f - static_cast<float>(discount) / 100.0f);
  return static_cast<int>(std::trunc(price));
}

int BlackMarketManager::Price(BlackMarketID id) {
  const BlackMarketData* row = Row(id);
  return row ? DiscountedPrice(row->CostCount, GetDisCount(id)) : 0;
}

RewardData BlackMarketManager::TodayReward(BlackMarketID id) {
  const BlackMarketData* row = Row(id);
  if (!row) return {};
  std::shared_ptr<RewardData> reward = GameEntry::Data()->GetRewardData(row->RewardID);
  if (!reward) return {};
  reward->Reward = GetTodayRewardCount(id);
  // Matched by the row's advert id, not by how the good is paid. The drawn amount is then a
  // multiplier: 3 with a coin value of 200 grants 600.
  if (row->AdsId == IdName(AdsID::黑市金币))
    reward->Reward *= static_cast<int>(GameEntry::Data()->GetCoinValue(CoinID::黑市2档));
  return std::move(*reward);
}

// Every check that can fail comes before the grant, and the spend is the last of them, so a
// refused sale leaves wallet, task and stock as they were.
bool BlackMarketManager::Sell(BlackMarketID id, RewardData* granted) {
  const BlackMarketData* row = Row(id);
  if (!row || Item(id) <= 0) return false;
  if (row->Type != kPayCoin && row->Type != kPayDiamond) return false;
  RewardData reward = TodayReward(id);
  // An empty ID means that the row or its reward was not found. Testing it before the spend keeps
  // the player from paying for nothing.
  if (reward.ID.empty()) return false;
  // The wallet may have changed while the confirmation was up: only a spend
  // that went through sells anything.
  const int price = Price(id);
  DataManager* data = GameEntry::Data();
  if (!(row->Type == kPayCoin ? data->UseCoin(price) : data->UseDiamond(price))) return false;
  GameEntry::Task()->CompleteTask(TaskID::黑市, 1);
  reward.PushItemToPlayer();
  SetItem(id, Item(id) - 1);
  if (granted) *granted = std::move(reward);
  return true;
}

// Follows Sell without a spend. The method does not check that an advert was watched, so the
// caller must call it after the advert has finished.
bool BlackMarketManager::SellForAdvert(BlackMarketID id, RewardData* granted) {
  const BlackMarketData* row = Row(id);
  if (!row || row->Type != kPayAdvert || Item(id) <= 0) return false;
  RewardData reward = TodayReward(id);
  if (reward.ID.empty()) return false;
  GameEntry::Task()->CompleteTask(TaskID::黑市, 1);
  reward.PushItemToPlayer();
  SetItem(id, Item(id) - 1);
  if (granted) *granted = std::move(reward);
  return true;
}

// ---- Purchase confirmation

bool BlackMarketManager::SkipTip() const { return Store().GetBool(SkipTipKey(), false); }
void BlackMarketManager::SetSkipTip(bool value) { Store().SetBool(SkipTipKey(), value); }

void BlackMarketManager::TryShowTip(std::function<void(bool)> callback) {
  if (SkipTip()) {
    if (callback) callback(true);
    return;
  }
  auto record = std::make_shared<UIBlackMarketTipData>();
  // The callback now belongs to the record, so the fallback below has to call it from there; the
  // parameter has been moved from.
  record->ConfirmAction = std::move(callback);
  if (OpenPanel(PanelID::UIBlackMarketTip, UILevel::PopUI, record)) return;
  // Nothing to ask with: no purchase.
  if (record->ConfirmAction) record->ConfirmAction(false);
}

// ---- Advert-milestone levels

bool BlackMarketManager::HasUnlock(const GMShopData& row) { return Store().GetBool("HasUnlockGM" + row.ID, false); }
void BlackMarketManager::SetHasUnlock(const GMShopData& row, bool value) {
  Store().SetBool("HasUnlockGM" + row.ID, value);
}

bool BlackMarketManager::IsReached(const GMShopData& row) { return AdsLeft(row) == 0; }

int BlackMarketManager::AdsLeft(const GMShopData& row) {
  // Without an SDK the count is taken as 0, so a level with a positive Exp stays out of reach.
  // With Exp 10 and 7 adverts watched, 3 are left.
  const int count = GameEntry::SDK() ? GameEntry::SDK()->TotalRewardAdsCount() : 0;
  return row.Exp > count ? row.Exp - count : 0;
}

// Once the level is unlocked this is false for good, because the unlock key carries no date,
// unlike the daily limits of its goods.
bool BlackMarketManager::CanClaimStage(const GMShopData& row) { return IsReached(row) && !HasUnlock(row); }

RewardData BlackMarketManager::StageReward(const GMShopData& row) {
  std::shared_ptr<RewardData> reward = GameEntry::Data()->GetRewardData(row.StageReward);
  if (!reward) return {};
  reward->Reward = row.StageCount;
  return std::move(*reward);
}

bool BlackMarketManager::ClaimStage(const GMShopData& row, RewardData* granted) {
  if (!CanClaimStage(row)) return false;
  RewardData reward = StageReward(row);
  // The level is marked before anything is granted, so a second claim is refused. A missing reward
  // does not hold the unlock back; the goods still open.
  SetHasUnlock(row, true);
  if (!reward.ID.empty()) reward.PushItemToPlayer();
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::GM等级, {row.ID});
  if (granted) *granted = std::move(reward);
  return true;
}

int BlackMarketManager::GoodsLeft(const GMShopData& row, int k) {
  if (!HasGoods(row, k)) return 0;
  const auto i = static_cast<std::size_t>(k);
  // A good with no matching BuyCount entry gets a limit of 0 and cannot be bought.
  return Store().GetInt(GoodsLimitKey(row, k), i < row.BuyCount.size() ? row.BuyCount[i] : 0);
}

RewardData BlackMarketManager::Goods(const GMShopData& row, int k) {
  if (!HasGoods(row, k)) return {};
  std::shared_ptr<RewardData> reward = GameEntry::Data()->GetRewardData(row.RewardID[static_cast<std::size_t>(k)]);
  if (!reward) return {};
  const auto i = static_cast<std::size_t>(k);
  reward->Reward = i < row.RewardCount.size() ? row.RewardCount[i] : 0;
  return std::move(*reward);
}

bool BlackMarketManager::BuyGoods(const GMShopData& row, int k, RewardData* bought) {
  // Being reached is not enough: the stage reward must have been claimed first, since ClaimStage
  // is what sets the unlock.
  if (!HasUnlock(row) || !IsReached(row)) return false;
  const int left = GoodsLeft(row, k);
  if (left <= 0) return false;
  RewardData reward = Goods(row, k);
  if (reward.ID.empty()) return false;
  // The diamond is the last condition, after stock and reward are known to exist. The limit is
  // lowered once it is paid, so a refused spend uses up no unit.
  if (!GameEntry::Data()->UseDiamond(1)) return false;
  Store().SetInt(GoodsLimitKey(row, k), left - 1);
  reward.PushItemToPlayer();
  if (bought) *bought = std::move(reward);
  return true;
}

}  // namespace Ostrel
