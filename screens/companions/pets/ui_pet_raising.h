#pragma once
// Pet raising: a re-breed for pet stones rolls a whole new set of
// cultivation lines into the pet's pending set (its locked lines kept in
// their slots); the player compares it with the applied set and accepts it
// or rolls again. An unaccepted set stays with the pet. The odds page shows
// the line qualities of the current and the next cultivation level.
#include <array>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "screens/companions/pets/ui_pet_preview.h"

namespace engine {
class RectTransform;
namespace anim {
class SkeletonFigure;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
struct CultivationData;
struct PetCultivationProbabilityData;
struct PetData;

class UIPetRaisingData : public UIPanelData {
 public:
  // The pet to show first; empty: the first of the list.
  Ostrel::PetData* PetData = nullptr;
};

class UIPetRaising : public UIPetPopup<UIPetRaisingData> {
 public:
  static constexpr std::string_view Name = "UIPetRaising";
  static constexpr int kSlots = 4;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  class LevelBar : public engine::Component {
   public:
    MyText* LevelText = nullptr;
    MyText* ValueText = nullptr;
    engine::ui::Image* ValueBar = nullptr;
    MyButton* TipButton = nullptr;
    void Refresh();

   protected:
    void Start() override;
    void OnDestroy() override;
  };

  class PassiveEffectItem : public engine::Component {
   public:
    engine::ui::Image* Frame = nullptr;
    MyText* Des = nullptr;
    engine::GameObject* LockIcon = nullptr;
    engine::ui::Image* LockImage = nullptr;
    engine::ui::Image* QualityIcon = nullptr;
    engine::GameObject* NextText = nullptr;
    engine::GameObject* PrevLockIcon = nullptr;
    engine::anim::SkeletonFigure* Effect = nullptr;
    // The line shown (none for an empty slot) and whether it is pending.
    void SetData(const CultivationData* line, bool isTmp);
    void PlayEffect();
    bool HasLine() const { return hasLine_; }
    bool Locked() const { return locked_; }

   private:
    bool hasLine_ = false;
    bool locked_ = false;
  };

  class ContentPanel : public engine::Component {
   public:
    std::array<PassiveEffectItem*, kSlots> items{};
    MyButton* CurrentText = nullptr;
    LocalizationText* CurrentLabel = nullptr;
    engine::GameObject* NewText = nullptr;
    void SetData(const PetData& pet, bool isTmp);
    // The new lines flash in turn, the locked ones left out; returns how many flash.
    int PlayReveal();

   protected:
    void OnDestroy() override;
  };

  std::vector<PetData*> curPetList;
  PetData* petData = nullptr;
  bool isTmp = false;

  engine::RectTransform* PetContainer = nullptr;
  MyText* PetName = nullptr;
  LevelBar* levelBar = nullptr;
  ContentPanel* contentPanel = nullptr;
  MyButton* LeftArrow = nullptr;
  MyButton* RightArrow = nullptr;
  MyButton* ReBreedButton = nullptr;
  MyText* ReBreedCount = nullptr;
  MyButton* ConfirmButton = nullptr;

  int Index() const;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Refresh();
  void OnLeftClick();
  void OnRightClick();
  void OnReBreedClick();
  void OnToggleClick();
  void OnConfirmClick();

 private:
  void ShowPet(PetData* pet);
  const PetData* figurePet_ = nullptr;
};

class UIPetRaisingDetailsPreviewData : public UIPanelData {};

// The line quality odds of the stored cultivation level and the next one.
class UIPetRaisingDetailsPreview : public UIPetPopup<UIPetRaisingDetailsPreviewData> {
 public:
  static constexpr std::string_view Name = "UIPetRaisingDetailsPreview";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  class RareItem : public engine::Component {
   public:
    MyText* CurText = nullptr;
    MyText* NextText = nullptr;
  };

  MyText* CurLevelText = nullptr;
  MyText* NextLevelText = nullptr;
  std::array<RareItem*, 8> rows{};

  // The eight quality weights of a row; all 0 for none.
  static std::array<float, 8> Weights(const PetCultivationProbabilityData* row);
  void OnInit(const UIPanelDataPtr& data) override;
};

}  // namespace Ostrel
