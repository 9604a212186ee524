#pragma once
// The home screen, behind the Home tab: the chapter on offer with its best
// day, the hero walking over the chapter's background, the start of a run
// with its energy cost, and a button for every live feature, each shown
// while its system is unlocked and named by its system row's TargetName (the
// unlock announcements and the guides find the buttons by name). Two
// columns at the sides hold the daily features and fold away.
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"
#include "ids/core_ids.h"
#include "ids/event_id.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class BgMoveControl;
class MyButton;
class MyText;
class RedPointManager;
class UIPlayerItem;

class UIHomeData : public UIPanelData {};

class UIHome : public UIBaseOf<UIHomeData> {
 public:
  static constexpr std::string_view Name = "UIHome";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr std::string_view kMusic = "YX_mainbgm";
  // What a run costs; the text turns red below it.
  static constexpr int kRunEnergy = 5;
  // The gift pack is offered until its three instalments are claimed: once
  // finished it has nothing left to give.
  static constexpr int kGiftPackClaims = 3;
  // The traveler pass lasts this many days from the first launch.
  static constexpr int kTravelPassDays = 15;
  // The chapters passed that bring the free heroes.
  static constexpr int kFirstHeroChapter = 10;
  static constexpr int kSecondHeroChapter = 30;
  // A column's width, and its height folded and unfolded.
  static constexpr float kColumnWidth = 190;
  static constexpr float kColumnFolded = 190;
  static constexpr float kColumnUnfolded = 720;

  // True while the home screen is in front; the unlock announcements and
  // the daily offers wait on it.
  bool IsShow = false;

  engine::RectTransform* Background = nullptr;
  ::Ostrel::BgMoveControl* BgMoveControl = nullptr;
  UIPlayerItem* PlayerItem = nullptr;
  MyButton* btnSetting = nullptr;
  MyText* LevelName = nullptr;
  MyText* LevelSurviveDay = nullptr;

  MyButton* btnTravelPass = nullptr;
  engine::ui::Image* imgPassProgress = nullptr;
  MyText* txtPassProgress = nullptr;
  MyText* txtPassLv = nullptr;
  MyText* txtTravelPassCd = nullptr;
  engine::GameObject* PassRedPoint = nullptr;

  // A folding column: its scroll view, the arrow of its toggle and its summary dot.
  struct Column {
    engine::RectTransform* rect = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    MyButton* toggle = nullptr;
    engine::ui::Image* arrow = nullptr;
    engine::GameObject* redPoint = nullptr;
  };
  Column LeftGroup, RightGroup;

  MyButton* btnTask = nullptr;
  MyButton* btnCarnival = nullptr;
  MyButton* btnGradientRewards = nullptr;
  MyButton* btnGiftPack = nullptr;
  MyButton* btnDaily = nullptr;
  MyButton* btnCard = nullptr;
  MyButton* btnBlackMarket = nullptr;
  MyButton* btnGacha = nullptr;
  MyButton* btnChapterBox = nullptr;
  MyButton* btnTravel = nullptr;
  MyButton* btnStarChallenge = nullptr;
  MyButton* btnStart = nullptr;
  MyText* txtEnergy = nullptr;
  MyButton* btnPack = nullptr;
  MyButton* btnEvents = nullptr;

  // A red dot with the red-point service's test for it.
  struct RedPoint {
    engine::GameObject* dot;
    bool (RedPointManager::*shown)() const;
  };
  std::vector<RedPoint> redPoints;

  // A button shown while its system is unlocked, in the order the gates apply.
  struct Gate {
    MyButton* button;
    GameSystemID system;
  };
  std::vector<Gate> gates;

  std::span<const EventID> HandledEvents() const override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

  void OnStartClick();
  void OnLeftGroupClick();
  void OnRightGroupClick();
  void OnGradientRewardClick();
  void OnCarnivalClick();
  void OnTravelPassClick();
  void OnEventClick();

  // Each red dot as the red-point service reckons it.
  void CheckRedPoint();
  // The gates, the gift pack and the right column.
  void RefreshButtons();
  // The chapter line, the best day and the pass progress in today's language.
  void RefreshTexts();
  // "5", red while the energy is short of a run.
  void RefreshEnergy();
  // The time left of the traveler pass, from the first launch's date.
  static long long TravelPassSeconds();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void ToggleColumn(Column& column, bool (RedPointManager::*summary)() const);
  void ExpandColumn(Column& column);
  void GrantTravelers();
  engine::Routine RefreshCd();
};

}  // namespace Ostrel
