#pragma once
// The collection album as far as the other screens need it until the album
// screens come: opened by class at the pop-up layer with no data, it shows
// per rarity how many album items are unlocked, and closes. The grid, the
// suits and the star-up tab come with the album screens.
#include <array>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class MyText;

class UICollectibleData : public UIPanelData {};

class UICollectible : public UIBaseOf<UICollectibleData> {
 public:
  static constexpr std::string_view Name = "UICollectible";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshCollection, EventID::CollectionUnLock>;
  }
  void OnOpen(const UIPanelDataPtr& data) override;

  // The rarity rows' texts, rarity 1 first.
  std::array<MyText*, 5> txtRares{};

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void Refresh();
};

}  // namespace Ostrel
