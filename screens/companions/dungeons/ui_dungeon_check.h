#pragma once
// The level page of one dungeon: browse from the first level up to the next
// unwon one, see a level's rewards, challenge it, sweep a level already won
// for its rewards, or watch an advert for a ticket.
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "screens/companions/tower/reward_row.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class DungeonInfo;
struct DungeonData;
class MyButton;
class MyText;

class UIDungeonCheckData : public UIPanelData {
 public:
  DungeonInfo* Info = nullptr;
};

class UIDungeonCheck : public UIBaseOf<UIDungeonCheckData> {
 public:
  static constexpr std::string_view Name = "UIDungeonCheck";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The list position of the browsed level.
  int Lv = 0;
  std::vector<RewardData> Rewards;

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyText* txtTitle = nullptr;
  MyText* txtDes1 = nullptr;
  MyText* txtDes2 = nullptr;
  MyButton* btnLast = nullptr;
  MyButton* btnNext = nullptr;
  MyText* txtLv = nullptr;
  MyText* txtTicketCount = nullptr;
  RewardRow RewardItems;
  engine::GameObject* Challenge = nullptr;
  MyButton* btnSweep = nullptr;
  MyButton* btnSweepLast = nullptr;
  MyButton* btnChallenge = nullptr;
  engine::GameObject* Ads = nullptr;
  MyButton* btnAds = nullptr;
  MyText* txtAdsTimes = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Refresh();
  void OnNextClick();
  void OnLastClick();
  void OnSweepClick();
  void OnSweepLastClick();
  void OnChallengeClick();
  void OnAdsClick();

  // The browsed row (null when the dungeon has none).
  DungeonData* Browsed() const;

 private:
  bool SpendTicket();
};

}  // namespace Ostrel
