/*
 * Works out which offer cards are on show and moves each chain forward as its cards are claimed,
 * watched or bought. The data rows look up their cards, adverts, products and rewards on first use
 * and keep the result; the manager keeps nothing but one stored index per list position, the
 * stored day and a pending purchase. CurrentCard turns a position and its index into a card, and
 * each way forward checks against it before the index moves. Adverts and purchases end later, in a
 * callback and in DoEvent, so they check again at that time.
 */
#include "data/managers/gradient_manager.h"

#include <fmt/format.h>

#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "data/data_manager.h"
#include "data/rewards/reward_presenter.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"

namespace Ostrel {

namespace {

std::string PrevOpenDateKey() { return fmt::format("{}PrevOpenDate", GradientManager::PrevName); }

// A system without a data row counts as locked, so its chain stays out of the list.
bool IsSystemUnlocked(GameSystemID id) {
  const GameSystemData* row = GameEntry::Data()->GetGameSystemData(id);
  return row && row->IsUnlock();
}

}  // namespace

// ---- Rows

const std::vector<GradientCardData*>& GradientPanelData::CardDataList() const {
  // The flag, not an empty list, marks the lookup as done, so a panel whose cards are all unknown
  // is not searched again. Identifiers without a row are dropped: chain indexes count the cards
  // found, not the entries of CardIdList.
  if (!cardsLooked_) {
    cardsLooked_ = true;
    cardDataList_.clear();
    for (const std::string& id : CardIdList)
      if (GradientCardData* card = GameEntry::Data()->GetGradientCardData(id)) cardDataList_.push_back(card);
  }
  return cardDataList_;
}

// Compares addresses, so a copy of a card row gives -1.
int GradientPanelData::IndexOf(const GradientCardData* card) const {
  const auto& cards = CardDataList();
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i] == card) return static_cast<int>(i);
  return -1;
}

const AdsData* GradientCardData::AdsData() const {
  // A null result is remembered too; the flag tells "not looked up yet" from "no such advert".
  if (!adsLooked_) {
    adsLooked_ = true;
    adsData_ = AdsId.empty() ? nullptr : GameEntry::Data()->GetAdsData(AdsId);
  }
  return adsData_;
}

const MyIAPData* GradientCardData::IAPData() const {
  if (!IsIap()) return nullptr;
  if (!iapLooked_) {
    iapLooked_ = true;
    iapData_ = GameEntry::Data()->GetMyIAPData(IapId);
  }
  return iapData_;
}

const std::vector<RewardData>& GradientCardData::RewardList() const {
  if (!rewardsBuilt_) {
    rewardsBuilt_ = true;
    auto list = std::make_shared<std::vector<RewardData>>();
    // Identifiers and counts pair up by position and the shorter list decides: three identifiers
    // with two counts give two rewards. An unknown reward is skipped together with its count, so
    // the later pairs stay matched.
    for (std::size_t i = 0; i < RewardIdList.size() && i < CountList.size(); ++i) {
      std::shared_ptr<RewardData> reward = GameEntry::Data()->GetRewardData(RewardIdList[i]);
      if (!reward) continue;
      reward->Reward = CountList[i];
      list->push_back(std::move(*reward));
    }
    rewardList_ = std::move(list);
  }
  return *rewardList_;
}

std::string GradientCardData::TextKey() const {
  // Worked out at each read: the language, the day's views and the store's
  // price text all change while a card is on show.
  if (IsAds()) {
    const Ostrel::AdsData* ads = AdsData();
    if (!ads) return "0/0";
    const int left = GameEntry::Ads()->GetAdsLimit(ParseIdOr<AdsID>(ads->ID));
    // Views left, then the day's limit: two left of three reads "2/3".
    return fmt::format("{0}/{1}", left, ads->Limit);
  }
  if (IsIap()) {
    const MyIAPData* product = IAPData();
    return product ? GameEntry::IAP()->GetPrice(ParseIdOr<MyIAPID>(product->ID)) : std::string();
  }
  return UtilExtension::AsLocalization("免费");
}

// ---- Chain positions

GradientManager::PanelIndex::Ref::operator int() const { return Store().GetInt(Key(position_), 0); }

// Writes straight through to the save; nothing is cached in the Ref. With 2 stored, += 1 reads 2
// and stores 3.
GradientManager::PanelIndex::Ref& GradientManager::PanelIndex::Ref::operator=(int value) {
  Store().SetInt(Key(position_), value);
  return *this;
}

std::string GradientManager::PanelIndex::Key(int position) {
  return fmt::format("{0}GradientPanelIndex_{1}", PrevName, position);
}

// The order of this list matters beyond display, because a chain's place in it picks its stored
// index. With pets locked and travelers unlocked, travelers sit at position 1; with both unlocked,
// at 2.
std::vector<GradientPanelData*> GradientManager::CurrentPeriodicalPanelList() const {
  std::vector<GradientPanelData*> list;
  DataManager* data = GameEntry::Data();
  if (GradientPanelData* keys = data->GetGradientPanelData(GradientPanelID::钥匙特惠)) list.push_back(keys);
  if (IsSystemUnlocked(GameSystemID::宠物))
    if (GradientPanelData* pets = data->GetGradientPanelData(GradientPanelID::宠物好礼)) list.push_back(pets);
  if (IsSystemUnlocked(GameSystemID::冒险者))
    if (GradientPanelData* travelers = data->GetGradientPanelData(GradientPanelID::冒险者)) list.push_back(travelers);
  return list;
}

void GradientManager::UpdateToNextData() {
  const int n = static_cast<int>(CurrentPeriodicalPanelList().size());
  for (int i = 0; i < n; ++i) GradientPanelIndex[i] = 0;
}

engine::DateTime GradientManager::PrevOpenDate() const {
  const std::string text = Store().GetString(PrevOpenDateKey());
  // Missing or unreadable text counts as today, so CheckNewDay restarts nothing on a new save,
  // where the indexes read 0 anyway.
  if (auto date = engine::ParseDateTime(text)) return *date;
  return engine::Clock::Today();
}

void GradientManager::SetPrevOpenDate(engine::DateTime value) {
  Store().SetString(PrevOpenDateKey(), engine::FormatDateTime(value));
}

bool GradientManager::CheckNewDay() {
  const engine::DateTime today = engine::Clock::Today();
  // Must be read before today is stored, or the two days would always match. Any difference
  // counts, so a clock set back to an earlier day also restarts the chains.
  const bool newDay = PrevOpenDate().Date() != today;
  SetPrevOpenDate(today);
  if (newDay) UpdateToNextData();
  return newDay;
}

// ---- Claims

GradientCardData* GradientManager::CurrentCard(int position) const {
  const std::vector<GradientPanelData*> list = CurrentPeriodicalPanelList();
  if (position < 0 || position >= static_cast<int>(list.size())) return nullptr;
  const auto& cards = list[static_cast<std::size_t>(position)]->CardDataList();
  const int index = GradientPanelIndex[position];
  // An index equal to the chain's length means finished: a chain of three cards gives null at
  // index 3.
  return index >= 0 && index < static_cast<int>(cards.size()) ? cards[static_cast<std::size_t>(index)] : nullptr;
}

bool GradientManager::Claim(int position, const GradientCardData* card) {
  if (!card || CurrentCard(position) != card) return false;
  // The chain moves before the event and the rewards, so whoever reacts to them already finds the
  // next card, and a repeated claim of this one is refused.
  GradientPanelIndex[position] += 1;
  EventManager::Send(EventID::GradientNextLevel);
  ShowWithGetAllReward(card->RewardList());
  return true;
}

void GradientManager::WatchAds(int position, const GradientCardData* card, std::function<void(bool)> callback) {
  const AdsData* ads = card ? card->AdsData() : nullptr;
  const auto id = ads ? ParseIdOr<AdsID>(ads->ID) : AdsID::None;
  AdsManager* manager = GameEntry::Ads();
  if (!manager || id == AdsID::None) {
    if (callback) callback(false);
    return;
  }
  // The card is claimed with the advert that uses up the day's last view.
  const int views = manager->GetAdsLimit(id);
  // The views are counted before the advert runs, so 1 means this is the last one. With three
  // left, the first two successes just send the event and the third claims. The manager is fetched
  // again when the result arrives, and Claim refuses if the chain has moved on to another card
  // meanwhile; the callback still hears success.
  manager->ShowAds(id, [position, card, views, callback = std::move(callback)](bool success) {
    if (success) {
      EventManager::Send(EventID::GradientNextLevel);
      if (views == 1)
        if (GradientManager* self = GameEntry::Gradient()) self->Claim(position, card);
    }
    if (callback) callback(success);
  });
}

void GradientManager::Purchase(int position, const GradientCardData* card) {
  const MyIAPData* product = card ? card->IAPData() : nullptr;
  const auto id = product ? ParseIdOr<MyIAPID>(product->ID) : MyIAPID::None;
  if (id == MyIAPID::None || CurrentCard(position) != card) return;
  // Noted before the store is called, so that DoEvent can match the result whenever it comes.
  pending_ = {position, card, id};
  GameEntry::IAP()->Purchase(id);
}

void GradientManager::DoEvent(int eventID, const EventArgs& args) {
  if (eventID != static_cast<int>(EventID::IAPResultAfter)) return;
  const bool* success = EventArg<bool>(args, 0);
  const MyIAPID* id = EventArg<MyIAPID>(args, 1);
  // Results for other products are ignored and leave the pending purchase waiting.
  if (!success || !id || pending_.product == MyIAPID::None || *id != pending_.product) return;
  // Emptied on failure as well as success, so one purchase cannot move the chain twice.
  const PendingPurchase done = std::exchange(pending_, PendingPurchase{});
  // A new day may have restarted the chain meanwhile: then it stays at its start.
  if (*success && CurrentCard(done.position) == done.card) {
    // Only the index moves here; going through Claim would grant the card's rewards on top of
    // those of the product.
    GradientPanelIndex[done.position] += 1;
    EventManager::Send(EventID::GradientNextLevel);
  }
}

}  // namespace Ostrel
