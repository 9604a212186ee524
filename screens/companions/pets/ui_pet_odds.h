#pragma once
// The egg draw odds: the seven rarity odds of each egg level, the list of
// one egg level's rarities with every pet of each and its own chance (a tap
// on a pet opens its card), and the pets' rules page.
#include <array>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"
#include "screens/companions/pets/ui_pet_preview.h"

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
struct PetData;
struct PetEggProbabilityData;

class UIPetDetailsPreviewData : public UIPanelData {};

class UIPetDetailsPreview : public UIPetPopup<UIPetDetailsPreviewData> {
 public:
  static constexpr std::string_view Name = "UIPetDetailsPreview";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::array<MyText*, 7> oddTexts{};
  MyButton* TipButton = nullptr;
  MyButton* LeftArrow = nullptr;
  MyButton* RightArrow = nullptr;
  MyText* Level = nullptr;
  std::vector<PetEggProbabilityData*> probabilityList;

  int Index() const { return nowLevel; }
  // Sets the row shown and redraws.
  void SetIndex(int index);
  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  void Redraw();
  int nowLevel = 0;
};

// One rarity of the rate list: its name, its odds and a grid of its pets.
class UIPetRateItemBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIPetRateItemBar";
  static constexpr int kPerRow = 5;
  static constexpr float kWidth = 880;
  static constexpr float kTopHeight = 80;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::RectTransform* TopBar = nullptr;
  engine::ui::Image* QualityIcon = nullptr;
  LocalizationText* QualityText = nullptr;
  MyText* RateValue = nullptr;
  engine::RectTransform* CententPanel = nullptr;

  void SetData(int quality, float rate);
  // Sizes the cell area for count cells in rows of five; returns the bar's height.
  float SetHeight(int count);
};

// One pet of the rate list with its chance; a tap opens its card.
class UIPetRateItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIPetRateItem";
  static constexpr float kSize = 150;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PetData* petData = nullptr;
  MyButton* Frame = nullptr;
  engine::ui::Image* PetIcon = nullptr;
  MyText* RateText = nullptr;

  void SetData(PetData* pet, float rate);
  void DoAnimation();
  void OnClick();
  void OnRecycle() override;

 protected:
  void Start() override;
  void OnDestroyed() override;
};

class UIPetRatePreviewData : public UIPanelData {
 public:
  int Index = 0;
};

class UIPetRatePreview : public UIPetPopup<UIPetRatePreviewData> {
 public:
  static constexpr std::string_view Name = "UIPetRatePreview";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  int selectIndex = 0;
  engine::RectTransform* Content = nullptr;
  std::vector<UIPetRateItemBar*> _rateBars;
  std::vector<UIPetRateItem*> _items;

  bool IsBuilding() const { return build_.IsRunning(); }
  void InitUI();
  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  engine::Routine Create();
  void Recycle();
  engine::RoutineHandle build_;
};

class UIPetRulesData : public UIPanelData {};

class UIPetRules : public UIPetPopup<UIPetRulesData> {
 public:
  static constexpr std::string_view Name = "UIPetRules";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
