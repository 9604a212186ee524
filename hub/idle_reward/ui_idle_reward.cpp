/*
 * Shows what has built up while idle and pays it out on a claim. Nothing is added up over time:
 * FillAmounts works every amount out afresh from the elapsed seconds and the rates OnInit copied
 * for the passed level. OnOpen draws once and starts a routine that redraws each second; a claim
 * recomputes, restarts the clock and then pays. OnInit has to come before OnOpen, since it fills
 * Rewards and rewardIds_, two parallel lists that tie each entry to its id.
 */
#include "hub/idle_reward/ui_idle_reward.h"

#include <string>
#include <utility>

#include "core/kernel/event_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "engine/core/clock.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_red_point.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

// This is also the order in which a claim pays the rewards and lists them in the reward pop-up.
constexpr RewardID kRewardOrder[] = {RewardID::金币, RewardID::钻石, RewardID::宠物蛋, RewardID::装备强化石,
                                     RewardID::装备图纸};
// The cells show the last three.
constexpr RewardID kCellRewards[] = {RewardID::宠物蛋, RewardID::装备强化石, RewardID::装备图纸};
constexpr engine::Color kRedPoint{0.9f, 0.15f, 0.15f, 1};

// Without a game manager the time reads as zero, and so do all the amounts.
int IdleSeconds() {
  GameManager* gm = GameEntry::GM();
  return gm ? gm->IdleSeconds() : 0;
}

// The cap is judged by the game manager; the panel only reads the flag.
bool IsFull() {
  GameManager* gm = GameEntry::GM();
  return gm && gm->IsFullIdleReward;
}

void RestartClock() {
  // The start is stored as a date number that counts days, with the time of day in the fraction.
  if (GameManager* gm = GameEntry::GM()) gm->set_IdleRewardData(engine::Clock::Now().ToOADate());
}

// A rate or an amount with its label on the left.
void ValueRow(UINode& card, const char* name, float y, std::string_view label, MyText*& speed, MyText*& value) {
  // The last two parameters are references to the panel's pointers, so Bind fills the members
  // themselves.
  card.Child(name, [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, y).Size(760, 100).Image().Color(Palette::kCardInner).NoRaycast();
    row.Child("Label", [&](UINode& t) {
      t.Anchor(0, 0.5f)
          .Pivot(0, 0.5f)
          .At(24, 0)
          .Size(220, 90)
          .LocText(LocKey(label), 40, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(20, 40)
          .Bold()
          .NoRaycast()
          .TextColor(Palette::kGold);
    });
    row.Child("Speed", [&](UINode& t) {
      t.Anchor(0.5f, 0.5f)
          .At(0, 0)
          .Size(260, 90)
          .Text("", 36)
          .BestFit(18, 36)
          .NoRaycast()
          .TextColor(Palette::kMuted)
          .Bind(speed);
    });
    row.Child("Value", [&](UINode& t) {
      t.Anchor(1, 0.5f)
          .Pivot(1, 0.5f)
          .At(-24, 0)
          .Size(220, 90)
          .Text("0", 44, engine::ui::TextAnchor::MiddleRight)
          .BestFit(20, 44)
          .Bold()
          .NoRaycast()
          .TextColor(Palette::kText)
          .Bind(value);
    });
  });
}

}  // namespace

engine::GameObject* UIIdleReward::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIIdleReward>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(900, 960)
                                           .Card("Bg")
                                           .CloseName("btnClose")
                                           .OwnCloseAction()
                                           .Title(LocKey("挂机收益"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  UINode card = frame.card;
  card.Bind(panel->Bg);
  frame.Close().Bind(panel->btnClose);
  card.Child("TimeLabel", [](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -130)
        .Size(700, 50)
        .LocText(LocKey("挂机时间"), 34)
        .BestFit(18, 34)
        .NoRaycast()
        .TextColor(Palette::kMuted);
  });
  card.Child("txtTime", [&](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -180)
        .Size(700, 80)
        .Text("00:00:00", 56)
        .BestFit(24, 56)
        .Bold()
        .NoRaycast()
        .TextColor(kGrowingColor)
        .Bind(panel->txtTime);
  });
  // Offsets run down from the card's top: a row 100 high at -290 ends at -390, which leaves 15
  // before the next at -405.
  ValueRow(card, "Coin", -290, "金币", panel->txtCoinSpeed, panel->txtCoin);
  ValueRow(card, "Diamond", -405, "钻石", panel->txtDiamondSpeed, panel->txtDiamond);
  card.Child("Content", [&](UINode& row) {
    row.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 210)
        .Size(720, UIRewardItem::kSize + 20)
        .HLayout(40, engine::ui::TextAnchor::MiddleCenter)
        .KeepChildSizes();
    for (std::size_t i = 0; i < panel->RewardItems.size(); ++i) {
      engine::GameObject* cell = UIRewardItem::BuildTemplate(row.go());
      panel->RewardItems[i] = cell->GetComponent<UIRewardItem>();
      // Cells start hidden; Refresh shows one once its reward is above zero.
      cell->SetActive(false);
    }
  });
  card.Child("btnClaim", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(320, 120).Button("Bt_goty_yellow4").Bind(panel->btnClaim);
    ButtonCaption(b, LocKey("领取"), 44, Palette::kInk);
    b.Child("RedPoint", [&](UINode& dot) {
      dot.Anchor(1, 1).At(-8, -8).Size(36, 36).Image().Color(kRedPoint).NoRaycast().Bind(panel->RedPoint);
      dot.Add<UIRedPoint>();
    });
  });
  return root.go();
}

void UIIdleReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  DataManager* dm = GameEntry::Data();
  LevelManager* levels = GameEntry::Level();
  // Cleared first, so a missing manager or row leaves the default rates and not those of an
  // earlier opening.
  _data = {};
  if (IdleIncomeData* row = dm ? dm->GetIdleIncomeData(levels ? levels->PassedLevel() : 0) : nullptr) _data = *row;
  // The two lists are cleared and filled together, so index i means the same reward in both. A
  // reward without a data row is left out of both.
  Rewards.clear();
  rewardIds_.clear();
  for (RewardID id : kRewardOrder) {
    if (auto row = dm ? dm->GetRewardData(id) : nullptr) {
      Rewards.push_back(*row);
      // The entry is a copy, so the amounts written later leave the data row alone. Its own amount
      // is dropped because the idle time decides it.
      Rewards.back().Reward = 0;
      rewardIds_.push_back(id);
    }
  }
  // A first opening starts the clock, and so does a clock set back.
  if (IdleSeconds() <= 0) RestartClock();
}

void UIIdleReward::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  // The entrance is cached under Mask, the key that OnClose clears.
  TweenCacheHelper::AsObjectCache(PopupFrame::PopIn(this, Mask, Bg), Mask);
  if (txtCoinSpeed)
    txtCoinSpeed->set_text(std::to_string(_data.Coin) + "/" + UtilExtension::AsLocalization(LocKey("分钟")));
  if (txtDiamondSpeed)
    txtDiamondSpeed->set_text(std::to_string(_data.Diamond) + "/" + UtilExtension::AsLocalization(LocKey("小时")));
  if (btnClose && !closeListener_)
    closeListener_ = btnClose->onClick().AddListener([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  // The stored handle keeps a repeated OnOpen from adding a second listener, which would run the
  // claim twice on one tap.
  if (btnClaim && !claimListener_) claimListener_ = btnClaim->onClick().AddListener([this] { OnClaimClick(); });
  Refresh();
  // A second loop beside a running one would only double the redraws.
  if (!loop_.IsRunning()) loop_ = engine::StartRoutine(this, RefreshRewards());
}

engine::Routine UIIdleReward::RefreshRewards() {
  // The wait comes first because OnOpen has just drawn. The loop ends by itself once the panel is
  // hidden.
  while (gameObject() && gameObject()->activeInHierarchy()) {
    co_await engine::WaitSeconds(1);
    Refresh();
  }
}

void UIIdleReward::FillAmounts(int s) {
  // 64-bit products: a long cap at a late chapter's rate must not wrap.
  const auto scaled = [s](int rate, int per) { return static_cast<int>(static_cast<long long>(s) * rate / per); };
  // Coins are a rate per minute, diamonds per hour, as the labels say. Multiplying before dividing
  // keeps part units: 90 seconds at 5 a minute give 450 / 60 = 7, where dividing first would give
  // 5.
  SetReward(RewardID::金币, scaled(_data.Coin, 60));
  SetReward(RewardID::钻石, scaled(_data.Diamond, 3600));
  // These three come at fixed intervals whatever the level, and division drops the unfinished one:
  // 3599 seconds give 1, 3 and 0.
  SetReward(RewardID::宠物蛋, s / 3000);
  SetReward(RewardID::装备强化石, s / 900);
  SetReward(RewardID::装备图纸, s / 3600);
}

void UIIdleReward::Refresh() {
  // Read once, so the time shown and the amounts below belong to the same second.
  const int seconds = IdleSeconds();
  const bool full = IsFull();
  if (RedPoint) RedPoint->SetActive(full);
  if (txtTime) {
    txtTime->set_color(full ? kFullColor : kGrowingColor);
    std::string text = UtilFormat::Second2HMS(seconds);
    if (full) text += "(" + UtilExtension::AsLocalization(LocKey("最大")) + ")";
    txtTime->set_text(text);
  }
  // Has to come before the reads below, which take their amounts from Rewards.
  FillAmounts(seconds);
  const RewardData* coin = GetReward(RewardID::金币);
  const RewardData* diamond = GetReward(RewardID::钻石);
  if (txtCoin) txtCoin->set_text(UtilExtension::int2String(coin ? coin->Reward : 0));
  if (txtDiamond) txtDiamond->set_text(UtilExtension::int2String(diamond ? diamond->Reward : 0));
  for (std::size_t i = 0; i < RewardItems.size(); ++i) {
    UIRewardItem* cell = RewardItems[i];
    // The cell index picks the reward, so RewardItems must not be longer than kCellRewards.
    const RewardData* reward = GetReward(kCellRewards[i]);
    if (!cell) continue;
    const bool shown = reward && reward->Reward > 0;
    cell->gameObject()->SetActive(shown);
    // Only a shown cell is filled, so Init never gets a missing or zero reward.
    if (shown) cell->Init(*reward, 1);
  }
}

void UIIdleReward::OnClaimClick() {
  // The amounts of the moment of the tap, not of the last redraw.
  FillAmounts(IdleSeconds());
  // Comes after FillAmounts, which would otherwise count from the new start and find nothing. A
  // second tap straight after measures only the time since this one.
  RestartClock();
  std::vector<RewardData> paid;
  DataManager* dm = GameEntry::Data();
  for (RewardData& reward : Rewards) {
    if (reward.Reward <= 0) continue;
    if (dm) dm->AddReward(reward);
    // A copy goes to the pop-up, because the amounts in Rewards are set back to zero below.
    paid.push_back(reward);
  }
  if (!paid.empty()) UIReward::ToShow(std::move(paid));
  for (RewardData& reward : Rewards) reward.Reward = 0;
  Refresh();
  // Sent last, so whoever rechecks the red points on it finds the clock already restarted.
  EventManager::Send(EventID::CheckRedPoint);
}

void UIIdleReward::SetReward(RewardID id, int count) {
  // A reward that OnInit left out is skipped silently.
  if (RewardData* reward = GetReward(id)) reward->Reward = count;
}

// The pointer leads into Rewards and holds only until that list is refilled, so it should not be
// kept across an OnInit. An unknown id gives null.
RewardData* UIIdleReward::GetReward(RewardID id) {
  for (std::size_t i = 0; i < rewardIds_.size() && i < Rewards.size(); ++i)
    if (rewardIds_[i] == id) return &Rewards[i];
  return nullptr;
}

void UIIdleReward::OnClose() {
  // Stopped first, so no redraw comes during the teardown.
  loop_.Stop();
  TweenCacheHelper::ClearObjectCache(Mask);
  if (Mask) engine::DOKill(Mask);
  if (btnClose && closeListener_) btnClose->onClick().RemoveListener(closeListener_);
  if (btnClaim && claimListener_) btnClaim->onClick().RemoveListener(claimListener_);
  // Zero marks the listeners as absent, which lets the next OnOpen add them again.
  closeListener_ = claimListener_ = 0;
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
