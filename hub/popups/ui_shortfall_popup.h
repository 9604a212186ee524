#pragma once
// The card the two advert offers share (coins, diamonds), opened when a
// spend of that currency falls short: the amount offered, the adverts left
// today out of the day's limit, a claim that plays the advert and grants the
// amount once on success, and a decline. The offers differ in the currency,
// the amount and the advert.
#include <string>
#include <string_view>

#include "core/ui/ui_base.h"
#include "core/ui/ui_builder.h"
#include "ids/core_ids.h"
#include "ids/reward_ids.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct RewardData;

class UIShortfallPopup : public UIBase {
 public:
  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnClose = nullptr;
  MyText* txtAmount = nullptr;
  MyButton* btnNo = nullptr;
  MyButton* btnClaim = nullptr;
  MyText* txtTimes = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void OnClaimClick();
  void OnNoClick();

 protected:
  virtual AdsID Ads() const = 0;
  // What a successful advert grants.
  virtual RewardData Reward() const = 0;
  virtual std::string AmountText() const = 0;
  // Reckons the amount on offer, before it is drawn.
  virtual void ReckonAmount() {}

  // The card's template for the offer T, rooted at an object called T::Name.
  template <class T>
  static engine::GameObject* BuildCard(engine::GameObject* parent, std::string_view titleKey, std::string_view icon) {
    auto root = Build(parent, std::string(T::Name)).Stretch();
    BuildParts(root, root.Add<T>(), titleKey, icon);
    return root.go();
  }

 private:
  static void BuildParts(UINode& root, UIShortfallPopup* panel, std::string_view titleKey, std::string_view icon);
  int claimListener_ = 0, noListener_ = 0, closeListener_ = 0;
};

}  // namespace Ostrel
