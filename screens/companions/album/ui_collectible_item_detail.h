#pragma once
// The album item detail pop-up as far as the reward screens need it until
// the album screens come: it only shows the item (name and rarity in its
// colour, stars, pieces and the passive lines) and closes.
#include <memory>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/open_records.h"

namespace Ostrel {

class MyText;
struct CollectionAlbumData;
struct EquipmentData;
struct RewardData;

class UICollectibleItemDetail : public UIBaseOf<UICollectibleItemDetailData> {
 public:
  static constexpr std::string_view Name = "UICollectibleItemDetail";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  void OnOpen(const UIPanelDataPtr& data) override;

  MyText* txtName = nullptr;
  MyText* txtRare = nullptr;
  MyText* txtStar = nullptr;
  MyText* txtPassive = nullptr;
};

}  // namespace Ostrel
