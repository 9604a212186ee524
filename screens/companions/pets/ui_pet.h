#pragma once
// The pet yard: every owned pet roaming a rectangle of the screen, the three
// deploy slots opened by egg level, the egg level bar, the sliding egg table
// with its three eggs, and the sliding deploy list of the owned pets. Opened
// from the equipment screen, which it replaces while it is open.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/pooled_list.h"
#include "core/ui/ui_base.h"
#include "screens/companions/pets/ui_pet_item.h"

namespace engine {
class RectTransform;
namespace ui {
class GridLayoutGroup;
class Image;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
class PetBase;
class UIPetActor;
class UIPetEgg;
struct PetData;

class UIPetData : public UIPanelData {};

// One deploy slot: the deployed pet's figure, an add mark, or a lock.
class UIPetStep : public engine::Component {
 public:
  enum State { None = -1, Pet = 0, AddMark = 1, Locked = 2 };

  int index = 0;
  PetData* petData = nullptr;
  engine::RectTransform* PetContainer = nullptr;
  engine::GameObject* Add = nullptr;
  engine::GameObject* Lock = nullptr;
  MyButton* Button = nullptr;

  void SetData(PetData* data, bool isLock);
  int GetPetStepState() const;
  // Replaces the slot's tap action.
  void AddClickEvent(std::function<void()> action);
  void OnClick();
  PetBase* Figure() const { return figure_; }

 protected:
  void OnDestroy() override;

 private:
  void ReleaseFigure();
  PetBase* figure_ = nullptr;
};

// The egg level and the egg experience toward the next one.
class UiPetLevelBar : public engine::Component {
 public:
  MyButton* TipButon = nullptr;
  MyText* LevelText = nullptr;
  MyText* ValueText = nullptr;
  engine::ui::Image* ValueBar = nullptr;

  void ReflushUI();

 protected:
  void Start() override;
};

// The deploy list: one cell per owned pet, the deployed ones framed.
class UIPetShowPetPanel : public engine::Component {
 public:
  static constexpr int kPerRow = 5;
  static constexpr float kCellPitch = 199.28f;

  bool isShowPanel = false;
  UIPetStep* selectStep = nullptr;
  bool needResetData = false;
  engine::ui::ScrollRect* ShowPetScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  engine::ui::GridLayoutGroup* Grid = nullptr;
  PooledList<UIPetItem>* List = nullptr;
  LocalizationText* TopPetText = nullptr;
  MyButton* ConfirmButton = nullptr;

  // The owned pets: rarity high to low, then the larger ID first.
  static std::vector<PetData*> SortedPets();
  // Rebuilds the cells from the sorted pets (a running build stops first).
  void ResetPanel();
  void DoShowAnimation(bool isEnter);
  void ChangeLayout(bool isShow);
  void NotShowItemClickEvent(UIPetItem& item);
  const std::vector<PetData*>& Pets() const { return pets_; }

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetCell(UIPetItem& cell, int i);
  std::vector<PetData*> pets_;
};

class UIPet : public UIBaseOf<UIPetData> {
 public:
  static constexpr std::string_view Name = "UIPet";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSlideSeconds = 0.4f;

  std::array<UIPetStep*, 3> _petSteps{};
  std::vector<UIPetActor*> _actors;

  engine::GameObject* Background = nullptr;
  MyButton* Raising = nullptr;
  MyButton* ShowPets = nullptr;
  engine::RectTransform* PetContainer = nullptr;
  engine::RectTransform* BottomPanel = nullptr;
  UIPetShowPetPanel* ShowPetPanel = nullptr;
  engine::RectTransform* PetEggTable = nullptr;
  UIPetEgg* NormalEgg = nullptr;
  UIPetEgg* SpecialEgg1 = nullptr;
  UIPetEgg* SpecialEgg2 = nullptr;
  UiPetLevelBar* LevelBar = nullptr;
  MyButton* BackButton = nullptr;
  MyButton* PetListButton = nullptr;
  engine::GameObject* NoClickMask = nullptr;

  // Whether shown egg level e opens slot i.
  static bool SlotOpen(int slot, int shownLevel);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void SetSteps();
  void OnStepClick(UIPetStep* step);
  void OnBackClick();
  void OnShowPetsClick();
  void DoPetEggTableAnimation(bool isEnter);
  void DoShowPetPanelAnimation(bool isEnter, bool isShow);
  // Makes the actor lowest on the screen the last child (drawn in front).
  void SortActors();

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshPetUIItems>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;
  void LateUpdate() override;

 private:
  void CreateActors();
  void RecycleActors();
};

}  // namespace Ostrel
