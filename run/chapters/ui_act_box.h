#pragma once
// The chapter box: the next unclaimed milestone of the chapters (a third of
// a chapter's days, two thirds, all of them) with its rewards, a claim
// button once the best day reaches it (or the chapter is passed), and three
// tiles for the neighbouring milestones. Everything is read again from the
// two stored keys, the level list and the best days on every refresh. Once
// the last chapter's full clear is claimed the box shows a finished state.
#include <array>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class ChapterInfo;
class MyButton;
class MyText;
class UIRewardItem;
struct LevelData;

class UIACTBoxData : public UIPanelData {};

class UIACTBox : public UIBaseOf<UIACTBoxData> {
 public:
  static constexpr std::string_view Name = "UIACTBox";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr int kLastProgress = 2;

  // The chapter whose milestones are claimed ("ChapterIndex", 0 = the first)
  // and its next milestone ("ChapterProgress", 0..2).
  static int ChapterIndex();
  static void SetChapterIndex(int value);
  static int ChapterProgress();
  static void SetChapterProgress(int value);
  // The chapter on show: ChapterIndex, never below the first.
  static int ShownIndex();
  // The milestone days of a chapter of that many days.
  static int AThird(int days);
  static int TwoThirds(int days);

  std::array<UIRewardItem*, 2> rewardItems{};
  std::array<ChapterInfo*, 3> chapterInfos{};
  const LevelData* _lastData = nullptr;
  const LevelData* _curData = nullptr;
  const LevelData* _nextData = nullptr;
  RewardData _rewardData1;
  RewardData _rewardData2;
  std::vector<RewardData> _curRewardDatas;
  engine::RectTransform* Scale = nullptr;
  MyText* txtTarget = nullptr;
  MyButton* btnClaim = nullptr;
  MyButton* btnBack = nullptr;
  MyText* txtTips = nullptr;
  engine::ui::Graphic* Mask = nullptr;
  // The plate of the reward cells; hidden once nothing is left to offer.
  engine::GameObject* objRewards = nullptr;

  // Every chapter's milestones have been claimed: nothing is left to offer.
  bool IsFinished() const { return finished_; }
  // The milestone on show can be claimed now.
  bool IsClaimable() const { return claimable_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Refresh();
  // Grants the milestone on show and moves to the next one; nothing while
  // it is not claimable.
  void OnClaimClick();
  void OnBackClick();

 private:
  void ShowFinished(int levelCount);
  RewardData RewardRow(RewardID id, int amount) const;

  int claimListener_ = 0, backListener_ = 0;
  bool claimable_ = false;
  bool finished_ = false;
};

}  // namespace Ostrel
