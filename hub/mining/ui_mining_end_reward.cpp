/*
 * Runs the popup that opens an end reward chest, where each tap makes one roll and fills one bar.
 * OnInit creates the rolls from the given stage and resets the bars; OnFigureClick then carries a
 * roll's result to the bar, the chest animation and the stage word. A bar passes its state on to
 * its items and toggle, which keep their own tweens and clear them when destroyed. The tap after
 * the last roll shows the collected rewards, and that popup's callback closes this one.
 */
#include "hub/mining/ui_mining_end_reward.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/mining_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/fx/particle_effect.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace UI::UIMiningEndReward {

namespace {

constexpr float kStep = 0.08f;
// Frames of an item: untried, lost, and the plate behind a revealed reward.
constexpr engine::Color kNoUsed{0.22f, 0.25f, 0.4f, 1};
constexpr engine::Color kNoSelect{0.12f, 0.12f, 0.16f, 1};
constexpr engine::Color kRevealed{0.3f, 0.26f, 0.16f, 1};
// Toggle marks: untried, lost, won.
constexpr engine::Color kToggleMarks[] = {{0.4f, 0.44f, 0.6f, 1}, {0.75f, 0.3f, 0.25f, 1}, {0.35f, 0.8f, 0.4f, 1}};
constexpr const char* kToggleTexts[] = {"?", "x", "✓"};

// The small bounce of an item or toggle taking its new state (real time).
engine::Tween Bounce(engine::Component* owner) {
  // Up to 1.1, down to 0.96 and back to 1 in 0.24 s, after a delay of 0.01. The last step has a
  // fixed target, so a bounce started from any size leaves the owner at 1. Caching it under the
  // owner lets OnDestroy clear it.
  engine::RectTransform* rt = owner->transform();
  engine::Sequence s = engine::Tweens::Sequence();
  s.Append(engine::DOScale(rt, 1.1f, 0.07f).SetEase(engine::Ease::OutQuad))
      .Append(engine::DOScale(rt, 0.96f, 0.1f).SetEase(engine::Ease::InOutQuad))
      .Append(engine::DOScale(rt, 1.0f, 0.07f).SetEase(engine::Ease::OutQuad))
      .SetDelay(0.01f)
      .SetUpdate(true);
  return TweenCacheHelper::AsObjectCache(s, owner);
}

}  // namespace

// Stores the reward but keeps it hidden behind the untried frame until ChangeState(2). A bar's
// items must therefore get their data before the bar goes to stage 2.
void EndRewardItem::SetData(const RewardData& reward) {
  rewardData = reward;
  ChangeState(0);
}

// States 0 and 1 hide the reward at once. Any other value reveals it: the background folds to zero
// width in 0.2 s, and at that moment the contents are swapped and the scale jumps back to full.
// The stage is set before the fold, so OnClick already answers while it runs.
void EndRewardItem::ChangeState(int s) {
  stage = s;
  if (s == 0 || s == 1) {
    if (RewardIcon) RewardIcon->gameObject()->SetActive(false);
    if (CountText) CountText->gameObject()->SetActive(false);
    if (NameText) NameText->gameObject()->SetActive(false);
    if (Bg) Bg->set_color(s == 0 ? kNoUsed : kNoSelect);
    if (s == 1) DoScale();
    return;
  }
  if (!Bg) return;
  engine::RectTransform* bg = Bg->transform();
  TweenCacheHelper::AsObjectCache(engine::DOScaleX(bg, 0, 0.2f).OnComplete([this, bg] {
    bg->set_localScale(engine::Vec3::One());
    if (Effect) {
      Effect->Stop(true, true);
      Effect->Play();
    }
    if (CountText) {
      CountText->set_text(fmt::format("x{}", UtilExtension::int2String(rewardData.Reward)));
      CountText->gameObject()->SetActive(true);
    }
    if (NameText && !rewardData.LocalizationKey.empty()) {
      NameText->set_text(UtilExtension::AsLocalization(rewardData.LocalizationKey));
      NameText->gameObject()->SetActive(true);
    }
    AtlasManager* atlas = GameEntry::Atlas();
    if (RewardIcon) {
      // A sprite that can't be loaded leaves the present one in place; the icon is shown either
      // way.
      if (const auto* icon = atlas ? atlas->LoadSprite(AtlasType::IconAtlas, rewardData.IconName) : nullptr)
        RewardIcon->set_sprite(icon);
      RewardIcon->gameObject()->SetActive(true);
    }
    Bg->set_color(kRevealed);
    if (const auto* frame = atlas && !rewardData.IconFrame.empty()
                                ? atlas->LoadSprite(AtlasType::IconAtlas, rewardData.IconFrame)
                                : nullptr)
      Bg->set_sprite(frame);
  }),
                                  this);
}

void EndRewardItem::DoScale() { Bounce(this); }

void EndRewardItem::OnClick() {
  if (stage != 2 || !Rt) return;
  // The bubble opens 0.4 of the height above the pivot, 64 units for an item 160 high, converted
  // to world space.
  const engine::Vec3 at = Rt->TransformPoint({0, 0.4f * Rt->rect().height, 0});
  UIOwnedTipBubble::ToShowByWorldPoint(at.x, at.y, rewardData, Rt);
}

void EndRewardItem::OnDestroy() { TweenCacheHelper::ClearObjectCache(this); }

void EndRewardToggle::ChangeStage(int s) {
  stage = s;
  // Clears a bounce still running before the new one starts; stage 0 starts none.
  if (s != 0) TweenCacheHelper::ClearObjectCache(this);
  if (Self) Self->set_color(s == 0 ? Palette::kToggleOff : Palette::kCellPlate);
  // A stage outside 0 to 2 falls back to the untried mark, so the tables aren't read past their
  // ends.
  if (SelectIcon) SelectIcon->set_color(kToggleMarks[s >= 0 && s <= 2 ? s : 0]);
  if (SelectText) SelectText->set_text(kToggleTexts[s >= 0 && s <= 2 ? s : 0]);
  if (s != 0) DoScale();
}

void EndRewardToggle::DoScale() { Bounce(this); }

void EndRewardToggle::OnDestroy() { TweenCacheHelper::ClearObjectCache(this); }

// Untried and lost apply to the whole bar at once. A win plays as a sequence: the first item flips
// after 0.08 s, the second after 0.16, and the toggle follows one step after the last item. A flip
// takes 0.2 s, so neighbouring items overlap.
void EndRewardBar::ChangeStage(int s) {
  stage = s;
  if (s == 0 || s == 1) {
    for (EndRewardItem* item : items)
      if (item) item->ChangeState(s);
    if (toggle) toggle->ChangeStage(s);
    return;
  }
  engine::Sequence seq = engine::Tweens::Sequence();
  for (EndRewardItem* item : items)
    seq.AppendInterval(kStep).AppendCallback([item] {
      if (item) item->ChangeState(2);
    });
  seq.AppendInterval(kStep).AppendCallback([this] {
    if (toggle) toggle->ChangeStage(2);
  });
  TweenCacheHelper::AsObjectCache(seq, this);
}

// Same rhythm as a win, but it just bounces the widgets and changes no state.
void EndRewardBar::DoStartAnimation() {
  engine::Sequence seq = engine::Tweens::Sequence();
  for (EndRewardItem* item : items)
    seq.AppendInterval(kStep).AppendCallback([item] {
      if (item) item->DoScale();
    });
  seq.AppendInterval(kStep).AppendCallback([this] {
    if (toggle) toggle->DoScale();
  });
  TweenCacheHelper::AsObjectCache(seq, this);
}

void EndRewardBar::OnDestroy() { TweenCacheHelper::ClearObjectCache(this); }

}  // namespace UI::UIMiningEndReward

namespace {

using UI::UIMiningEndReward::EndRewardBar;
using UI::UIMiningEndReward::EndRewardItem;
using UI::UIMiningEndReward::EndRewardToggle;

constexpr float kItem = 160;
// The stage's rarity word, as the end rewards' rows carry it.
constexpr std::string_view kRarityWords[] = {LocKey("普通"), LocKey("优秀"), LocKey("稀有"),
                                             LocKey("史诗"), LocKey("传说"), LocKey("神话")};

void BuildBar(UINode& parent, std::size_t index, EndRewardBar*& field) {
  parent.Child("EndRewardBar" + std::to_string(index + 1), [&](UINode& row) {
    row.Size(760, kItem).HLayout(30).KeepChildSizes();
    auto* bar = row.Add<EndRewardBar>();
    field = bar;
    row.Child("Toggle", [&](UINode& t) {
      t.Size(110, 110).Image().Color(Palette::kToggleOff);
      auto* toggle = t.Add<EndRewardToggle>();
      bar->toggle = toggle;
      toggle->Self = t.Get<engine::ui::Image>();
      t.Child("SelectIcon", [&](UINode& i) {
        i.Stretch(14, 14, 14, 14).Image().Color(Palette::kToggleOff).NoRaycast();
        toggle->SelectIcon = i.Get<engine::ui::Image>();
        i.Child("Mark", [&](UINode& m) {
          m.Stretch().Text("?", 48).Bold().TextColor(engine::Color::White()).NoRaycast();
          toggle->SelectText = m.Get<MyText>();
        });
      });
    });
    for (std::size_t i = 0; i < bar->items.size(); ++i)
      row.Child("EndRewardItem" + std::to_string(i + 1), [&](UINode& it) {
        // The transparent image gives the button its tap area. The parts drawn over it don't take
        // taps, so the whole square reacts as one.
        it.Size(kItem, kItem).Image().Color({0, 0, 0, 0}).Button();
        auto* item = it.Add<EndRewardItem>();
        bar->items[i] = item;
        item->Button = it.Get<MyButton>();
        item->Rt = it.rect();
        item->Button->onClick().AddListener([item] { item->OnClick(); });
        it.Child("Bg", [&](UINode& b) {
          b.Stretch().Image().NoRaycast();
          item->Bg = b.Get<engine::ui::Image>();
        });
        it.Child("RewardIcon", [&](UINode& i) {
          i.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -10).Size(100, 100).Image().NoRaycast();
          item->RewardIcon = i.Get<engine::ui::Image>();
        });
        it.Child("NameText", [&](UINode& t) {
          t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 4).Do([](UINode& n) { n.rect()->set_sizeDelta({-8, 38}); });
          t.Text("", 24).BestFit(12, 24).TextColor(Palette::kText).NoRaycast();
          item->NameText = t.Get<MyText>();
        });
        it.Child("CountText", [&](UINode& t) {
          t.Anchor(1, 1).Pivot(1, 1).At(-4, -4).Size(110, 40).Text("", 30, engine::ui::TextAnchor::UpperRight);
          t.BestFit(12, 30).Bold().TextColor(Palette::kGold).NoRaycast();
          item->CountText = t.Get<MyText>();
        });
        it.Child("Effect", [&](UINode& e) {
          e.Stretch();
          item->Effect = e.Add<engine::fx::ParticleEffect>();
          item->Effect->set_playOnAwake(false);
          item->Effect->set_loop(false);
          item->Effect->set_duration(0.3f);
          item->Effect->set_lifetime(0.5f);
          item->Effect->set_color(Palette::kGold);
        });
      });
  });
}

}  // namespace

engine::GameObject* UIMiningEndReward::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIMiningEndReward>();
  // NoClose leaves the frame without a close button, so the player gets out through the tap that
  // follows the last roll.
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(960, 1500).Card("Background").Title(LocKey("宝箱")).NoClose());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.card.Child("Chest", [&](UINode& c) {
    c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -170).Size(320, 310).Image().Color({0, 0, 0, 0}).Button();
    c.Bind(panel->FigureButton);
    c.Child("Figure", [&](UINode& f) {
      f.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 10).Size(260, 260);
      panel->Figure = BuildFigure(f, "UIMiningEndReward", FigureKind::Elite, "宝箱", false);
      f.Do([](UINode& n) {
        if (auto* g = n.Get<engine::ui::Graphic>()) g->set_raycastTarget(false);
      });
    });
    c.Child("FingerHint", [&](UINode& h) {
      h.Anchor(1, 0).Pivot(0.5f, 0.5f).At(-30, 60).Size(90, 90).Image().Color({1, 1, 1, 0.9f}).NoRaycast();
      h.Child("Label", [](UINode& l) {
        l.Stretch(4, 4, 4, 4).LocText("点击", 34).BestFit(14, 34).TextColor(Palette::kInk).NoRaycast();
      });
      h.Bind(panel->FingerHint).Active(false);
    });
  });
  frame.card.Child("StageText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -500).Size(760, 60).Text("", 40).BestFit(20, 40).Bold();
    t.TextColor(Palette::kGold).NoRaycast().Bind(panel->StageText);
  });
  frame.card.Child("Bars", [&](UINode& list) {
    // Room for four rows and the three gaps between them: 4 * 160 + 3 * 30 = 730.
    list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -580).Size(760, 4 * kItem + 3 * 30).VLayout(30).KeepChildSizes();
    for (std::size_t i = 0; i < panel->endRewardBars.size(); ++i) BuildBar(list, i, panel->endRewardBars[i]);
  });
  // Last child over the whole popup, so while active it keeps taps from the chest. PlayAnimation
  // shows it for the length of a transition.
  root.Child("NoClickPanel", [&](UINode& n) {
    n.Stretch().Image().Color({0, 0, 0, 0}).Bind(panel->NoClickPanel).Active(false);
  });
  return root.go();
}

void UIMiningEndReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  MiningManager* mine = GameEntry::Mining();
  rolls_ = std::make_unique<MiningChestRolls>(Data()->Stage);
  // The first chest ever opened shows the hint at once and clears the flag; later ones wait for
  // ShowFingerLater.
  if (mine && mine->IsFirstOpenEndReward()) {
    if (FingerHint) FingerHint->SetActive(true);
    mine->SetIsFirstOpenEndReward(false);
  }
  InitStage();
  InitRewardBars();
  InitToPlayStartAnimation();
  if (FigureButton) FigureButton->onClick().AddListener([this] { OnFigureClick(); });
  ShowFingerLater();
}

void UIMiningEndReward::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIMiningEndReward>();
  if (FigureButton) {
    FigureButton->onClick().RemoveAllListeners();
    engine::DOKill(FigureButton->transform());
  }
  UIBaseOf::OnClose();
}

// OnFigureClick stops the panel's routines before calling this again, so the wait for the hint
// starts over with each tap.
void UIMiningEndReward::ShowFingerLater() {
  BehaviourExtend::WaitToPlayByRoutine(
      this,
      [this] {
        if (FingerHint) FingerHint->SetActive(true);
      },
      kFingerDelay);
}

// The stage is used as the index, so it has to stay within the six words, 0 to 5.
void UIMiningEndReward::ShowStage() {
  if (StageText)
    StageText->set_text(UtilExtension::AsLocalization(kRarityWords[static_cast<std::size_t>(rolls_->stage)]));
}

void UIMiningEndReward::InitStage() {
  PlayAnimation(0, rolls_->stage);
  ShowStage();
}

void UIMiningEndReward::InitRewardBars() {
  for (EndRewardBar* bar : endRewardBars)
    if (bar) bar->ChangeStage(0);
}

// Starts the bars 0.2 s apart, the first at 0.2 and the second at 0.4. Each then runs its own
// sequence, so neighbouring rows can overlap.
void UIMiningEndReward::InitToPlayStartAnimation() {
  engine::Sequence seq = engine::Tweens::Sequence();
  for (EndRewardBar* bar : endRewardBars)
    seq.AppendInterval(0.2f).AppendCallback([bar] {
      if (bar) bar->DoStartAnimation();
    });
  TweenCacheHelper::AsTypeCache<UIMiningEndReward>(seq);
}

void UIMiningEndReward::OnFigureClick() {
  if (!rolls_) return;
  // Cancels the pending hint, but also any other routine on this panel, so work that must finish
  // can't run as one.
  engine::StopAllRoutines(this);
  if (FingerHint) FingerHint->SetActive(false);
  ShowFingerLater();
  if (rolls_->index >= MiningChestRolls::kRolls) {
    // The bars are used up. One more Roll is made before the list is read, and the callback closes
    // the popup by type, so it holds no pointer to this panel.
    rolls_->Roll();
    UIReward::ToShow(rolls_->rewardList, {}, [] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIMiningEndReward>();
    });
    return;
  }
  // The index and isFirst belong to the roll about to be made, so both are read before Roll can
  // change them.
  EndRewardBar* bar = endRewardBars[static_cast<std::size_t>(rolls_->index)];
  const bool first = rolls_->isFirst;
  const MiningChestRolls::Tap tap = rolls_->Roll();
  if (tap.outcome == MiningChestRolls::Outcome::Won) {
    // A win on the first roll keeps the chest at its stage, a later one moves it up by one. The
    // animation has to begin at the stage the roll was made at, which rolledAt keeps even if the
    // roll has raised rolls_->stage.
    PlayAnimation(first ? 1 : 2, tap.rolledAt);
    if (bar) {
      // Rewards are matched to items by position, so a won tap has to carry one for each item of
      // the bar.
      for (std::size_t i = 0; i < bar->items.size(); ++i)
        if (bar->items[i]) bar->items[i]->SetData(tap.rewards[i]);
      bar->ChangeStage(2);
    }
  } else {
    PlayAnimation(1, tap.rolledAt);
    if (bar) bar->ChangeStage(1);
  }
  // Called right after the roll, so the word changes without waiting for the animation.
  ShowStage();
}

// Type 0 loops a stage's idle animation, 1 plays a transition that stays on the stage, 2 one that
// climbs. The stage counts from 0 but the names from 1: type 2 with s = 1 plays the prefix with
// 2-3 and then idles on 3, type 1 plays 2-2 and idles on 2.
void UIMiningEndReward::PlayAnimation(int type, int s) {
  if (type < 0 || type > 2) throw std::out_of_range("UIMiningEndReward::PlayAnimation type");
  if (!Figure) return;
  const int n = s + 1;
  if (type == 0) {
    Figure->state().SetAnimation(0, fmt::format("{}{}", kPrefix, n), true);
    return;
  }
  const int next = type == 2 ? n + 1 : n;
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(type == 2 ? "YX_Miningwin" : "YX_Mininglose");
  engine::anim::TrackEntryPtr entry = Figure->state().SetAnimation(0, fmt::format("{}{}-{}", kPrefix, n, next), false);
  // With no track there is no completion to wait for, so the figure goes straight to the idle that
  // would have followed.
  if (!entry) {
    PlayAnimation(0, next - 1);
    return;
  }
  if (NoClickPanel) NoClickPanel->SetActive(true);
  engine::Weak<UIMiningEndReward> self(this);
  entry->Complete += [self, next](engine::anim::TrackEntry&) {
    UIMiningEndReward* panel = self.Get();
    if (!panel) return;
    if (panel->NoClickPanel) panel->NoClickPanel->SetActive(false);
    // Type 0 adds no completion handler, so the chain ends with this call.
    panel->PlayAnimation(0, next - 1);
  };
}

}  // namespace Ostrel
