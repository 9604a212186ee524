#pragma once
// The read-only card of one pet (figure, name, rarity, level, stats, the
// milestone track, its skill frame and, for the two highest rarities, the
// treasure mark), and the two pop-ups it and the pet list open: the twenty
// passive steps, one every five levels, and the five skill steps.
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/open_records.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class SkillBar;
class UIPetItem;

namespace petcard {
class PetAttributeBar;
class QualityBar;
class SkillShowContainer;
class TreasuresShowContainer;
class UpgradeEffectsBar;
}  // namespace petcard

// What the three share: the mask and the close button that close it, the pop-in.
template <class TData>
class UIPetPopup : public UIBaseOf<TData> {
 public:
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

class UIPetPreview : public UIPetPopup<UIPetPreviewData> {
 public:
  static constexpr std::string_view Name = "UIPetPreview";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PetData* petData = nullptr;
  MyText* PetNameText = nullptr;
  engine::RectTransform* PetContainer = nullptr;
  petcard::QualityBar* QualityBar = nullptr;
  petcard::TreasuresShowContainer* TreasuresShowContainer = nullptr;
  petcard::SkillShowContainer* SkillShowContainer = nullptr;
  petcard::PetAttributeBar* PetAttributeBar = nullptr;
  petcard::UpgradeEffectsBar* UpgradeEffectsBar = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

class UIPetUpgradeEffectsAttributesData : public UIPanelData {
 public:
  Ostrel::PetData* PetData = nullptr;
};

class UIPetUpgradeEffectsAttributes : public UIPetPopup<UIPetUpgradeEffectsAttributesData> {
 public:
  static constexpr std::string_view Name = "UIPetUpgradeEffectsAttributes";
  static constexpr int kSteps = 20;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // One passive step: its level, its text, a lock until it is reached.
  class UpgradeEffectsBar : public engine::Component {
   public:
    engine::ui::Image* Bg = nullptr;
    engine::ui::Image* LevelIcon = nullptr;
    MyText* LevelValue = nullptr;
    MyText* EffectDes = nullptr;
    engine::GameObject* LockIcon = nullptr;
    bool reached = false;
    void SetData(int level, std::string_view text, bool isReached);
  };

  PetData* petData = nullptr;
  engine::RectTransform* Content = nullptr;
  std::vector<UpgradeEffectsBar*> _bars;

  void OnInit(const UIPanelDataPtr& data) override;
};

class UIPetUpgradeEffectsSkillsData : public UIPanelData {
 public:
  Ostrel::PetData* PetData = nullptr;
};

class UIPetUpgradeEffectsSkills : public UIPetPopup<UIPetUpgradeEffectsSkillsData> {
 public:
  static constexpr std::string_view Name = "UIPetUpgradeEffectsSkills";
  static constexpr int kSteps = 5;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PetData* petData = nullptr;
  engine::RectTransform* Content = nullptr;
  engine::RectTransform* ItemHost = nullptr;
  UIPetItem* PetItem = nullptr;
  std::vector<SkillBar*> _bars;
  // The step texts as set, for the rows and for a look.
  std::vector<std::string> texts;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
