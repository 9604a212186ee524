#pragma once
// The hero's attribute sheet: every attribute but the hidden ones, grouped
// under a heading per attribute type, with its stored value; the bars come
// one a frame from their pools. A tap on a name explains it in the sheet's
// bubble; a change of a stored value while the sheet is open rewrites its line.
#include <functional>
#include <map>
#include <span>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"
#include "ids/attribute_ids.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UITipsBubble;
struct AttributeData;
struct AttributeTypeData;

class UIAttributesData : public UIPanelData {};

// A group's heading.
class UIAttributesTypeBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIAttributesTypeBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* txtType = nullptr;

  void Inti(const AttributeTypeData& type);
  void SetTextKeyByAttributeTypeData(const AttributeTypeData& type);
  void SetTextKey(std::string_view key);
};

// One attribute: a stripe on odd lines, the name (tappable) and the value.
class UIAttributesValueBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIAttributesValueBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The tap's horizontal screen position and the bar's rectangle.
  using NameAction = std::function<void(float x, engine::RectTransform* rect)>;

  engine::GameObject* objBg = nullptr;
  MyText* txtName = nullptr;
  MyText* txtValue = nullptr;
  MyButton* nameButton = nullptr;

  void Init(int index, std::string_view nameKey, std::string_view value);
  void SetValue(std::string_view value);
  void AddNameTextClickEvent(NameAction action);
  // A tap on the name, as the player makes it.
  void ClickName();
  engine::RectTransform* SelfRectTransform() const { return transform(); }

  void OnRecycle() override;

 private:
  std::vector<NameAction> action_;
};

class UIAttributes : public UIBaseOf<UIAttributesData> {
 public:
  static constexpr std::string_view Name = "UIAttributes";
  static constexpr std::string_view kHiddenType = "隐藏";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* ButtonClose = nullptr;
  engine::RectTransform* Content = nullptr;
  UITipsBubble* TipsBubble = nullptr;

  // The bar of each attribute shown, built anew at each opening.
  std::map<AttributeID, UIAttributesValueBar*> map;
  // Set when closing starts; a build still running stops at its next bar.
  bool inClose = false;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // The closing animation, then the close.
  void DoClose();
  bool IsBuilding() const { return build_.IsRunning(); }
  // The line a value shows: the number, with "%" for a percentage.
  static std::string ValueText(const AttributeData& row, float value);

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::ChangeRealAttribute>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine CreateItemsInInit();
  engine::RoutineHandle build_;
  bool closing_ = false;
};

}  // namespace Ostrel
