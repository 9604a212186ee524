#pragma once
// The gacha's exchange: pets and artifacts for treasure gold coins, each
// offer bought a limited number of times per gacha period. Opened by the
// exchange box beside the milestone strip; closing it makes the box check
// its wobble again.
#include <span>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "core/ui/pooled_list.h"
#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct GachaExchangeData;
struct RewardData;

namespace UI::UIGacha {

// One offer, taken from its pool for each opening.
class UIGachaExchangeItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIGachaExchangeItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  const GachaExchangeData* gachaExchangeData = nullptr;
  const RewardData* rewardData = nullptr;

  engine::ui::Image* Bg = nullptr;
  MyText* LimitText = nullptr;
  MyText* NameText = nullptr;
  MyButton* Frame = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyButton* Button = nullptr;
  MyText* NeedText = nullptr;
  engine::ui::Image* CoinImage = nullptr;

  void SetData(const GachaExchangeData& row);
  // Counts, pays and grants the offer, or toasts when it cannot be bought.
  void OnButtonClick();
  void OnFrameClick();

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::ui::Image* frameImage();
  engine::ui::Image* _frameImg = nullptr;
};

}  // namespace UI::UIGacha

class UIGachaExchangeData : public UIPanelData {};

class UIGachaExchange : public UIBaseOf<UIGachaExchangeData> {
 public:
  static constexpr std::string_view Name = "UIGachaExchange";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PooledList<UI::UIGacha::UIGachaExchangeItem>* items = nullptr;
  engine::ui::Image* Mask = nullptr;
  MyText* DrawValue = nullptr;
  engine::ui::Image* CoinImage = nullptr;
  engine::RectTransform* Backgournd = nullptr;
  MyButton* CloseButton = nullptr;

  // The treasure gold coins owned, whole.
  void SetValueCount();
  void InitScrollView();

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;
};

}  // namespace Ostrel
