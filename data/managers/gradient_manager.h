#pragma once
// The tiered offers: up to three chains of cards claimed one after another,
// a card free, paid with rewarded adverts or paid with a store purchase. The
// manager knows which chains are current and, per chain position, which card
// is next; the offer screen restarts every chain on the first opening of a
// new day (CheckNewDay) and claims cards through it.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/live_tables.h"
#include "engine/core/datetime.h"
#include "ids/core_ids.h"

namespace Ostrel {

class GradientManager : public Singleton<GradientManager, BehaviourEx> {
 public:
  static constexpr std::string_view PrevName = "GradientManager_";

  // GradientPanelIndex[i]: the position of the next claimable card of the
  // chain at position i of the current list (a value at or past the chain's
  // length: finished for the day). Positions, not chain identifiers, key it.
  class PanelIndex {
   public:
    class Ref {
     public:
      operator int() const;  // NOLINT: reads like the stored int
      Ref& operator=(int value);
      Ref& operator+=(int value) { return *this = static_cast<int>(*this) + value; }

     private:
      friend class PanelIndex;
      explicit Ref(int position) : position_(position) {}
      int position_;
    };
    Ref operator[](int position) const { return Ref(position); }
    static std::string Key(int position);
  };
  PanelIndex GradientPanelIndex;

  // The current chains: 钥匙特惠 always, then 宠物好礼 and 冒险者 once their
  // game systems are unlocked. A new list at every read.
  std::vector<GradientPanelData*> CurrentPeriodicalPanelList() const;
  // Every current chain back to its first card.
  void UpdateToNextData();
  // The last day the offers were opened; today while never stored.
  engine::DateTime PrevOpenDate() const;
  void SetPrevOpenDate(engine::DateTime value);
  // The screen's day check: stores today, and restarts the chains when the
  // stored day was another. True when it restarted them.
  bool CheckNewDay();

  // The claimable card of the chain at position (null when the chain is
  // finished or there is no such chain).
  GradientCardData* CurrentCard(int position) const;
  // Claims card, which must be the claimable one of the chain at position:
  // the chain moves on, GradientNextLevel goes out and the card's rewards are
  // shown and granted. False (nothing happens) for any other card.
  bool Claim(int position, const GradientCardData* card);
  // One advert of an advert card. On success GradientNextLevel goes out and,
  // when it used the advert's last view of the day, the card is claimed. The
  // callback hears the advert's result.
  void WatchAds(int position, const GradientCardData* card, std::function<void(bool)> callback = {});
  // Buys the product of a purchase card; when the purchase succeeds while the
  // card is still the chain's claimable one, the chain moves on (the product
  // row grants its own rewards).
  void Purchase(int position, const GradientCardData* card);

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::IAPResultAfter>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  struct PendingPurchase {
    int position = -1;
    const GradientCardData* card = nullptr;
    MyIAPID product = MyIAPID::None;
  };
  PendingPurchase pending_;
};

}  // namespace Ostrel
