#pragma once
// The privilege cards: free diamonds every day for everybody, and the daily
// bonuses of the no-ads card and the mining card once bought (each card can
// be bought here). Claim-all takes whatever is left today in one pop-up. A
// pop-up opened with no data; the tab bar hides while it is open.
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;

class UIVipCardData : public UIPanelData {};

class UIVipCard : public UIBaseOf<UIVipCardData> {
 public:
  static constexpr std::string_view Name = "UIVipCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The daily amounts.
  static constexpr int kFreeDiamonds = 20;
  static constexpr int kNoAdsDiamonds = 50;
  static constexpr int kNoAdsEnergy = 50;
  static constexpr int kMiningPickaxes = 50;

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClaimDiamond = nullptr;
  LocalizationText* txtDiamondKey = nullptr;
  engine::GameObject* FreeRedPoint = nullptr;
  MyButton* btnBuyADFree = nullptr;
  MyText* txtADFreePrice = nullptr;
  MyButton* btnClaimByAdsFree = nullptr;
  LocalizationText* txtAdsKey = nullptr;
  engine::GameObject* AdsRedPoint = nullptr;
  engine::GameObject* objNotBuyNoAds = nullptr;
  engine::GameObject* objHasBuyNoAds = nullptr;
  MyButton* btnBuyMining = nullptr;
  MyText* txtMiningPrice = nullptr;
  MyButton* btnClaimByMining = nullptr;
  LocalizationText* txtMiningKey = nullptr;
  engine::GameObject* MiningRedPoint = nullptr;
  engine::GameObject* objNotBuyMining = nullptr;
  engine::GameObject* objHasBuyMining = nullptr;
  MyButton* btnBack = nullptr;
  MyButton* btnClaimAll = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Refresh();
  // The claims, as their buttons take them; each does nothing when its
  // flag already holds (a card not owned counts as claimed).
  void OnClaimDiamond();
  void OnClaimByAdsFree();
  void OnClaimByMining();
  void OnClaimAll();

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::IAPResultAfter>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  // The grants without their pop-up; each appends what it shows.
  static void GrantFreeDiamonds(std::vector<RewardData>& shown);
  static void GrantNoAdsBonus(std::vector<RewardData>& shown);
  static void GrantMiningBonus(std::vector<RewardData>& shown);
  void Wire(MyButton* button, std::function<void()> action);
  void Unwire();
  std::vector<std::pair<MyButton*, int>> listeners_;
  bool enteredShell_ = false;
};

}  // namespace Ostrel
