/*
 * Shows how a run or travel ended, lets the player collect the rewards and leads back out. OnInit
 * connects the buttons and starts one long animation: info panel, reward strip, buttons, then the
 * learned-skills button. The claim and home handlers share leaving_, so only one way out is taken,
 * and they end in DoClickEvent. That closes a travel result directly; after a run it grants
 * unlocks and closes both screens behind the splash. OnClose undoes listeners, tweens and pooled
 * cells before it tells the opener.
 */
#include "run/settlement/ui_settlement.h"

#include <cmath>
#include <string>
#include <utility>

#include "battle/sim/player_in_battle.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "core/ui/palette.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "engine/app/app.h"
#include "engine/ui/mask.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "run/screen/ui_battle_scene.h"
#include "core/ui/ui_splash.h"
#include "run/menu/ui_skills_learned.h"
#include "run/run_ui_helpers.h"

namespace Ostrel {

namespace {

constexpr std::string_view kFirstCloseKey = "UISettlementFirstClose";
constexpr float kCellScale = 1.0f;
constexpr engine::Color kWinStrip{0.2f, 0.35f, 0.55f, 0.95f};
constexpr engine::Color kLoseStrip{0.3f, 0.3f, 0.34f, 0.95f};


using run_ui::Localized;

// Runs the tween on unscaled time, so that a changed game speed neither stretches nor stops the
// panel's animation.
engine::Tween Unscaled(engine::Tween t) { return t.SetUpdate(true); }

// Shown and shrunk from 1.5 to its size in 0.2 s.
engine::Tween Pop(engine::RectTransform* t) {
  auto seq = engine::Tweens::Sequence();
  // An absent part gives an empty sequence, so callers can append the result without a check.
  if (!t) return seq;
  engine::Weak<engine::RectTransform> weak(t);
  // The start state is set by a callback when the sequence gets here, not when it is built. The
  // part therefore stays hidden until its turn.
  seq.AppendCallback([weak] {
    if (engine::RectTransform* r = weak.Get()) {
      r->gameObject()->SetActive(true);
      r->set_localScale(engine::Vec3(1.5f, 1.5f, 1));
    }
  });
  seq.Append(engine::DOScale(t, 1.0f, 0.2f));
  return seq;
}

// Shown and grown from 0 (or only vertically) in 0.2 s, out-back.
engine::Tween Grow(engine::RectTransform* t, bool verticalOnly) {
  auto seq = engine::Tweens::Sequence();
  if (!t) return seq;
  engine::Weak<engine::RectTransform> weak(t);
  seq.AppendCallback([weak, verticalOnly] {
    if (engine::RectTransform* r = weak.Get()) {
      r->gameObject()->SetActive(true);
      // A vertical start keeps the full width and a height of 0, so the part unfolds like a blind.
      r->set_localScale(verticalOnly ? engine::Vec3(1, 0, 1) : engine::Vec3(0, 0, 1));
    }
  });
  seq.Append(
      (verticalOnly ? engine::DOScaleY(t, 1.0f, 0.2f) : engine::DOScale(t, 1.0f, 0.2f)).SetEase(engine::Ease::OutBack));
  return seq;
}

void Hide(engine::RectTransform* t) {
  if (t) t->gameObject()->SetActive(false);
}

}  // namespace

// ------------------------------------------------------------------ data

UISettlementData::UISettlementData() {
  // Takes the hero from the open run screen as a default. An opener without that screen, or with
  // another hero, sets the field itself.
  UIManager* ui = GameEntry::UI();
  if (UIBattleScene* run = ui ? ui->GetUI<UIBattleScene>() : nullptr) CharacterBase = run->Player;
}

// ------------------------------------------------------------------ info panel

void SettlementInfoPanel::SetData(int level, int dayCount, int maxDayCount) {
  if (LevelText) LevelText->set_text(Localized("关卡") + " " + std::to_string(level));
  if (DayCount) DayCount->set_text(std::to_string(dayCount));
  if (MaxDaysCount)
    MaxDaysCount->set_text(Localized("最高旅途") + ": " + std::to_string(maxDayCount) + Localized("天"));
}

// Hides the parts so that DoAnimation can reveal them one at a time. It has to run before the
// panel is activated, or the finished layout would flash up first.
void SettlementInfoPanel::InitAnimation() {
  Hide(InfoPanel);
  Hide(Icon);
  Hide(Cobwebs);
  if (LevelText) LevelText->gameObject()->SetActive(false);
  Hide(TopBar);
  Hide(ArtText);
  Hide(AdventureDays);
  Hide(DaysCountBar);
  // Parked far to the left, where the slide in DoAnimation begins.
  if (TopBar) TopBar->set_anchoredPosition({-1080, 200});
}

engine::Tween SettlementInfoPanel::DoAnimation() {
  auto seq = engine::Tweens::Sequence();
  engine::Weak<SettlementInfoPanel> self(this);
  // The slide is a sequence of its own, started from a callback, so that it runs beside the scale
  // tweens below instead of before them. Both take 0.1 + 0.2 = 0.3 s. The bar overshoots to 100,
  // 430 and settles at 0, 417, its place in the template.
  seq.AppendCallback([self] {
    SettlementInfoPanel* p = self.Get();
    if (!p || !p->TopBar) return;
    p->TopBar->gameObject()->SetActive(true);
    auto slide = engine::Tweens::Sequence();
    slide.Append(engine::DOAnchorPos(p->TopBar, {100, 430}, 0.1f).SetEase(engine::Ease::OutQuad));
    slide.Append(engine::DOAnchorPos(p->TopBar, {0, 417}, 0.2f).SetEase(engine::Ease::InBack));
    TweenCacheHelper::AsObjectCache(Unscaled(slide), p);
  });
  if (TopBar) {
    seq.Append(engine::DOScale(TopBar, 1.2f, 0.1f).SetEase(engine::Ease::OutQuad));
    seq.Append(engine::DOScale(TopBar, 1.0f, 0.2f).SetEase(engine::Ease::InBack));
  }
  seq.Append(Grow(InfoPanel, true));
  seq.Append(Grow(Icon, false));
  // Only the defeat panel has cobwebs.
  if (Cobwebs) seq.Append(Grow(Cobwebs, false));
  seq.Append(Pop(ArtText));
  seq.Append(Pop(LevelText ? LevelText->transform() : nullptr));
  seq.Append(Pop(AdventureDays));
  seq.Append(Pop(DaysCountBar));
  // Cached under this object, so that OnDestroyed can stop the tweens before they touch a
  // destroyed panel.
  return TweenCacheHelper::AsObjectCache(Unscaled(seq), this);
}

void SettlementInfoPanel::OnDestroyed() { TweenCacheHelper::ClearObjectCache(this); }

// ------------------------------------------------------------------ unlocks

std::vector<GameSystemID> UISettlement::UnlocksFor(int level, int historyMaxAdventure, bool isWin, bool* review) {
  using G = GameSystemID;
  std::vector<G> out;
  // Measured on the best day reached in this level, not on this run alone. A lost level 1 with a
  // best day of 30 gives 新手礼包, 天赋 and 商店; with a best day of 10 it gives just 天赋.
  const bool far = historyMaxAdventure >= 25;
  // The review prompt depends on the level only, so a lost level 5 asks for it too. Callers that
  // don't need the answer may pass null.
  if (review) *review = level == 5;
  // The level counts from 1. Some systems come with finishing the level either way, others need a
  // win: a lost level 2 still gives 活动 and 挑战之塔. Levels not listed unlock nothing.
  switch (level) {
    case 1:
      if (far) out.push_back(G::新手礼包);
      out.push_back(G::天赋);
      if (far) out.push_back(G::商店);
      if (isWin) out.insert(out.end(), {G::背包, G::特权卡, G::星级挑战, G::倍速战斗});
      break;
    case 2:
      out.insert(out.end(), {G::活动, G::挑战之塔});
      if (isWin) out.insert(out.end(), {G::嘉年华, G::宠物, G::任务, G::黑市, G::签到});
      break;
    case 3:
      if (isWin) out.insert(out.end(), {G::游历, G::藏品, G::藏品宝箱});
      break;
    case 4:
      if (isWin) out.insert(out.end(), {G::硬币抽奖, G::神器});
      break;
    case 10:
      if (isWin) out.push_back(G::哥布林矿工);
      break;
    default: break;
  }
  return out;
}

// ------------------------------------------------------------------ template

namespace {

// Builds the win or the defeat version of the same layout. It starts inactive, because both
// versions exist in the template and DoAnimation shows the one that fits the result.
SettlementInfoPanel* BuildInfoPanel(UINode& parent, const char* name, bool won) {
  using namespace Palette;
  SettlementInfoPanel* info = nullptr;
  parent.Child(name, [&](UINode& n) {
    n.Anchor(0.5f, 0.5f).At(0, 330).Size(900, 720).Active(false);
    info = n.Add<SettlementInfoPanel>();
    n.Child("InfoPanel", [&](UINode& p) {
      p.At(0, -20)
          .Size(860, 560)
          .Image()
          .Color(won ? kCard : engine::Color{0.62f, 0.6f, 0.6f, 1})
          .NoRaycast()
          .Bind(info->InfoPanel);
      p.Child("Inner", [](UINode& f) { f.Stretch(10, 10, 10, 10).Image().Color(kCardInner).NoRaycast(); });
    });
    n.Child("Icon", [&](UINode& i) {
      i.At(0, 150)
          .Size(220, 220)
          .Image(won ? "Img_gobattle_boss" : "Img_gobattle_zhandou")
          .NoRaycast()
          .Bind(info->Icon);
    });
    if (!won)
      n.Child("Cobwebs", [&](UINode& c) {
        c.Anchor(0, 1)
            .Pivot(0, 1)
            .At(30, -40)
            .Size(120, 120)
            .Image()
            .Color({0.85f, 0.85f, 0.9f, 0.18f})
            .NoRaycast()
            .Bind(info->Cobwebs);
      });
    n.Child("TopBar", [&](UINode& t) {
      // The slide in SettlementInfoPanel::DoAnimation ends at this position, so a change here has
      // to be made there as well.
      t.At(0, 417)
          .Size(640, 130)
          .Image()
          .Color(won ? kGold : engine::Color{0.45f, 0.45f, 0.5f, 1})
          .NoRaycast()
          .Bind(info->TopBar);
      t.Child("Title", [&](UINode& l) {
        l.Stretch(20, 10, 20, 10)
            .LocText(won ? "胜利" : "失败", 72)
            .BestFit(36, 72)
            .Bold()
            // A dark ink on the gold bar of a win.
            .TextColor(won ? engine::Color{0.2f, 0.13f, 0.08f, 1} : kText)
            .NoRaycast();
      });
    });
    n.Child("ArtText", [&](UINode& a) {
      a.At(0, 10).Size(700, 70).NoRaycast().Bind(info->ArtText);
      a.Child("Text", [&](UINode& l) {
        l.Stretch().LocText(won ? "战斗胜利" : "战斗失败", 48).BestFit(24, 48).Bold().TextColor(kText).NoRaycast();
      });
    });
    n.Child("LevelText", [&](UINode& l) {
      l.At(0, -70).Size(700, 60).Text("", 44).BestFit(22, 44).TextColor(kText).NoRaycast().Bind(info->LevelText);
    });
    n.Child("AdventureDays", [&](UINode& a) {
      a.At(0, -140).Size(700, 50).NoRaycast().Bind(info->AdventureDays);
      a.Child("Text",
              [&](UINode& l) { l.Stretch().LocText("旅途天数", 36).BestFit(18, 36).TextColor(kText).NoRaycast(); });
    });
    n.Child("DaysCountBar", [&](UINode& d) {
      d.At(0, -230).Size(700, 120).NoRaycast().Bind(info->DaysCountBar);
      d.Child("DayCount", [&](UINode& l) {
        l.Anchor(0.5f, 1)
            .Pivot(0.5f, 1)
            .Size(300, 80)
            .Text("", 64)
            .BestFit(32, 64)
            .Bold()
            .TextColor(kGold)
            .NoRaycast()
            .Bind(info->DayCount);
      });
      d.Child("MaxDaysCount", [&](UINode& l) {
        l.Anchor(0.5f, 0).Pivot(0.5f, 0).Size(700, 46).Text("", 32).BestFit(16, 32).TextColor(kText).NoRaycast().Bind(
            info->MaxDaysCount);
      });
    });
  });
  return info;
}

MyButton* BuildButton(UINode& parent, const char* name, const char* label, engine::Color color, float x, float y,
                      float w) {
  // Filled by Bind inside the callback, which Child has to run before it returns.
  MyButton* button = nullptr;
  parent.Child(name, [&](UINode& b) {
    b.At(x, y).Size(w, 140).Button().Color(color).Bind(button);
    b.Child("Label", [&](UINode& l) {
      l.Stretch(12, 8, 12, 8).LocText(label, 48).BestFit(24, 48).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
  });
  return button;
}

}  // namespace

engine::GameObject* UISettlement::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UISettlement>();
  root.Child("Mask", [](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0.85f}); });
  panel->WinInfoPanel = BuildInfoPanel(root, "WinInfoPanel", true);
  panel->LoseInfoPanel = BuildInfoPanel(root, "LoseInfoPanel", false);
  root.Child("RewardBar", [&](UINode& r) {
    r.At(0, -330).Size(1000, 420).Image().Color(kWinStrip).NoRaycast().Bind(panel->RewardBar);
    // Two rows of five cells show; a longer list is clipped at the strip.
    r.Add<engine::ui::RectMask2D>();
    r.Child("Rewards", [&](UINode& c) {
      c.Stretch(20, 20, 20, 20).Grid({UIRewardItem::kSize, UIRewardItem::kSize}, {12, 12}).Bind(panel->Rewards);
    });
  });
  root.Child("Win", [&](UINode& w) {
    // Shares its place with HomeButton below, since DoAnimation shows one of the two: this pair
    // after a run, the home button after travel. The 400 wide buttons at -220 and 220 leave a gap
    // of 40.
    w.At(0, -660).Size(900, 160).Scale(0).Active(false).Bind(panel->Win);
    panel->btnClaim = BuildButton(w, "btnClaim", "领取", {0.25f, 0.6f, 0.3f, 1}, -220, 0, 400);
    panel->btnClaimByAds = BuildButton(w, "btnClaimByAds", "双倍领取", {0.78f, 0.46f, 0.08f, 1}, 220, 0, 400);
  });
  root.Child("HomeButton", [&](UINode& h) {
    h.At(0, -660).Size(420, 150).Scale(0).Active(false).Bind(panel->HomeButton);
    h.Child("ButtonBody", [&](UINode& b) {
      b.At(0, -5).Size(420, 140).Button().Color({0.2f, 0.55f, 0.9f, 1}).Bind(panel->ButtonBody);
      b.Child("HomeText", [&](UINode& l) {
        l.Stretch(12, 8, 12, 8)
            .Text("", 48)
            .BestFit(24, 48)
            .Bold()
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(panel->HomeText);
      });
    });
  });
  root.Child("SkillButton", [&](UINode& s) {
    s.Anchor(0, 0).Pivot(0, 0).At(40, 40).Size(220, 110).Scale(0).Active(false).Button().Color(kClose).Bind(
        panel->SkillButton);
    s.Child("Label", [](UINode& l) {
      l.Stretch(8, 6, 8, 6).LocText("已学技能", 36).BestFit(18, 36).TextColor(engine::Color::White()).NoRaycast();
    });
  });
  root.Child("BlackMask", [&](UINode& n) {
    n.Stretch().Image().Color({0, 0, 0, 0}).Active(false).Bind(panel->BlackMask);
  });
  return root.go();
}

// ------------------------------------------------------------------ panel

void UISettlement::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Cleared on opening, so that a reused panel can be claimed and left again.
  claimedByAds_ = false;
  leaving_ = false;
  if (btnClaim) claimListener_ = btnClaim->onClick().AddListener([this] { OnClaimClick(); });
  if (btnClaimByAds) adsListener_ = btnClaimByAds->onClick().AddListener([this] { OnClaimByAdsClick(); });
  // The strip has to be folded and hidden before the animation starts, because the animation only
  // unfolds it.
  SetAnimationOfStart();
  PlayAnimationOfStart();
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(Data()->IsWin ? "YX_WIN" : "YX_Lose");
}

void UISettlement::SetAnimationOfStart() {
  if (!RewardBar) return;
  auto* strip = RewardBar->gameObject()->GetComponent<engine::ui::Image>();
  if (strip) strip->set_color(Data()->IsWin ? kWinStrip : kLoseStrip);
  // The template's defeat strip, where it has one; a dimmer colour otherwise.
  if (strip && !Data()->IsWin && failSprite) strip->set_sprite(failSprite);
  // Height 0 is the start of the unfolding in DoAnimation.
  RewardBar->set_localScale(engine::Vec3(1, 0, 1));
  RewardBar->gameObject()->SetActive(false);
}

void UISettlement::PlayAnimationOfStart() {
  if (SkillButton)
    skillListener_ = SkillButton->onClick().AddListener([this] { UISkillsLearned::Show(Data()->CharacterBase); });
  // Travel goes back to where it was opened from, while a run ends at the home screen, so the same
  // button carries two labels.
  if (HomeText) HomeText->set_text(Localized(Data()->IsTravel ? "返回" : "主页"));
  if (ButtonBody) homeListener_ = ButtonBody->onClick().AddListener([this] { OnHomeClick(); });
  DoAnimation();
}

void UISettlement::DoAnimation() {
  const UISettlementData& data = *Data();
  SettlementInfoPanel* info = data.IsWin ? WinInfoPanel : LoseInfoPanel;
  // Both panels are hidden first, so that a result left from an earlier opening does not stay
  // visible.
  if (WinInfoPanel) WinInfoPanel->gameObject()->SetActive(false);
  if (LoseInfoPanel) LoseInfoPanel->gameObject()->SetActive(false);
  auto seq = engine::Tweens::Sequence();
  if (info) {
    info->SetData(data.Level, data.AdventureDay, data.HistoryMaxAdventure);
    info->InitAnimation();
    info->gameObject()->SetActive(true);
    seq.Append(info->DoAnimation());
  }
  // The callbacks below can run after the panel has closed, so they reach it through this weak
  // pointer.
  engine::Weak<UISettlement> self(this);
  if (RewardBar) {
    seq.AppendCallback([self] {
      if (UISettlement* s = self.Get(); s && s->RewardBar) s->RewardBar->gameObject()->SetActive(true);
    });
    seq.Append(engine::DOScaleY(RewardBar, 1.0f, 0.6f));
  }
  engine::RectTransform* buttons = data.IsTravel ? HomeButton : Win;
  // Runs once the strip is open. It reads the rewards at that moment and starts the cells as a
  // separate sequence, so the buttons grow in while the cells are still appearing.
  seq.AppendCallback([self, buttons] {
    UISettlement* s = self.Get();
    if (!s) return;
    std::vector<RewardData> list;
    for (const auto& reward : s->Data()->Rewards)
      if (reward) list.push_back(*reward);
    // Gold is shown as one more cell, with the fraction cut off: 12.9 becomes 12.
    if (s->Data()->Gold != 0) list.emplace_back(RewardID::金币, static_cast<int>(std::trunc(s->Data()->Gold)));
    if (buttons) {
      // Shrunk before it is activated, so the buttons do not appear at full size for a frame.
      buttons->set_localScale(engine::Vec3(0, 0, 1));
      buttons->gameObject()->SetActive(true);
    }
    auto cells = engine::Tweens::Sequence();
    for (RewardData& reward : list) {
      // Cells follow each other at 0.07 s, so ten of them take about 0.7 s to start.
      cells.AppendInterval(0.07f);
      // The reward is captured by value, because the list is gone by the time the callback runs.
      cells.AppendCallback([self, reward] {
        UISettlement* p = self.Get();
        PoolManager* pool = GameEntry::Pool();
        if (!p || !pool || !p->Rewards) return;
        auto* cell = pool->CreateObj<UIRewardItem>(p->Rewards);
        if (!cell) return;
        cell->Init(reward, kCellScale);
        cell->transform()->set_localScale(engine::Vec3(0, 0, 1));
        engine::DOScale(cell->transform(), kCellScale, 0.2f).SetUpdate(true);
        // Remembered so that the advert bonus can update the cell and OnClose can return it to the
        // pool.
        p->cells_.push_back(cell);
      });
    }
    TweenCacheHelper::AsTypeCache<UISettlement>(Unscaled(cells));
  });
  if (buttons) seq.Append(engine::DOScale(buttons, 1.0f, 0.3f));
  if (SkillButton) {
    seq.AppendCallback([self] {
      if (UISettlement* s = self.Get(); s && s->SkillButton) {
        s->SkillButton->gameObject()->SetActive(true);
        s->SkillButton->transform()->set_localScale(engine::Vec3(0, 0, 1));
      }
    });
    seq.Append(engine::DOScale(SkillButton->transform(), 1.0f, 0.3f));
  }
  // Cached under the panel's type; OnClose clears that cache and so stops the whole animation.
  TweenCacheHelper::AsTypeCache<UISettlement>(Unscaled(seq));
}

// Shows the rewards and leaves when that display is done. Nothing is added to the player's data
// here, so the display can be skipped when the list is empty.
void UISettlement::OnClaimClick() {
  if (leaving_) return;
  leaving_ = true;
  std::vector<RewardData> list;
  for (const auto& reward : Data()->Rewards)
    if (reward) list.push_back(*reward);
  // Nothing won: nothing to show.
  if (list.empty()) {
    DoClickEvent();
    return;
  }
  engine::Weak<UISettlement> self(this);
  UIReward::ToShow(std::move(list), {}, [self] {
    if (UISettlement* s = self.Get()) s->DoClickEvent();
  });
}

void UISettlement::OnClaimByAdsClick() {
  if (leaving_ || claimedByAds_) return;
  AdsManager* ads = GameEntry::Ads();
  if (!ads) return;
  engine::Weak<UISettlement> self(this);
  ads->ShowAds(AdsID::战斗结束双倍奖励, [self](bool success) {
    UISettlement* s = self.Get();
    // The advert takes time, and the player may have used the plain claim or the panel may have
    // closed meanwhile. The checks are therefore repeated before anything is granted.
    if (!success || !s || s->claimedByAds_ || s->leaving_) return;
    s->claimedByAds_ = true;
    DataManager* tables = GameEntry::Data();
    for (const auto& reward : s->Data()->Rewards) {
      if (!reward) continue;
      // The grant comes before the doubling, so it adds one extra share. For a reward of 50,
      // another 50 is added, and the amount then becomes 100 for display.
      if (tables) tables->AddReward(*reward);
      reward->Reward *= 2;
    }
    // Cells already on the strip are matched to their rewards by ID and drawn again with the
    // doubled amount.
    for (UIRewardItem* cell : s->cells_)
      for (const auto& reward : s->Data()->Rewards)
        if (cell && reward && cell->rewardData.ID == reward->ID) cell->Init(*reward, kCellScale);
    s->leaving_ = false;
    // Continues as a plain claim, which now lists the doubled amounts and sets leaving_.
    s->OnClaimClick();
  });
}

void UISettlement::OnHomeClick() {
  if (leaving_) return;
  leaving_ = true;
  // Puts the game speed back to normal before the player leaves the result.
  engine::Time::set_timeScale(1);
  auto seq = engine::Tweens::Sequence();
  if (HomeButton) {
    seq.Append(engine::DOAnchorPosY(HomeButton, -10, 0.2f));
    seq.Append(engine::DOAnchorPosY(HomeButton, -5, 0.2f));
  }
  if (BlackMask) {
    BlackMask->gameObject()->SetActive(true);
    seq.Join(engine::DOFade(BlackMask, 0.5f, 0.4f));
  }
  engine::Weak<UISettlement> self(this);
  // The panel leaves only after the button and fade animation has finished.
  seq.OnComplete([self] {
    if (UISettlement* s = self.Get()) s->DoClickEvent();
  });
  TweenCacheHelper::AsTypeCache<UISettlement>(Unscaled(seq));
}

// Passes this result's unlocks to the game manager, and then the review prompt if the level calls
// for one.
void UISettlement::Unlock() {
  const UISettlementData& data = *Data();
  bool review = false;
  const std::vector<GameSystemID> systems = UnlocksFor(data.Level, data.HistoryMaxAdventure, data.IsWin, &review);
  GameManager* gm = GameEntry::GM();
  if (!gm) return;
  for (GameSystemID id : systems) gm->UnlockSystem(id);
  if (review) gm->ShowReview(2);
}

void UISettlement::DoClickEvent() {
  if (Data()->IsTravel) {
    GameEntry::UI()->CloseUI(this);
    return;
  }
  engine::Weak<UISettlement> self(this);
  // The rest waits until the splash covers the screen, so the player does not see the screens
  // close.
  ShowSplash([self] {
    UISettlement* s = self.Get();
    if (!s) return;
    // Unlock reads the panel's data, so it has to run before CloseUI.
    s->Unlock();
    UIManager* ui = GameEntry::UI();
    ui->CloseUI(s);
    // The run screen is closed after the settlement that lies over it, and only if it is still
    // open.
    if (UIBattleScene* run = ui->GetUI<UIBattleScene>()) ui->CloseUI(run);
  });
}

void UISettlement::OnClose() {
  // Stopped first, so that no pending callback adds a cell while the panel is being taken down.
  TweenCacheHelper::ClearTypeCache<UISettlement>();
  if (SkillButton && skillListener_) SkillButton->onClick().RemoveListener(skillListener_);
  if (ButtonBody && homeListener_) ButtonBody->onClick().RemoveListener(homeListener_);
  if (btnClaim && claimListener_) btnClaim->onClick().RemoveListener(claimListener_);
  if (btnClaimByAds && adsListener_) btnClaimByAds->onClick().RemoveListener(adsListener_);
  skillListener_ = homeListener_ = claimListener_ = adsListener_ = 0;
  // These transforms are killed by target as well, which also covers tweens on them outside the
  // type cache.
  if (SkillButton) engine::Tweens::Kill(SkillButton->transform());
  if (HomeButton) engine::Tweens::Kill(HomeButton);
  for (UIRewardItem* cell : cells_)
    if (cell && cell->IsActive) cell->RecycleSelf();
  cells_.clear();
  // Copied out before the base class closes the panel, so the call below does not depend on the
  // data still being there. The opener is told only after the panel has closed.
  std::function<void()> onClose = Data()->OnClose;
  UIBaseOf::OnClose();
  if (onClose) onClose();
  if (GameDataManager* store = GameEntry::GameData()) store->SetBool(kFirstCloseKey, true);
  // Sent last, so that listeners checking their red points see the unlocks and the flag stored
  // above.
  EventManager::Send(EventID::CheckRedPoint);
}

}  // namespace Ostrel
