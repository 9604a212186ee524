#pragma once
// The equipment detail pop-up. An owned item is worn or taken off, levelled
// one level or up to the end of its stage, raised a tier when the stage is
// full, locked against the forge, and sent to the demotion pop-up. A preview
// (a forge slot, a shop offer, a reward) shows the same faces read-only, in
// the colour its opener gives.
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/open_records.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class UIEquipDetailBasicAttributesBar;
class UIEquipDetailBonusPanel;
class UIEquipDetailBottomPanel;
class UIEquipDetailFaceplate;
class UIEquipDetailIconContainer;
class UIEquipDetailItemEffectPanel;
class UIEquipDetailTopBar;
class UIEquipDetailValueBar;
class UIFullScreenPanel;

class UIEquipmentDetail : public UIBaseOf<UIEquipmentDetailData> {
 public:
  static constexpr std::string_view Name = "UIEquipmentDetail";
  static constexpr std::string_view kUpgradeSound = "YX_GetLevel";
  static constexpr std::string_view kEquipSound = "YX_ZhuangBei";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Graphic* Mask = nullptr;
  UIFullScreenPanel* MaskPanel = nullptr;
  engine::RectTransform* Background = nullptr;
  UIEquipDetailTopBar* TopBar = nullptr;
  UIEquipDetailIconContainer* LeftContainer = nullptr;
  UIEquipDetailFaceplate* RightContainer = nullptr;
  UIEquipDetailBasicAttributesBar* TopContainer = nullptr;
  UIEquipDetailItemEffectPanel* ItemEffectPanel = nullptr;
  UIEquipDetailBonusPanel* CentreContainer = nullptr;
  UIEquipDetailValueBar* BottomContainer = nullptr;
  UIEquipDetailBottomPanel* Bottom = nullptr;

  // The two attribute indexes shown (0 attack ... 6 skill damage; -1 none),
  // from the row's base values: the first two of attack, defence, health,
  // combo and counter, with critical rate and then skill damage in the last
  // free place (the second when one is taken). One attribute fills both.
  static std::array<int, 2> GetSelectAttribute(const EquipmentData& e);
  const std::array<int, 2>& SelectAttribute() const { return selectAttribute_; }
  // The colour index the faces use.
  int ColourIndex();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void RefreshData();

  // The actions of the buttons, as a tap runs them.
  void OnEquip();
  void OnUpgrade();
  void OnQuickUpgrade();
  void OnTierUp();
  void OnLockChange(bool locked);
  void OnDemote();
  // The close button: the pop-out, then the close.
  void CloseWithMotion();

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshEquipmentData>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void Init();
  void UpgradeButtonClick();
  void RefreshButtons(int held, int need, bool full);

  std::array<int, 2> selectAttribute_{-1, -1};
  std::function<void()> equipEvent_, upgradeEvent_, quickUpgradeEvent_, tierUpEvent_;
  bool closing_ = false;
};

}  // namespace Ostrel
