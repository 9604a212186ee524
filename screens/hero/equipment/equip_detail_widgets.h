#pragma once
// The parts of the equipment detail pop-up: the quality bar on top, the item
// icon, the faceplate (power, part, level, lock and demote), the attribute
// bar with its flow light and the album cell of an SSR item, the rage skill,
// the five quality skills, the cost bar and the three bottom buttons. Each
// part shows one record; the pop-up tells them when to.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ui/ui_builder.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
namespace anim {
class SkeletonFigure;
}
namespace gfx {
struct Sprite;
}
namespace ui {
class HorizontalLayoutGroup;
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
struct EquipmentData;

namespace UI::UICollectible {
class UICollectibleItem;
}

namespace equipdetail {
// The quality names by colour index, the part names by PartId - 1, the
// attribute names by attribute index.
inline constexpr std::array<std::string_view, 6> kQualityKeys = {"普通", "优秀", "稀有", "史诗", "传说", "神话"};
inline constexpr std::array<std::string_view, 4> kPartKeys = {"武器", "衣服", "戒指", "饰品"};
inline constexpr std::array<std::string_view, 7> kAttributeKeys = {"攻击力", "防御",   "生命",    "连击率",
                                                                   "反击率", "暴击率", "技能伤害"};
// The quality colours, by colour index.
engine::Color QualityColor(int colour);
// The colour index clamped into the tables.
int ColourIndex(int colour);
}  // namespace equipdetail

class UIEquipDetailTopBar : public engine::Component {
 public:
  engine::ui::Image* topBarContainer = nullptr;
  engine::ui::Image* qualityContainer = nullptr;
  MyText* qualityText = nullptr;
  LocalizationText* topBarText = nullptr;
  MyButton* closeButton = nullptr;

  // The quality name of the colour, "+n" past the first stage, the item's name.
  void SetData(const EquipmentData& e, int colour);
};

class UIEquipDetailIconContainer : public engine::Component {
 public:
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 0.3f;

  MyText* levelText = nullptr;
  MyText* composCountText = nullptr;
  engine::GameObject* lockIcon = nullptr;
  engine::GameObject* isTopIcon = nullptr;
  engine::ui::Image* typeIcon = nullptr;
  engine::ui::Image* typeContainer = nullptr;
  engine::ui::Image* iconContainer = nullptr;
  engine::GameObject* composCountContainer = nullptr;
  engine::ui::Image* icon = nullptr;
  engine::RectTransform* selfRectTransform = nullptr;
  std::array<const engine::gfx::Sprite*, 4> typeIcons{};
  std::array<const engine::gfx::Sprite*, 6> iconContainerArray{};
  std::array<const engine::gfx::Sprite*, 6> typeContainerArray{};
  std::array<const engine::gfx::Sprite*, 6> composCountContainerArray{};
  const EquipmentData* equipmentData = nullptr;

  void SetData(const EquipmentData& e, int colour, bool preview);
  // The lock mark shown or hidden, and the item's lock stored.
  void SetLockIconActive(bool locked);
  // The icon's pulse; a new one replaces the one playing.
  void DoScale();

 protected:
  void OnDestroy() override;
};

// The lock mark: a pulse each time it is shown.
class UIEquipDetailLockIcon : public engine::Component {
 public:
  static constexpr float kScale = 1.3f;
  static constexpr float kSeconds = 0.2f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class UIEquipDetailLockButton : public engine::Component {
 public:
  // Locked look, unlocked look.
  std::array<engine::GameObject*, 2> lockIcons{};
  bool isLock = false;
  MyButton* selfButton = nullptr;
  // Run after the toggle with the new state.
  std::function<void(bool)> onChange;

  void SetLock(bool locked);
  // A tap: the state flips, then onChange hears it.
  void Toggle();
};

class UIEquipDetailFaceplate : public engine::Component {
 public:
  static constexpr std::string_view kShine = "lg2";

  const EquipmentData* equipmentData = nullptr;
  MyText* powerText = nullptr;
  LocalizationText* typeText = nullptr;
  MyText* levelText = nullptr;
  UIEquipDetailLockButton* lockButton = nullptr;
  MyButton* demoteButton = nullptr;
  engine::anim::SkeletonFigure* shine = nullptr;

  void SetData(const EquipmentData& e, bool preview);
  void SetLevelText(const EquipmentData& e);
  void PlayShine();
};

class UIEquipDetailBasicAttributesBar : public engine::Component {
 public:
  static constexpr std::string_view kOneLine = "lg3";
  static constexpr std::string_view kTwoLines = "lg1";

  // The left panel's x and width beside the album cell; the flow light's x
  // beside it and alone.
  engine::Vec2 posXAndWidth{0, 0};
  engine::Vec2 flowLightPos{0, 0};
  engine::RectTransform* leftPanel = nullptr;
  engine::GameObject* rightPanel = nullptr;
  engine::RectTransform* selfRectTransform = nullptr;
  MyText* line1 = nullptr;
  MyText* line2 = nullptr;
  engine::anim::SkeletonFigure* flowLight = nullptr;
  // The album cell of an SSR item: its album item, its tap that item's detail.
  UI::UICollectible::UICollectibleItem* rightIconButton = nullptr;
  std::array<int, 2> selectAttributes{-1, -1};

  void SetData(const std::shared_ptr<EquipmentData>& item, std::array<int, 2> select, bool showRight);
  // The line of an attribute: its name and "+value" in the gains colour.
  static std::string LineText(const EquipmentData& e, int attribute);
  bool OneLine() const { return selectAttributes[0] == selectAttributes[1]; }
  void PlayFlowLight();
};

class UIEquipDetailItemEffectPanel : public engine::Component {
 public:
  MyText* line1 = nullptr;
  MyText* line2 = nullptr;

  void SetData(const EquipmentData& e);
  // The rage skill's text with its numbers put in: XX the damage, YY the special value.
  static std::string RageText(const EquipmentData& e);
  // Every run of digits and - + % . in the highlight colour.
  static std::string HighlightNumbers(std::string_view text);
};

class UIEquipDetailEffectBar : public engine::Component {
 public:
  MyText* textBar = nullptr;
  engine::GameObject* lockIcon = nullptr;
  engine::GameObject* unLockIcon = nullptr;
  engine::Color enableColor = engine::Color::White();
  engine::Color unEnableColor = engine::Color::White();

  void SetData(std::string_view skillId, bool unlocked);
  bool Unlocked() const { return unlocked_; }

 private:
  bool unlocked_ = false;
};

class UIEquipDetailBonusPanel : public engine::Component {
 public:
  static constexpr float posY = -8.782104f;
  std::array<UIEquipDetailEffectBar*, 5> effectBars{};

  // Green, blue, purple, gold and red; bar i is unlocked below colour i + 1.
  void SetData(const EquipmentData& e, int colour);
};

class UIEquipDetailValueBar : public engine::Component {
 public:
  engine::ui::Image* icon = nullptr;
  MyText* value = nullptr;
  std::string canColor = "ffffff";
  std::string unCanColor = "ff352e";
  const engine::gfx::Sprite* upgradeIcon = nullptr;
  const engine::gfx::Sprite* tierUpIcon = nullptr;

  // held / need, held in the colour of whether it is enough.
  void SetData(int held, int need, bool tierUp);
};

class UIEquipDetailBottomButton : public engine::Component {
 public:
  MyButton* selfButton = nullptr;
  engine::ui::Image* selfImage = nullptr;
  engine::Color enableSprite{0.8f, 0.42f, 0.08f, 1};
  engine::Color unEnableSprite{0.35f, 0.36f, 0.42f, 1};
  LocalizationText* localizationText = nullptr;
  // Run when the button is shown or hidden.
  std::function<void()> ChangeEvent;

  void SetEnable(bool enable);
  bool Enabled() const { return enabled_; }
  void SetShown(bool shown);
  void SetKey(std::string_view key);
  // Replaces every click listener; a null action changes nothing.
  void ReSetOnClickEvent(std::function<void()> action);

 private:
  bool enabled_ = true;
};

class UIEquipDetailBottomPanel : public engine::Component {
 public:
  static constexpr float kWideSpacing = 93;
  static constexpr float kNarrowSpacing = 35;

  engine::ui::HorizontalLayoutGroup* layoutGroup = nullptr;
  // Equip, upgrade or tier-up, quick upgrade.
  std::array<UIEquipDetailBottomButton*, 3> buttons{};
  std::function<void()> upgradeAction;
  std::function<void()> tierUpAction;
  std::function<void()> quickUpgradeAction;

  void Init();
  // Button 1 levels up and button 2 is shown with the quick upgrade.
  void SetUpgradeLayout(std::function<void()> upgrade, std::function<void()> quick);
  // Button 1 raises the tier and button 2 is hidden.
  void SetTierUpLayout(std::function<void()> tierUp);

 private:
  void Respace();
};

// The parts' templates, for the pop-up's builder.
namespace equipdetail {
UIEquipDetailEffectBar* BuildEffectBar(UINode& parent, const std::string& name, float width);
UIEquipDetailBottomButton* BuildBottomButton(UINode& parent, const std::string& name, std::string_view key);
}  // namespace equipdetail

}  // namespace Ostrel
