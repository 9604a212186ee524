/*
 * Runs two pop-ups in a chain, with the data record as the link between them. The first waits for
 * the end of one hammer animation, closes itself, and then either runs the stored callback or
 * moves it, with the item and the description lines, into a new record for the second. The second
 * shrinks its parts to zero, runs the callback, and scales the parts in one after another. The
 * animation callbacks of both capture the panel, so both clear their animations in OnClose before
 * the base class closes.
 */
#include "screens/hero/forge/ui_equip_synthesis_popups.h"

#include <algorithm>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/tables/equipment_tables.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/hero/forge/ui_equip_synthesis_item.h"
#include "screens/hero/forge/ui_forge_widgets.h"

namespace Ostrel {

namespace {

using namespace Palette;

constexpr engine::Color kDimMask{0, 0, 0, 0.7f};

}  // namespace

// ---- The blacksmith

engine::GameObject* UIEquipSynthesisFarrier::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEquipSynthesisFarrier>();
  // Nothing below takes a tap while he works.
  root.Child("Mask", [&](UINode& m) { m.Stretch().Image().Color(kDimMask).Bind(panel->Mask); });
  root.Child("Background", [&](UINode& bg) {
    bg.Size(760, 760).Image().Color(kCard).NoRaycast().Bind(panel->Background);
    bg.Child("Figure", [&](UINode& f) {
      // The node has no size of its own: it marks the point the figure is placed at.
      f.At(0, -260).Size(0, 0);
      panel->Figure = BuildFigure(f, kSkeleton, FigureKind::Monster, LocKey("铁匠"), false);
      // On unscaled time the hammer also finishes while the time scale is 0. This matters because
      // the end of the animation is what closes the pop-up, and the back button does not.
      panel->Figure->set_unscaledTime(true);
      panel->Figure->SetStartingAnimation(std::string(kHammer), false);
    });
  });
  return root.go();
}

// A missing figure or track entry goes straight to OnComplete, so the combine still reaches its
// result when the animation cannot play.
void UIEquipSynthesisFarrier::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (!Figure) return OnComplete();
  entry_ = Figure->state().GetCurrent(0);
  // The figure starts hammering when shown; one that is not yet is started here.
  if (!entry_ || entry_->animationName() != kHammer) entry_ = Figure->state().SetAnimation(0, kHammer, false);
  if (!entry_) return OnComplete();
  // The returned id is kept so that the handler, which captures this, can be taken off the entry
  // again.
  handler_ = entry_->Complete += [this](engine::anim::TrackEntry&) { OnComplete(); };
}

void UIEquipSynthesisFarrier::OnComplete() {
  // Once: the record's callback may open pop-ups that outlive this one.
  std::function<void()> callback = Data()->Callback;
  // The record's contents are copied to locals before CloseUI, so that nothing below has to read
  // the panel or its record after the close.
  const bool quick = Data()->IsOpenForQuickCraft;
  auto item = Data()->EquipmentData;
  auto lines = Data()->DesList;
  // Unhooked before CloseUI: if that call leads to OnClose, it finds entry_ empty and does not
  // remove the handler a second time.
  if (entry_) {
    entry_->Complete -= handler_;
    entry_.reset();
  }
  UIManager* ui = GameEntry::UI();
  if (ui) ui->CloseUI(this);
  // A quick craft ends here: its callback takes over, and the item and the lines are not used.
  if (quick) {
    if (callback) callback();
    return;
  }
  auto record = std::make_shared<UIEquipSynthesisSuccessData>();
  // Handed on, not called: the success pop-up runs it at the start of DoAnimation.
  record->CallBack = std::move(callback);
  record->EquipmentData = std::move(item);
  record->DesList = std::move(lines);
  if (ui) ui->OpenUI<UIEquipSynthesisSuccess>(UILevel::PopUI, std::move(record));
}

// Covers a close before the hammer has ended. With the handler gone, OnComplete does not run, so
// neither the callback nor the success pop-up follows.
void UIEquipSynthesisFarrier::OnClose() {
  if (entry_) {
    entry_->Complete -= handler_;
    entry_.reset();
  }
  UIBaseOf::OnClose();
}

// ---- The success pop-up

engine::GameObject* UIEquipSynthesisSuccess::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEquipSynthesisSuccess>();
  root.Child("Mask", [&](UINode& m) { m.Stretch().Image().Color(kDimMask).NoRaycast().Bind(panel->Mask); });
  root.Child("Body", [&](UINode& body) {
    body.Size(860, 1000).Image().Color(kCard).NoRaycast();
    body.Child("TopBar", [&](UINode& bar) {
      bar.Anchor(0.5f, 1).Pivot(0.5f, 0.5f).At(0, -10).Size(700, 130).Image().Color(kButton).NoRaycast();
      bar.Bind(panel->TopBar);
      bar.Child("Title", [](UINode& t) {
        t.Stretch(10, 5, 10, 5).LocText(LocKey("合成成功"), 60).BestFit(30, 60).Bold();
        t.TextColor(engine::Color::White()).NoRaycast();
      });
    });
    body.Child("ItemPlace", [&](UINode& at) {
      at.Anchor(0.5f, 1).At(0, -250).Size(UIEquipSynthesisItem::kSize, UIEquipSynthesisItem::kSize);
      // The cell is built in place, not taken from a pool, and gets no click action.
      engine::GameObject* cell = UIEquipSynthesisItem::BuildTemplate(at.go());
      panel->Item = cell->GetComponent<UIEquipSynthesisItem>();
    });
    body.Child("EquipName", [&](UINode& t) {
      t.Anchor(0.5f, 1).At(0, -400).Size(760, 70).Text("", 46).BestFit(22, 46).Bold().TextColor(kText).NoRaycast();
      t.Bind(panel->EquipName);
    });
    body.Child("EffectList", [&](UINode& list) {
      list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -460).Size(kBarWidth, 420).VLayout(8).KeepChildSizes();
      list.Bind(panel->EffectList);
      // Builds EquipDesBar0 to EquipDesBar2; InitData passes the same name prefix and width to
      // Fill for further lines.
      for (int i = 0; i < kBars; ++i) EquipDesBar::Build(list.go(), "EquipDesBar" + std::to_string(i), kBarWidth);
    });
    body.Child("Hint", [](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 24).Size(760, 50);
      t.LocText(LocKey("点击任意位置关闭"), 32).BestFit(16, 32).TextColor(kMuted).NoRaycast();
    });
  });
  // Added last and stretched over the whole pop-up, so its transparent image catches a tap on the
  // card as well as beside it.
  root.Child("ClickToCloseMask", [&](UINode& m) {
    m.Stretch().Image().Color(engine::Color::Clear());
    m.Add<UIFullScreenPanel>();
    m.Bind(panel->ClickToCloseMask);
  });
  return root.go();
}

// The order of the last three calls counts: InitData settles which bars there are, DoAnimationPrev
// shrinks them, and DoAnimation scales them up. A bar added after the shrinking would stand at
// full size from the start.
void UIEquipSynthesisSuccess::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  closable_ = false;
  closing_ = false;
  if (ClickToCloseMask) {
    // Taps of the entrance are ignored, not spent.
    ClickToCloseMask->oneClick = false;
    ClickToCloseMask->AddOnClickEvent([this] { OnTap(); });
  }
  InitData();
  DoAnimationPrev();
  DoAnimation();
}

void UIEquipSynthesisSuccess::InitData() {
  const auto& item = Data()->EquipmentData;
  if (Item && item) Item->SetData(item);
  // The bars are collected from the list's children, in child order, which is also the order they
  // come in; a child without the component is skipped.
  bars.clear();
  if (EffectList)
    for (int i = 0; i < EffectList->childCount(); ++i)
      if (auto* bar = EffectList->GetChild(i)->GetComponent<EquipDesBar>()) bars.push_back(bar);
  if (EquipName) EquipName->set_text(item ? UtilExtension::AsLocalization(item->Name) : std::string());
  // As many lines as the step has: a weapon's can run to six.
  EquipDesBar::Fill(EffectList, bars, Data()->DesList, "EquipDesBar", kBarWidth);
}

// Three bars give 0.2 + 3 * 0.12 = 0.56 seconds, six give 0.92. It counts the entries of bars, so
// the value holds once InitData has run.
float UIEquipSynthesisSuccess::EntranceSeconds() const {
  return kFirstBar + kBarStep * static_cast<float>(bars.size());
}

// What is set to zero here has to be scaled up in DoAnimation, or it stays invisible. For the item
// that is its Container, not the cell's root.
void UIEquipSynthesisSuccess::DoAnimationPrev() {
  if (TopBar) TopBar->set_localScale(engine::Vec3::Zero());
  if (Item && Item->Container) Item->Container->set_localScale(engine::Vec3::Zero());
  for (EquipDesBar* bar : bars)
    if (bar) bar->transform()->set_localScale(engine::Vec3::Zero());
}

void UIEquipSynthesisSuccess::DoAnimation() {
  // The forge resets behind the pop-up while it comes in.
  if (const auto& callback = Data()->CallBack) callback();
  // Files a tween under this class, so that OnClose can clear it by type.
  auto cache = [](engine::Tween t) { return TweenCacheHelper::AsTypeCache<UIEquipSynthesisSuccess>(std::move(t)); };
  if (TopBar) cache(engine::DOScale(TopBar, 1, 0.3f).SetEase(engine::Ease::OutBack).SetUpdate(true));
  engine::Sequence bars_in = engine::Tweens::Sequence();
  if (Item && Item->Container)
    bars_in.Insert(kFirstBar, engine::DOScale(Item->Container, 1, 0.3f).SetEase(engine::Ease::OutBack));
  // With k + 1 the first line starts one step after the item, at 0.32 seconds, and the third at
  // 0.56. Each takes 0.8 seconds, so they overlap, and a tap can close the pop-up while they are
  // still growing.
  for (std::size_t k = 0; k < bars.size(); ++k)
    if (bars[k])
      bars_in.Insert(kFirstBar + kBarStep * static_cast<float>(k + 1),
                     engine::DOScale(bars[k]->transform(), 1, 0.8f).SetEase(engine::Ease::OutQuint));
  // Closable at the last bar's start, however the sequence ends.
  bars_in.InsertCallback(EntranceSeconds(), [this] { closable_ = true; });
  bars_in.OnKill([this] { closable_ = true; });
  // Unscaled time is set on the sequence as a whole, which drives the tweens inserted into it.
  cache(bars_in.SetUpdate(true));
}

// closing_ lets one tap through, so that a second one arriving during the close does not call
// CloseUI again.
void UIEquipSynthesisSuccess::OnTap() {
  if (!closable_ || closing_) return;
  closing_ = true;
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIEquipSynthesisSuccess::OnClose() {
  // The sequence's callbacks write closable_ through this, so the tweens are cleared while the
  // panel still exists.
  TweenCacheHelper::ClearTypeCache<UIEquipSynthesisSuccess>();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
