#pragma once
// The traveler pass: a reward track over the chapters, one row per row of
// the pass table, each with a free lane and a paid lane. A lane's rewards
// become claimable once that many chapters are passed (the row's TargetLv);
// the paid lane also needs the pass product. Each claimed reward keeps a
// flag in the store under PassClaimKey (data/rewards/claim_keys.h), which
// the pass red point reads too. The home screen offers the pass for the
// first 15 days after the first start.
#include <span>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"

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

// One reward of a lane.
class UIPassItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIPassItem";
  static constexpr float kSize = 170;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  RewardData Data;
  // The paid lane.
  bool IsPass = false;
  // Position of the reward in its lane's list.
  int Index = 0;
  // The row's chapter target.
  int TargetLv = 0;
  engine::RectTransform* Self = nullptr;
  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  MyText* txtCount = nullptr;
  engine::GameObject* objSelect = nullptr;
  engine::GameObject* objRedPoint = nullptr;
  engine::GameObject* objLock = nullptr;
  engine::GameObject* objComplete = nullptr;

  void Init(const RewardData& data, bool ispass, int index, int targetLv);
  // The claim flag in the store; claimed is for good.
  bool IsComplete() const;
  void SetIsComplete(bool value) const;
  bool CanClaim() const;
  void RefreshUI();
  // A claimable reward claims every claimable one on the track at once;
  // another shows its tip bubble (or nothing, for equipment, pets, albums).
  void OnClick();

  std::span<const EventID> HandledEvents() const override;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;
};

// One row of the track.
class PassGroup : public PoolObj {
 public:
  static constexpr std::string_view Name = "PassGroup";
  static constexpr float kWidth = 980;
  static constexpr float kHeight = 210;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::RectTransform* Left = nullptr;
  engine::RectTransform* Right = nullptr;
  MyText* txtLv = nullptr;
  // Covers a row not reached yet.
  engine::GameObject* objMask = nullptr;
  std::vector<UIPassItem*> Items;

  void Init(const PassData& row);
  // Recycling a row recycles its rewards.
  void OnRecycle() override;

 private:
  void AddItem(engine::RectTransform* lane, std::string_view rewardId, int count, bool paid, int index, int targetLv);
  void RecycleItems();
};

class UITravelPassData : public UIPanelData {};

class UITravelPass : public UIBaseOf<UITravelPassData> {
 public:
  static constexpr std::string_view Name = "UITravelPass";
  // Days the pass is offered after the first start.
  static constexpr int kDays = 15;
  // Where the game keeps the first start's date (an OLE Automation date).
  static constexpr std::string_view kInitDateKey = "InitDate";
  // The bar's share that stands for no chapter at all.
  static constexpr float kProgressStart = 0.0545f;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::vector<PassGroup*> Items;
  MyText* txtCd = nullptr;
  MyButton* btnActive = nullptr;
  LocalizationText* txtActive = nullptr;
  // The track; its first child (the lane heads) stays first.
  engine::RectTransform* Content = nullptr;
  engine::ui::Image* imgPassProgress = nullptr;
  engine::ui::Image* imgBattleProgress = nullptr;
  MyText* txtBattleProgress = nullptr;
  MyText* txtLv = nullptr;
  MyButton* btnBack = nullptr;

  // Whole seconds left of the pass's days at the game clock's now; 0 once they are over.
  static long long RemainingSeconds();
  // What the home screen asks: a chapter passed and time left.
  static bool IsOnOffer();

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // Not bought: the purchase pop-up; bought: a tip.
  void OnActiveClick();
  // Every reward item on the track, row by row, free lane first.
  std::vector<UIPassItem*> AllItems() const;
  bool IsCountingDown() const { return cd_.IsRunning(); }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine RefreshCd();
  void RefreshActive();
  void RecycleGroups();

  engine::RoutineHandle cd_;
  int backListener_ = 0, activeListener_ = 0;
};

}  // namespace Ostrel
