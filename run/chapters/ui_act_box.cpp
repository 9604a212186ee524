/*
 * Shows one chapter milestone at a time with its rewards and lets the player claim it.
 * BuildTemplate creates the widgets and binds them to the panel's fields; OnInit attaches the
 * buttons and OnOpen calls Refresh, which works out the whole display from the two stored keys,
 * the level list and the best day. OnClaimClick hands out what Refresh left in _curRewardDatas,
 * advances the keys and calls Refresh again, so the box steps through a chapter's three milestones
 * and on to the next chapter. claimable_ and finished_ carry the verdict of Refresh to the click
 * handler and the public getters.
 */
#include "run/chapters/ui_act_box.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "core/ui/palette.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "engine/ui/graphic.h"
#include "run/chapters/chapter_levels.h"
#include "run/events/chapter_info.h"

namespace Ostrel {

namespace {

constexpr std::string_view kIndexKey = "ChapterIndex";
constexpr std::string_view kProgressKey = "ChapterProgress";
constexpr float kBodyWidth = 940;
constexpr float kBodyHeight = 1180;
constexpr float kTileWidth = 270;
constexpr float kTileStep = 290;
constexpr engine::Color kTile{0.22f, 0.26f, 0.42f, 1};
constexpr engine::Color kTileCurrent{0.42f, 0.29f, 0.1f, 1};
constexpr engine::Color kClaim{0.25f, 0.6f, 0.3f, 1};

// Replaces the first occurrence of mark only, and returns the text unchanged when the mark is
// absent. With mark "XX" and value 16, "生存XX天" becomes "生存16天".
std::string Fill(std::string text, std::string_view mark, int value) {
  if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), std::to_string(value));
  return text;
}

// Creates one tile and stores its ChapterInfo in the panel's slot through the into reference.
// Index 1 is the centre tile at x = 0 with the highlight colour; 0 and 2 sit at -290 and 290,
// which leaves gaps of 20 between tiles 270 wide.
void Tile(UINode& strip, int i, ChapterInfo*& into) {
  strip.Child("ChapterInfo" + std::to_string(i), [&](UINode& tile) {
    tile.At((static_cast<float>(i) - 1) * kTileStep, 0)
        .Size(kTileWidth, 190)
        .Image()
        .Color(i == 1 ? kTileCurrent : kTile)
        .NoRaycast();
    // Has to come before the children, whose Bind calls write to fields of this component.
    into = tile.Add<ChapterInfo>();
    tile.Child("txtDay",
               [&](UINode& t) {
                 t.Anchor(0.5f, 1)
                     .Pivot(0.5f, 1)
                     .At(0, -16)
                     .Size(kTileWidth - 20, 90)
                     .Text("", 44)
                     .BestFit(22, 44)
                     .Bold()
                     .TextColor(Palette::kText)
                     .Bind(into->txtDay);
               })
        .Child("txtLevel", [&](UINode& t) {
          t.Anchor(0.5f, 0)
              .Pivot(0.5f, 0)
              .At(0, 16)
              .Size(kTileWidth - 20, 70)
              .Text("", 36)
              .BestFit(18, 36)
              .TextColor(Palette::kMuted)
              .Bind(into->txtLevel);
        });
  });
}

}  // namespace

// Without a store both getters fall back to 0, the first milestone of the first chapter, and the
// setters do nothing.
int UIACTBox::ChapterIndex() {
  const GameDataManager* store = GameEntry::GameData();
  return store ? store->GetInt(kIndexKey, 0) : 0;
}
void UIACTBox::SetChapterIndex(int value) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetInt(kIndexKey, value);
}
int UIACTBox::ChapterProgress() {
  const GameDataManager* store = GameEntry::GameData();
  return store ? store->GetInt(kProgressKey, 0) : 0;
}
void UIACTBox::SetChapterProgress(int value) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetInt(kProgressKey, value);
}

// A stored index below 0 can only be damage: it stands for the first chapter.
int UIACTBox::ShownIndex() { return std::max(ChapterIndex(), 0); }

// Rounds down, like TwoThirds: a chapter of 50 days has its milestones at days 16, 33 and 50. The
// factor used there lies slightly above two thirds, so that 15 days give 10 and not 9.
int UIACTBox::AThird(int days) { return days / 3; }
// In single precision, as the red dot reckons it.
int UIACTBox::TwoThirds(int days) { return static_cast<int>(std::floor(static_cast<float>(days) * 0.6666667f)); }

engine::GameObject* UIACTBox::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIACTBox>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(kBodyWidth, kBodyHeight)
                                     .At(0, 20)
                                     .Card("Scale")
                                     .Title("章节宝箱")
                                     .CloseName("btnBack")
                                     .OwnCloseAction());
  frame.mask.Bind(panel->Mask);
  frame.Close().Bind(panel->btnBack);
  frame.card.Bind(panel->Scale).Do([&](UINode& body) {
    body.Child("txtTarget", [&](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -170)
          .Size(820, 100)
          .Text("", 56)
          .BestFit(26, 56)
          .Bold()
          .TextColor(kText)
          .Bind(panel->txtTarget);
    });
    body.Child("Chapters", [&](UINode& strip) {
      strip.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -300).Size(kBodyWidth - 60, 190);
      for (int i = 0; i < 3; ++i) Tile(strip, i, panel->chapterInfos[static_cast<std::size_t>(i)]);
    });
    body.Child("Rewards", [&](UINode& row) {
      row.At(0, -60)
          .Size(kBodyWidth - 80, UIRewardItem::kSize + 40)
          .Image()
          .Color(kCellPlate)
          .NoRaycast()
          .Bind(panel->objRewards);
      row.Child("Cells", [&](UINode& cells) {
        cells.Stretch().HLayout(60).KeepChildSizes();
        for (UIRewardItem*& cell : panel->rewardItems) {
          engine::GameObject* go = UIRewardItem::BuildTemplate(cells.go());
          cell = go ? go->GetComponent<UIRewardItem>() : nullptr;
        }
      });
    });
    // The claim button and txtTips share the bottom of the card. Refresh shows exactly one of
    // them, and ShowFinished hides both.
    body.Child("btnClaim", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 90).Size(420, 140).Button().Color(kClaim).Bind(panel->btnClaim);
      b.Child("Label", [](UINode& l) {
        l.Stretch(10, 8, 10, 8)
            .LocText("领取", 56)
            .BestFit(26, 56)
            .Bold()
            .NoRaycast()
            .TextColor(engine::Color::White());
      });
    });
    body.Child("txtTips", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 100).Size(840, 120).Text("", 40).BestFit(20, 40).TextColor(kMuted).Bind(
          panel->txtTips);
    });
  });
  return root.go();
}

void UIACTBox::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
  if (btnBack) backListener_ = btnBack->onClick().AddListener([this] { OnBackClick(); });
  if (btnClaim) claimListener_ = btnClaim->onClick().AddListener([this] { OnClaimClick(); });
}

void UIACTBox::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  TweenCacheHelper::AsTypeCache<UIACTBox>(Util::DoScale(Scale));
  Refresh();
}

// Works on a copy of the table row, so that setting the amount leaves the shared row as it was.
// When there is no DataManager or no row, the reward is made from the id and amount alone.
RewardData UIACTBox::RewardRow(RewardID id, int amount) const {
  DataManager* data = GameEntry::Data();
  std::shared_ptr<RewardData> row = data ? data->GetRewardData(id) : nullptr;
  RewardData reward = row ? *row : RewardData(id, amount);
  reward.Reward = amount;
  return reward;
}

void UIACTBox::Refresh() {
  // Reset before the first early return, so that a refresh without a LevelManager leaves nothing
  // to claim, and no rewards pile up from the previous milestone.
  _curRewardDatas.clear();
  claimable_ = false;
  finished_ = false;
  LevelManager* levels = GameEntry::Level();
  if (!levels) return;
  const int count = ChapterLevels::Count();
  const int index = ShownIndex();
  // Past the last chapter the list would hand back the last one again, whose
  // milestones are claimed already.
  if (index >= count) {
    ShowFinished(count);
    return;
  }
  _lastData = ChapterLevels::At(index - 1);
  _curData = ChapterLevels::At(index);
  _nextData = ChapterLevels::At(index + 1);
  // An earlier refresh may have hidden a tile or the reward plate: tile 0 when there was no
  // previous chapter, and more in the finished state.
  for (ChapterInfo* tile : chapterInfos)
    if (tile) tile->gameObject()->SetActive(true);
  if (objRewards) objRewards->SetActive(true);
  const int best = levels->GetLevelMaxDay(index);
  const int n = _curData ? static_cast<int>(_curData->Days.size()) : 0;
  const int third = AThird(n), twoThirds = TwoThirds(n);
  const int number = index + 1;
  auto tile = [this](int i, int day, int maxDay, int level) {
    if (ChapterInfo* t = chapterInfos[static_cast<std::size_t>(i)]) t->Init(day, maxDay, level);
  };
  // XX means different things in the two texts: the day in the target line, the chapter number in
  // the hint, where YY is the day. For chapter 2 and day 16 the untranslated hint reads
  // "在章节2中生存16天才可领取".
  auto texts = [this, number](int day) {
    if (txtTarget) txtTarget->set_text(Fill(UtilExtension::AsLocalization("生存XX天"), "XX", day));
    if (txtTips)
      txtTips->set_text(
          Fill(Fill(UtilExtension::AsLocalization("在章节XX中生存YY天才可领取"), "XX", number), "YY", day));
  };
  bool reached = false;
  // Each case centres the milestone to claim now, with its predecessor on the left and its
  // successor on the right. With 50 days the centre tile moves through 16, 33 and 50 as the
  // progress goes from 0 to 2.
  switch (ChapterProgress()) {
    case 0: {
      texts(third);
      if (_lastData) {
        const int lastDays = static_cast<int>(_lastData->Days.size());
        // The milestone before a chapter's first is the full length of the previous chapter, whose
        // number counted from 1 equals index.
        tile(0, lastDays, lastDays, index);
      } else if (chapterInfos[0]) {
        chapterInfos[0]->gameObject()->SetActive(false);
      }
      tile(1, third, n, number);
      tile(2, twoThirds, n, number);
      reached = best >= third;
      _rewardData1 = RewardRow(RewardID::青铜宝箱, 1);
      _curRewardDatas.push_back(_rewardData1);
      break;
    }
    case 1:
      texts(twoThirds);
      tile(0, third, n, number);
      tile(1, twoThirds, n, number);
      tile(2, n, n, number);
      reached = best >= twoThirds;
      _rewardData1 = RewardRow(RewardID::黄金宝箱, 1);
      _rewardData2 = RewardRow(RewardID::钻石, 100);
      _curRewardDatas.push_back(_rewardData1);
      _curRewardDatas.push_back(_rewardData2);
      break;
    case 2: {
      texts(n);
      tile(0, twoThirds, n, number);
      tile(1, n, n, number);
      const int nextDays = _nextData ? static_cast<int>(_nextData->Days.size()) : 0;
      tile(2, AThird(nextDays), nextDays, number + 1);
      reached = best >= n;
      _rewardData1 = RewardRow(RewardID::钻石, 300);
      _rewardData2 = RewardRow(RewardID::高级宝箱钥匙, 1);
      _curRewardDatas.push_back(_rewardData1);
      _curRewardDatas.push_back(_rewardData2);
      break;
    }
    default: break;
  }
  // The first milestone gives one reward and the other two give two, so the second cell is hidden
  // at progress 0.
  for (std::size_t i = 0; i < rewardItems.size(); ++i) {
    UIRewardItem* cell = rewardItems[i];
    if (!cell) continue;
    const bool shown = i < _curRewardDatas.size();
    cell->gameObject()->SetActive(shown);
    if (shown) cell->Init(_curRewardDatas[i], 1);
  }
  // A passed chapter opens its milestones whatever the best day says: with index 0 and PassedLevel
  // 1 all three can be claimed in turn.
  claimable_ = reached || index < levels->PassedLevel();
  if (btnClaim) btnClaim->gameObject()->SetActive(claimable_);
  if (txtTips) txtTips->gameObject()->SetActive(!claimable_);
}

void UIACTBox::ShowFinished(int levelCount) {
  finished_ = true;
  _lastData = _curData = _nextData = nullptr;
  const LevelData* last = ChapterLevels::At(levelCount - 1);
  const int days = last ? static_cast<int>(last->Days.size()) : 0;
  if (txtTarget) txtTarget->set_text(UtilExtension::AsLocalization("所有章节宝箱已领取"));
  for (std::size_t i = 0; i < chapterInfos.size(); ++i)
    if (chapterInfos[i]) chapterInfos[i]->gameObject()->SetActive(i == 1 && last);
  if (chapterInfos[1] && last) chapterInfos[1]->Init(days, days, levelCount);
  if (objRewards) objRewards->SetActive(false);
  if (btnClaim) btnClaim->gameObject()->SetActive(false);
  if (txtTips) txtTips->gameObject()->SetActive(false);
}

void UIACTBox::OnClaimClick() {
  if (!claimable_ || finished_) return;
  // The rewards have to be shown and granted before Refresh, which refills _curRewardDatas for the
  // next milestone.
  if (!_curRewardDatas.empty()) UIReward::ToShow(_curRewardDatas);
  if (DataManager* data = GameEntry::Data())
    for (const RewardData& reward : _curRewardDatas) data->AddReward(reward);
  // Progress runs 0, 1, 2 and then wraps into the next chapter: from index 0 and progress 2 the
  // keys become index 1 and progress 0.
  int progress = ChapterProgress() + 1;
  if (progress > kLastProgress) {
    SetChapterIndex(ShownIndex() + 1);
    progress = 0;
  }
  SetChapterProgress(progress);
  Refresh();
  // Sent after the keys are stored and the panel is refreshed, so a handler that reads them finds
  // the new milestone.
  EventManager::Send(EventID::GetChapterReward);
}

void UIACTBox::OnBackClick() {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

// Undoes OnInit and OnOpen: the listeners by their ids, the tween cache and the navigation bar
// entry, with the base class last. Zeroed ids keep a second call from removing a listener twice.
void UIACTBox::OnClose() {
  if (btnBack && backListener_) btnBack->onClick().RemoveListener(backListener_);
  if (btnClaim && claimListener_) btnClaim->onClick().RemoveListener(claimListener_);
  backListener_ = claimListener_ = 0;
  TweenCacheHelper::ClearTypeCache<UIACTBox>();
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
