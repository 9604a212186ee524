#pragma once
// The hero screen, opened from the equipment screen's hero button at the
// pop-up layer with no data: a row of hero cards (the focused one decides the
// hero shown), the shown hero's figure, name, rarity, stars and two pages of
// stats, its three star-skill lines, the blessing slots of an owned hero or
// the unlock panel of one not owned, and the bottom area with the enhance
// and blessing tabs (ui_role_enhance.h). The equipment screen is closed while
// the hero screen is open and opened again when it closes.
#include <array>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "screens/hero/role/ui_role_enhance.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class HorizontalLayoutGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UINode;
class UIPlayerItem;
class UIRoleBlessingItem;
class BlessingBar;
class BlessingPanel;
struct TravelerData;

class UIRoleData : public UIPanelData {};

// The star look shared by the screen and the cards: 1..5 stars light that
// many images in the first tier, 6..10 light n - 5 in the second tier, the
// rest stay empty. Returns the tier of each of the five images (0 empty).
std::array<int, 5> StarTiers(int starCount);

// One hero of the card row.
class UIRoleCard : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIRoleCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr float kWidth = 260;
  static constexpr float kHeight = 430;
  // The sprites the card's stars take, by tier.
  static constexpr std::array<std::string_view, 3> kStarSprites = {"Img_goty_star2", "Img_goty_star5",
                                                                   "Img_goty_star4"};

  TravelerData* travelerData = nullptr;
  bool isSelect = false;
  float animationTime = 0.2f;
  engine::Vec2 prevBgSd{230, 314};
  engine::Vec2 nextBgSd{254, 422};
  float nextBgY = -2;
  float nextContainerY = -12;
  // [0] not selected, [1] selected.
  std::array<engine::Color, 2> bgSprites{};
  // The set button: [0] not in use, [1] in use.
  std::array<std::string_view, 2> btSprites = {"Bt_goty_green4", "Bt_goty_yellow4"};

  engine::ui::Image* Bg = nullptr;
  engine::RectTransform* InteractButton = nullptr;
  MyButton* btnUp = nullptr;
  MyText* ButtonText = nullptr;
  MyButton* Container = nullptr;
  engine::ui::Image* RoleIcon = nullptr;
  engine::RectTransform* LevelContainer = nullptr;
  std::array<engine::ui::Image*, 5> stars{};
  MyText* LevelText = nullptr;
  engine::GameObject* RedPoint = nullptr;

  void SetData(TravelerData* data);
  void ReflushUI() { SetData(travelerData); }
  void DoUnlock();
  void InitButton();
  void SetStarCount(int n);
  void SetLevel(int level);
  void OnSetClick();
  // Selects or deselects the card (with its animation); a selection asks
  // the screen to focus it.
  void ToEnable(bool enable);
  void NeedFocus();
  // Puts the card in its state at once, no animation.
  void ApplyState();

 private:
  void SelectAnimation();
  void DeselectAnimation();
};

// One of the three star-skill lines of the shown hero.
class UIRoleSkillItem : public engine::Component {
 public:
  TravelerData* travelerData = nullptr;
  int index = 0;
  engine::ui::Image* Icon = nullptr;
  engine::GameObject* LockIcon = nullptr;
  engine::RectTransform* LevelPanel = nullptr;
  std::array<engine::ui::Image*, 5> imgStar{};

  void SetData(TravelerData* data, int line);
  // Opens the line's skill preview.
  void OnClick();
  bool IsOpen() const { return open_; }

  static UIRoleSkillItem* Make(UINode& parent, std::string name);

 private:
  bool open_ = false;
};

// A row of the stats page: an icon (a tap shows its tip), a name and a value.
class UIRoleAtbBar : public engine::Component {
 public:
  engine::RectTransform* ValueContainer = nullptr;
  MyButton* Icon = nullptr;
  MyText* ValueText = nullptr;
  MyText* AtbText = nullptr;

  static UIRoleAtbBar* Make(UINode& parent, std::string name, std::string_view key);
  void ShowTip();
};

class UIRole : public UIBaseOf<UIRoleData> {
 public:
  static constexpr std::string_view Name = "UIRole";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // Rarity label keys by Rare - 1.
  static constexpr std::array<std::string_view, 4> quiltyText = {"稀有", "史诗", "传说", "神话"};
  static constexpr int kUnlockPieces = 60;
  float initAnimationTime = 0.3f;
  engine::Ease initAnimationEase = engine::Ease::InCirc;

  // The looks by Rare - 1.
  std::array<engine::Color, 4> spBgs{};
  std::array<engine::Color, 4> spRares{};
  std::array<engine::Color, 4> spTitle{};
  std::array<engine::Color, 4> spSkillBg{};
  std::array<engine::Color, 4> spAttribute{};
  std::array<engine::Color, 4> spName{};
  std::array<engine::Color, 4> spValueBg{};
  std::array<engine::Color, 4> attributeColor{};
  std::array<engine::Color, 4> desColor{};

  TravelerData* CurTravel = nullptr;
  std::vector<UIRoleCard*> cards;
  UIRoleCard* CurCard = nullptr;
  int selectCardIndex = 0;
  int pageIndex = 0;

  UIPlayerItem* PlayerItem = nullptr;
  engine::RectTransform* RoleScrollView = nullptr;
  engine::RectTransform* RoleContent = nullptr;
  engine::ui::HorizontalLayoutGroup* RoleLayout = nullptr;
  MyButton* LeftArrow = nullptr;
  MyButton* RightArrow = nullptr;
  MyButton* ResetButton = nullptr;
  MyText* RoleName = nullptr;
  MyText* RareText = nullptr;
  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* RoleRareBar = nullptr;
  engine::ui::Image* TopButtonContainer = nullptr;
  engine::ui::Image* BlessingTextContainer = nullptr;
  engine::ui::Image* UnLockbar = nullptr;
  engine::ui::Image* RoleNameContainer = nullptr;
  engine::RectTransform* Slider = nullptr;
  MyButton* StatsButton = nullptr;
  MyButton* GrowthButton = nullptr;
  MyText* StatsButtonText = nullptr;
  MyText* GrowthButtonText = nullptr;
  engine::GameObject* StatsScrollView = nullptr;
  engine::GameObject* GrowthScrollView = nullptr;
  MyText* GrowthText = nullptr;
  std::array<engine::ui::Image*, 5> imgStar{};
  // [0] level, [1] HP, [2] ATK, [3] DEF, [4] STR, [5] CON, [6] END.
  std::array<MyText*, 7> txtValues{};
  std::array<UIRoleAtbBar*, 7> atbBars{};
  std::vector<MyText*> txtDes;
  std::vector<engine::ui::Image*> imgValueBg;
  std::array<UIRoleSkillItem*, 3> RoleSkillItems{};
  engine::RectTransform* SlotPanel = nullptr;
  std::array<UIRoleBlessingItem*, 3> SlotSkillItems{};
  engine::RectTransform* UnLockPanel = nullptr;
  MyButton* btnNewSkill = nullptr;
  engine::ui::Image* NewSkillIcon = nullptr;
  MyButton* PiecesButton = nullptr;
  engine::ui::Image* PiecesIcon = nullptr;
  MyText* PiecesCountText = nullptr;
  MyButton* IapButton = nullptr;
  MyText* txtPrice = nullptr;
  MyButton* EventButton = nullptr;
  engine::GameObject* EnhanceRedPoint = nullptr;
  engine::GameObject* BlessingRedPoint = nullptr;

  // The bottom area (ui_role_enhance.h).
  UIRoleBottomBar* BottomBar = nullptr;
  engine::GameObject* Menu = nullptr;
  EnhancePanel* Enhance = nullptr;
  BlessingPanel* Blessing = nullptr;
  engine::GameObject* EnhanceCount = nullptr;
  MyText* txtEnhanceCount = nullptr;
  engine::GameObject* PieceCount = nullptr;
  engine::ui::Image* PieceIcon = nullptr;
  MyText* txtPieceCount = nullptr;
  MyButton* btnLevelUp = nullptr;
  MyButton* btnOnClickLevelUp = nullptr;
  MyText* txtOnClockLv = nullptr;
  MyButton* btnStarUp = nullptr;
  engine::RectTransform* MaxTips = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Init();
  void InitCardItems();
  void FocusItem(int t);
  void ArrowClick(bool isLeft);
  void RefreshArrow();
  void RefreshUI();
  void RefreshAttributePart();
  void RefreshStarPart();
  void OnStatsClick();
  void OnGrowthClick();
  void OnNewSkillClick();
  void OnUnlockClick();
  void OnResetClick();

  // The bottom area (defined in ui_role_enhance.cpp).
  void ResetBottomBar();
  void OnEnhanceTab();
  void OnBlessingTab();
  void RefreshResCount(bool reset);
  void RefreshPieceCount(bool reset);
  void OnLevelUpClick();
  void OnOnClickUpClick();
  void OnStarUpClick();
  void OnBackClick();
  // The blessing list's callback for a hero not owned: back to the menu and its card focused.
  void OnBlessingGet(TravelerData* hero);

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::IAPResultAfter, EventID::CheckRedPoint, EventID::RoleRoleCardFocus>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void DoInitAnimation();
  void ShowPage(int page);
  void ShowPiecesButton();
  void ShowSlots();
  float CardWidth();

  float cardWidth_ = std::numeric_limits<float>::lowest();
  engine::Tween focusTween_;
  std::vector<int> listeners_;
};

}  // namespace Ostrel
