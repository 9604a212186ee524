#pragma once
// The gacha's daily event tasks: each pays treasure silver coins once its
// target is reached, and an open task jumps to where it is advanced.
// Claimable tasks come first, claimed ones last; a claim re-sorts the list
// when its reward pop-up closes. The day's progress is cleared at the first
// opening of this pop-up or of the bundles on a later day.
#include <span>
#include <string_view>
#include <vector>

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
struct GachaEventData;
struct RewardData;

namespace UI::UIGachaEvent {

// One task, taken from its pool for each opening.
class UIGachaEventItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIGachaEventItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  const GachaEventData* gachaEventData = nullptr;
  const RewardData* rewardData = nullptr;

  engine::ui::Image* RewadFrame = nullptr;
  engine::ui::Image* RewadIcon = nullptr;
  MyText* RewadCountText = nullptr;
  MyText* DesText = nullptr;
  engine::ui::Image* ValueBar = nullptr;
  MyText* ValueBarText = nullptr;
  engine::GameObject* HasGetIcon = nullptr;
  MyButton* Button = nullptr;
  MyText* ButtonText = nullptr;

  void SetData(const GachaEventData& row);
  // Claims a reached task, or jumps to where an open one is advanced.
  void OnButtonClick();

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::ui::Image* btImg();
  engine::ui::Image* _btImg = nullptr;
};

}  // namespace UI::UIGachaEvent

class UIGachaEventData : public UIPanelData {};

class UIGachaEvent : public UIBaseOf<UIGachaEventData> {
 public:
  static constexpr std::string_view Name = "UIGachaEvent";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PooledList<UI::UIGachaEvent::UIGachaEventItem>* items = nullptr;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Backgournd = nullptr;
  MyButton* CloseButton = nullptr;

  // Claimable first, claimed last, open between.
  static bool ComesFirst(const GachaEventData& a, const GachaEventData& b);
  void InitPanel();
  // The rows in the order shown.
  const std::vector<const GachaEventData*>& Order() const { return order_; }

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  // A sorted list of the table's rows: the table's own list stays in place,
  // since the gacha's task counter keeps pointers into it.
  void Sort();
  void Bind();
  std::vector<const GachaEventData*> order_;
};

}  // namespace Ostrel
