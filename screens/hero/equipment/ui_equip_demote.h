#pragma once
// The demotion pop-up of an owned item, opened from its detail. The level tab
// takes it back to level 1 and returns every upgrade stone and drawing spent
// on it; the quality tab drops it to the floor of its colour band and
// returns the general materials (and from quality 9 a second copy). Each tab
// shows what will come back; after a reset the reward pop-up lists it, and
// closing that closes this pop-up.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
namespace gfx {
struct Sprite;
}
namespace ui {
class Graphic;
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
class UIFullScreenPanel;
struct EquipmentData;

class UIEquipDemoteData : public UIPanelData {
 public:
  // The item; required.
  std::shared_ptr<Ostrel::EquipmentData> EquipmentData;
};

namespace UI::UIEquipDemote {

class UIEquipDemoteIconPanel : public engine::Component {
 public:
  engine::GameObject* isTopIcon = nullptr;
  engine::ui::Image* typeContainer = nullptr;
  engine::ui::Image* composContainer = nullptr;
  engine::ui::Image* backgroundIcon = nullptr;
  engine::ui::Image* typeIcon = nullptr;
  engine::ui::Image* icon = nullptr;
  MyText* composText = nullptr;
  MyText* levelText = nullptr;
  std::array<const engine::gfx::Sprite*, 6> backgroundIconArray{};
  std::array<const engine::gfx::Sprite*, 6> composContainerArray{};
  std::array<const engine::gfx::Sprite*, 6> typeContainerArray{};
  std::array<const engine::gfx::Sprite*, 4> typeIconArray{};

  void Init(const EquipmentData* e);
};

// Enabled: takes taps and shows its first look; disabled: neither.
class UIEquipDemoteResetButton : public engine::Component {
 public:
  MyButton* selfButton = nullptr;
  engine::ui::Image* buttonImage = nullptr;
  std::array<engine::Color, 2> enableIconArray{};

  void SetEnable(bool enable);
  bool Enabled() const { return enabled_; }

 private:
  bool enabled_ = true;
};

// A tab: its look on or off; it stays clickable either way.
class UIEquipDemoteBottomButton : public engine::Component {
 public:
  MyButton* selfButton = nullptr;
  engine::ui::Image* icon = nullptr;
  std::array<engine::Color, 2> backIcons{};

  void AddClickEvent(std::function<void()> action);
  void SetOn(bool on);
  bool IsOn() const { return on_; }

 private:
  bool on_ = false;
};

}  // namespace UI::UIEquipDemote

class UIEquipDemote : public UIBaseOf<UIEquipDemoteData> {
 public:
  static constexpr std::string_view Name = "UIEquipDemote";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  using IconPanelT = UI::UIEquipDemote::UIEquipDemoteIconPanel;
  using ResetButtonT = UI::UIEquipDemote::UIEquipDemoteResetButton;
  using TabButtonT = UI::UIEquipDemote::UIEquipDemoteBottomButton;

  std::array<const engine::gfx::Sprite*, 6> frameSprites{};
  std::array<const engine::gfx::Sprite*, 6> equipTypeContainerSprites{};
  std::array<const engine::gfx::Sprite*, 4> typeSprites{};

  engine::ui::Graphic* Mask = nullptr;
  UIFullScreenPanel* MaskPanel = nullptr;
  engine::RectTransform* Background = nullptr;
  LocalizationText* TitleText = nullptr;
  LocalizationText* Des = nullptr;
  MyButton* CloseButton = nullptr;
  IconPanelT* IconPanel = nullptr;
  engine::RectTransform* ItemPanel = nullptr;
  // The refund cells: the returned equipment, the general material, stones, drawings.
  engine::GameObject* Equip = nullptr;
  engine::ui::Image* EquipFrame = nullptr;
  engine::ui::Image* EquipIcon = nullptr;
  engine::ui::Image* EquipTypeContainer = nullptr;
  engine::ui::Image* EquipTypeIcon = nullptr;
  engine::GameObject* SuperIcon = nullptr;
  engine::GameObject* Material = nullptr;
  engine::ui::Image* MaterialFrame = nullptr;
  engine::ui::Image* MaterialIcon = nullptr;
  MyText* MaterialCount = nullptr;
  engine::GameObject* Stone = nullptr;
  MyText* StoneCount = nullptr;
  engine::GameObject* Draw = nullptr;
  MyText* DrawCount = nullptr;
  LocalizationText* CanDoText = nullptr;
  ResetButtonT* ResetButton = nullptr;
  TabButtonT* LevelResetButton = nullptr;
  TabButtonT* QualityResetButton = nullptr;

  bool IsResetLevel() const { return isResetLevel_; }
  // The colour index of the copy the quality tab gives back: 3 for quality 3, 4 for 6, 5 for 10.
  static int ReturnedColour(const EquipmentData& e);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void OnLevelTab();
  void OnQualityTab();
  void OnReset();
  // The refund cells' taps.
  void OnEquipCell();
  void OnMaterialCell();
  void OnStoneCell();
  void OnDrawCell();

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::AddReward>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void SetItems();
  void PopInCells();
  void Tip(engine::GameObject* cell, const struct RewardData& reward);

  bool isResetLevel_ = true;
};

}  // namespace Ostrel
