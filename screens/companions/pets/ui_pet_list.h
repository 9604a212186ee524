#pragma once
// The detail and level-up screen of the owned pets, opened over the pet
// yard (which it hides until it closes): one pet at a time with its figure,
// rarity, level, stats, milestone track, cultivation lines and, for the two
// highest rarities, its statue; a strip of cells of every owned pet; the
// one-level upgrade, the quick upgrade of every affordable level, and the
// reset that refunds the levels. With no pet owned it shows an empty state.
#include <string_view>
#include <vector>

#include "core/ui/pooled_list.h"
#include "core/ui/ui_base.h"
#include "screens/companions/pets/pet_card.h"
#include "screens/companions/pets/ui_pet_item.h"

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

class MyButton;
class MyText;
class UIFullScreenPanel;
class UIReBuildLayout;
struct PetData;

class UIPetListData : public UIPanelData {};

class UIPetList : public UIBaseOf<UIPetListData> {
 public:
  static constexpr std::string_view Name = "UIPetList";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  using QualityBar = petcard::QualityBar;
  using SkillShowContainer = petcard::SkillShowContainer;
  using PetAttributeBar = petcard::PetAttributeBar;
  using UpgradeEffectsBar = petcard::UpgradeEffectsBar;
  using LevelIcon = petcard::LevelIcon;
  using TreasuresShowContainer = petcard::TreasuresShowContainer;

  // One applied cultivation line.
  class PassiveEffectItem : public engine::Component {
   public:
    engine::ui::Image* Frame = nullptr;
    MyText* Text = nullptr;
    void SetData(const CultivationData& line);
  };

  // The applied cultivation lines; its button opens the raising screen.
  class PassiveEffectBar : public engine::Component {
   public:
    PetData* petData = nullptr;
    MyButton* RaisingText = nullptr;
    std::vector<PassiveEffectItem*> items;
    void SetData(PetData* pet);

   protected:
    void Start() override;
    void OnDestroy() override;
  };

  std::vector<PetData*> petDataList;
  PetData* curPetData = nullptr;
  std::vector<engine::anim::SkeletonFigure*> skeletonGraphics;

  UIReBuildLayout* Background = nullptr;
  engine::RectTransform* PetContainer = nullptr;
  MyText* PetName = nullptr;
  QualityBar* qualityBar = nullptr;
  TreasuresShowContainer* treasuresShowContainer = nullptr;
  SkillShowContainer* skillShowContainer = nullptr;
  MyButton* RightArrow = nullptr;
  MyButton* LeftArrow = nullptr;
  MyButton* RollbackButton = nullptr;
  PetAttributeBar* petAttributeBar = nullptr;
  UpgradeEffectsBar* upgradeEffectsBar = nullptr;
  PassiveEffectBar* passiveEffectBar = nullptr;
  PooledList<UIPetItem>* Strip = nullptr;
  engine::RectTransform* BottomBar = nullptr;
  MyButton* BackButton = nullptr;
  MyButton* UpgradeButton = nullptr;
  engine::GameObject* PiecesGroup = nullptr;
  engine::ui::Image* PiecesIcon = nullptr;
  MyText* PiecesCount = nullptr;
  MyText* CookieCount = nullptr;
  UIReBuildLayout* UpgradeLayout = nullptr;
  UIFullScreenPanel* QuickUpgradePanel = nullptr;
  MyButton* QuickUpgradeButton = nullptr;
  MyText* QuickUpgradeValue = nullptr;
  // What stands in for the pet while none is owned.
  engine::GameObject* EmptyState = nullptr;
  engine::GameObject* PetPanel = nullptr;

  int CurIndex() const;
  // The strip's cell of the pet shown, or null.
  UIPetItem* CurItem() const;
  bool QuickUpgradeShown() const;
  // Whether the owned cookies and copies pay for the pet's next level.
  static bool CanAfford(const PetData& pet);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void SelectPet(PetData* pet);
  void OnLeftClick();
  void OnRightClick();
  void OnUpgradeClick();
  void OnQuickUpgradeClick();
  void OnQuickUpgradePanelClick();
  void OnRollbackClick();
  void RefreshData();

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshPetRaising>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void RefreshPet();
  void RefreshCurItem();
  void RefreshUpgradeButton();
  void ShowQuickUpgrade(bool on);
  void PlayLevelUpFlash();
  void BuildStrip();
};

}  // namespace Ostrel
