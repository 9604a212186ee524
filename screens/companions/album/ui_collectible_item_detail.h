#pragma once
// The album item detail pop-up as far as the reward screens need it until
// the album screens come: it only shows the item (name and rarity in its
// colour, stars, pieces and the passive lines) and closes.
#include <memory>
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class MyText;
struct CollectionAlbumData;
struct EquipmentData;
struct RewardData;

class UICollectibleItemDetailData : public UIPanelData {
 public:
  Ostrel::CollectionAlbumData* CollectionAlbumData = nullptr;
  // The equipment of a treasure-weapon item when the caller has it; may stay empty.
  std::shared_ptr<Ostrel::EquipmentData> EquipmentData;
};

class UICollectibleItemDetail : public UIBaseOf<UICollectibleItemDetailData> {
 public:
  static constexpr std::string_view Name = "UICollectibleItemDetail";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // Opens the detail of the album item a reward names (the reward screens'
  // album-detail hook); an ID that names no album item opens nothing.
  static void ShowAlbumReward(const RewardData& reward);

  void OnOpen(const UIPanelDataPtr& data) override;

  MyText* txtName = nullptr;
  MyText* txtRare = nullptr;
  MyText* txtStar = nullptr;
  MyText* txtPassive = nullptr;
};

}  // namespace Ostrel
