#pragma once
// The star challenge: the chapters with their three stars (completed, won
// before round 13 of the last fight, won with at least 80 % health), each
// unlocked one replayable from its row, and the next locked chapter on top.
// The rows are pooled and built one a frame; the reward button opens the
// star milestones.
#include <array>
#include <span>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "core/ui/pooled_list.h"
#include "core/ui/ui_base.h"
#include "engine/core/math.h"

namespace engine::ui {
class Image;
class ScrollRect;
class Toggle;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;
struct LevelCondition;
struct LevelData;

class UIStarChallengeItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIStarChallengeItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kHeight = 230;
  static constexpr engine::Color kLockedName{0.14117648f, 0.12941177f, 0.23529412f, 1};

  // Background colours: [0] unlocked, [1] locked.
  std::array<engine::Color, 2> spBg{};
  engine::ui::Image* imgBg = nullptr;
  std::array<engine::ui::Toggle*, 3> Stars{};
  MyText* txtName = nullptr;
  engine::GameObject* objLock = nullptr;
  engine::GameObject* objUnlock = nullptr;
  std::array<engine::GameObject*, 3> objComplete{};
  std::array<engine::GameObject*, 3> objUnComplete{};
  MyButton* btnStart = nullptr;
  int Level = 0;

  // The row of chapter level: its name, and its stars when it is unlocked.
  void Init(int level, const LevelData* data, const LevelCondition& condition);
  bool IsLocked() const;
  // Starts the chapter (5 energy); the screen closes once the splash covers
  // it. A locked chapter is refused.
  void OnStartClick();
};

class UIStarChallengeData : public UIPanelData {};

class UIStarChallenge : public UIBaseOf<UIStarChallengeData> {
 public:
  static constexpr std::string_view Name = "UIStarChallenge";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The chapter rows, one a frame on every opening, back to their pool on close.
  PooledList<UIStarChallengeItem>* _items = nullptr;
  MyText* txtTotalStar = nullptr;
  engine::ui::ScrollRect* ChallengeView = nullptr;
  engine::RectTransform* Content = nullptr;
  MyButton* btnBack = nullptr;
  MyButton* btnReward = nullptr;
  engine::GameObject* RedPoint = nullptr;

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void OnRewardClick();
  void RefreshRedPoint();
  // The row building has finished.
  bool IsCreated() const { return !_items || !_items->IsBuilding(); }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void BuildRows();
  void RefreshTotalStar();

  int backListener_ = 0, rewardListener_ = 0;
};

}  // namespace Ostrel
