#pragma once
// Offers energy, three ways a day: a rewarded advert for 20 (the advert
// row's views a day), 20 for diamonds (4 purchases a day) and 10 free once.
// Opened when a spend of energy falls short, and by the resource bar. The
// daily counts renew at local midnight; the countdown to it shows once the
// free energy is claimed.
#include <string>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;

class UIBuyEnergyData : public UIPanelData {};

class UIBuyEnergy : public UIBaseOf<UIBuyEnergyData> {
 public:
  static constexpr std::string_view Name = "UIBuyEnergy";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr int kAdsEnergy = 20;
  static constexpr int kDiamondEnergy = 20;
  static constexpr int kFreeEnergy = 10;
  static constexpr int kDailyPurchases = 4;

  // The price of one purchase.
  int Diamond = 60;
  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;
  MyButton* btnInfo = nullptr;
  MyText* txtAdsTimes = nullptr;
  MyButton* btnAds = nullptr;
  MyText* txtDiamondTimes = nullptr;
  MyButton* btnDiamond = nullptr;
  MyText* txtCd = nullptr;
  MyButton* btnClaim = nullptr;
  LocalizationText* txtClaimKey = nullptr;

  // Purchases left today, and whether today's free energy is claimed.
  static int BuyTimes();
  static void SetBuyTimes(int value);
  static bool HasGet();
  static void SetHasGet(bool value);

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Refresh();
  void OnAdsClick();
  void OnDiamondClick();
  void OnClaimClick();
  void OnCloseClick();
  // Grants n energy and shows it.
  void AddEnergy(int n);

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine Reset();
  int adsListener_ = 0, diamondListener_ = 0, claimListener_ = 0, closeListener_ = 0;
};

}  // namespace Ostrel
