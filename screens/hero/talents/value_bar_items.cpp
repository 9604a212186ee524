/*
 * Builds the plates that stand on a milestone track, fills them from a talent row and animates
 * them. The static BuildWidget functions share the layout helpers at the top and bind the parts to
 * fields; SetData then writes the texts, and a null row hides a milestone. Pulse and the tip
 * tweens are cached under the item's concrete type, which is how OnDestroy finds them again. A tap
 * runs ShowTip, which places the tip inside the track before scaling it up, and DoHideTip scales
 * it down and then deactivates it.
 */
#include "screens/hero/talents/value_bar_items.h"

#include <algorithm>
#include <string>
#include <typeindex>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/talent_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel::UI::UITalent {

namespace {

constexpr float kPulseUp = 0.5f;
constexpr float kPulseDown = 0.2f;
// Used for both the show and the hide of a tip.
constexpr float kTipSeconds = 0.15f;
constexpr float kBarIconSize = 150;
// Also enters the clamping in ShowTip, so a change here moves the limits of the tip's position
// too.
constexpr float kTipWidth = 440;
constexpr float kTipHeight = 230;
constexpr float kTipMargin = 12;
constexpr engine::Color kTipPlate{0.95f, 0.92f, 0.85f, 1};


// The tip panel above an item: a light plate with its texts, hidden at first.
UINode TipPanel(UINode& item, float xShift) {
  // Hangs 10 above the item's top edge. xShift is just the starting place, since ShowTip sets x
  // anew each time.
  UINode tip = item.Child("ClickPanel");
  tip.Anchor(0.5f, 1).Pivot(0.5f, 0).At(xShift, 10).Size(kTipWidth, kTipHeight).Image().Color(kTipPlate).Active(false);
  return tip;
}

// The localized flag picks the kind of text widget and must match the field bound to it: a
// LocalizationText is fed by ChangeKey, a plain MyText by set_text.
UINode TipTitle(UINode& tip, std::string_view name, bool localized) {
  UINode t = tip.Child(std::string(name));
  t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -14).Size(kTipWidth - 40, 60);
  if (localized) t.LocText("", 40);
  else t.Text("", 40);
  t.BestFit(22, 40).Bold().TextColor(Palette::kInk).NoRaycast();
  return t;
}

UINode TipBody(UINode& tip, std::string_view name, bool localized) {
  UINode t = tip.Child(std::string(name));
  // The top inset of 80 clears the title, which ends 14 + 60 = 74 below the panel's top.
  t.Stretch(20, 14, 20, 80);
  if (localized) t.LocText("", 32, engine::ui::TextAnchor::UpperLeft);
  else t.Text("", 32, engine::ui::TextAnchor::UpperLeft);
  t.BestFit(18, 32).TextColor(Palette::kInk).NoRaycast();
  return t;
}

// An item is a plate standing on the bar: its icon at the top, a label
// under it, the trainings it needs at the bottom.
constexpr float kItemWidth = 210;
// The parts fit without overlap: the icon ends 162 from the top, the label spans 170 to 226, and
// the need text spans 234 to 290.
constexpr float kItemHeight = 300;
constexpr engine::Color kItemPlate{0.16f, 0.18f, 0.28f, 0.92f};

// The plate takes no raycast, so on items that use it the tap belongs to the icon's button.
void Plate(UINode& item) { item.Size(kItemWidth, kItemHeight).Image().Color(kItemPlate).NoRaycast(); }

UINode& TopIcon(UINode& icon) {
  return icon.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(kBarIconSize, kBarIconSize);
}

UINode& BarLabel(UINode& t, engine::Color color, bool localized = false) {
  t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -170).Size(kItemWidth - 16, 56);
  if (localized) t.LocText("", 36);
  else t.Text("", 36);
  return t.BestFit(18, 36).Bold().TextColor(color).NoRaycast();
}

// The number at the foot of a milestone. Each SetData fills it with its own threshold.
void NeedText(UINode& item, MilestoneItem* view) {
  item.Child("NeedValueText", [&](UINode& t) {
    t.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 10)
        .Size(kItemWidth - 16, 56)
        .Text("", 40)
        .BestFit(20, 40)
        .Bold()
        .TextColor(Palette::kText)
        .NoRaycast()
        .Bind(view->NeedValueText);
  });
}

}  // namespace

// ---------------------------------------------------------------- the base

void ValueBarItem::SetPosX(float x) {
  engine::RectTransform* r = transform();
  // Just x changes; the height the item was given on the track stays.
  r->set_anchoredPosition({x, r->anchoredPosition().y});
}

engine::RectTransform* ValueBarItem::RectTransform() { return transform(); }

// OnDestroy runs while the object is still whole, so typeid gives the concrete class, the same key
// that Pulse and the tip tweens used.
void ValueBarItem::OnDestroy() { TweenCacheHelper::ClearTypeCache(std::type_index(typeid(*this))); }

engine::Tween ValueBarItem::Pulse(engine::RectTransform* part, float peak) {
  // An unbound part gives an empty tween, so DoAnimation needs no check of its own.
  if (!part) return {};
  engine::Tween s = engine::Tweens::Sequence();
  s.Append(engine::DOScale(part, peak, kPulseUp))
      .Append(engine::DOScale(part, 1, kPulseDown))
      .SetEase(engine::Ease::OutBack);
  return TweenCacheHelper::AsTypeCache(std::move(s), std::type_index(typeid(*this)));
}

// --------------------------------------------------------------- the counter

CountItem* CountItem::BuildWidget(UINode& node) {
  auto* item = node.Add<CountItem>();
  node.Size(170, 110).Child("CountItemBackground", [&](UINode& bg) {
    bg.Stretch().Image().Color(Palette::kGold).NoRaycast().Bind(item->CountItemBackground);
    bg.Child("CountValueText", [&](UINode& t) {
      t.Stretch(8, 0, 8, 0)
          .Text("0", 50)
          .BestFit(22, 50)
          .Bold()
          .TextColor(Palette::kInk)
          .NoRaycast()
          .Bind(item->CountValueText);
    });
  });
  return item;
}

void CountItem::SetData(const TalentData* /*row*/) {
  // The total comes from the manager; without one the old text stays.
  if (TalentManager* talents = GameEntry::Talent()) SetCount(talents->TotalTalentLv());
}

void CountItem::SetCount(int total) {
  if (CountValueText) CountValueText->set_text(std::to_string(total));
}

engine::Tween CountItem::DoAnimation() { return Pulse(CountItemBackground, 1.3f); }

// ---------------------------------------------------------- the milestones

void MilestoneItem::Start() {
  // Wired once the item is first active, as every such widget does.
  if (wired_ || !TipButton) return;
  // Keeps a second Start from adding ShowTip to the button again.
  wired_ = true;
  TipButton->onClick().AddListener([this] { ShowTip(); });
}

void MilestoneItem::OnDestroy() {
  // The listeners capture this, so they must go before the item does.
  if (TipButton) TipButton->onClick().RemoveAllListeners();
  clickEvent_ = nullptr;
  ValueBarItem::OnDestroy();
}

// Meant to be called once per item, since each call adds a listener to the button.
void MilestoneItem::AddClickEvent(std::function<void()> action) {
  clickEvent_ = std::move(action);
  if (TipButton) {
    // The screen's action rides on the same tap as the tip.
    TipButton->onClick().AddListener([this] {
      // The action is looked up at the tap, and an empty one is skipped.
      if (clickEvent_) clickEvent_();
    });
  }
}

bool MilestoneItem::IsTipShown() const { return ClickPanel && ClickPanel->activeSelf(); }

void MilestoneItem::KillTipTweens() {
  // Without this, a hide still running could reach its completion step and switch off a tip that
  // was just shown again.
  if (ClickPanel) engine::DOKill(ClickPanel->transform());
}

void MilestoneItem::ShowTip() {
  if (!ClickPanel) return;
  KillTipTweens();
  // Runs while the panel is still hidden, so refreshed texts are in place when it appears.
  BeforeShowTip();
  engine::RectTransform* r = ClickPanel->transform();
  // Kept on the screen wherever the item stands on the track.
  const float x = transform()->anchoredPosition().x;
  // Half the tip plus its margin: 440 / 2 + 12 = 232.
  const float half = kTipWidth / 2 + kTipMargin;
  // The shift is relative to the item and stays 0 if the tip fits as it is. At x = 100 the lower
  // limit is 132, so the tip's left edge lands at 12. At x = 1000 the upper limit is -152, so its
  // right edge lands at 1068. The limits are 616 apart whatever x is, which keeps them in the
  // order std::clamp needs.
  r->set_anchoredPosition({std::clamp(0.0f, half - x, MaxWidth - half - x), r->anchoredPosition().y});
  // Shrunk before it is activated, so it grows from nothing and doesn't flash at full size.
  r->set_localScale(engine::Vec3::Zero());
  ClickPanel->SetActive(true);
  TweenCacheHelper::AsTypeCache(engine::DOScale(r, 1, kTipSeconds).SetEase(engine::Ease::OutBack),
                                std::type_index(typeid(*this)));
}

void MilestoneItem::DoHideTip() {
  if (!ClickPanel || !ClickPanel->activeSelf()) return;
  KillTipTweens();
  engine::RectTransform* r = ClickPanel->transform();
  // A show cut short may have left a partial scale; the hide starts from full size in any case.
  r->set_localScale(engine::Vec3::One());
  // The callback captures the panel and not the item, as the panel is the one thing it touches.
  engine::GameObject* panel = ClickPanel;
  engine::Tween hide = engine::DOScale(r, 0, kTipSeconds).SetEase(HideEase()).OnComplete([panel] {
    panel->SetActive(false);
  });
  TweenCacheHelper::AsTypeCache(std::move(hide), std::type_index(typeid(*this)));
}

// The coin payout.

GoldAddItem* GoldAddItem::BuildWidget(UINode& node) {
  auto* item = node.Add<GoldAddItem>();
  Plate(node);
  // The icon serves twice: as the part that pulses and as the button that opens the tip.
  node.Child("GoldIcon",
             [&](UINode& icon) { TopIcon(icon).Button("Img_goty_gold").Bind(item->GoldIcon).Bind(item->TipButton); });
  node.Child("GoldValueText", [&](UINode& t) { BarLabel(t, Palette::kGold).Bind(item->GoldValueText); });
  NeedText(node, item);
  UINode tip = TipPanel(node, 0);
  tip.Bind(item->ClickPanel);
  tip.Child("OwnedText", [&](UINode& t) {
    t.Stretch(20, 20, 20, 20)
        .Text("", 40)
        .BestFit(20, 40)
        .Bold()
        .TextColor(Palette::kInk)
        .NoRaycast()
        .Bind(item->OwnedText);
  });
  return item;
}

void GoldAddItem::SetData(const TalentData* row) {
  gameObject()->SetActive(row != nullptr);
  if (!row) return;
  if (GoldValueText) GoldValueText->set_text("x" + UtilFormat::Num2String(row->CoinReward));
  // CoinValue is the threshold shown at the foot; CoinReward above is the payout.
  if (NeedValueText) NeedValueText->set_text(std::to_string(row->CoinValue()));
}

engine::Tween GoldAddItem::DoAnimation() { return Pulse(GoldIcon, 1.5f); }

engine::Ease GoldAddItem::HideEase() const { return engine::Ease::InOutQuad; }

void GoldAddItem::BeforeShowTip() {
  // Read at each show, because the coins owned can change between two taps.
  if (OwnedText)
    OwnedText->set_text(UtilExtension::AsLocalization("拥有") + ": " +
                        UtilFormat::Num2String(GameEntry::Data()->Coin()));
}

// The special effect.

GoldBonusItem* GoldBonusItem::BuildWidget(UINode& node) {
  auto* item = node.Add<GoldBonusItem>();
  Plate(node);
  node.Child("BonusIcon",
             [&](UINode& icon) { TopIcon(icon).Button("Icon_talent_1").Bind(item->BonusIcon).Bind(item->TipButton); });
  node.Child("BonusText", [&](UINode& t) { BarLabel(t, Palette::kGold, true).Bind(item->BonusText); });
  NeedText(node, item);
  // The tip leans left: the item stands near the right edge.
  UINode tip = TipPanel(node, 0);
  tip.Bind(item->ClickPanel);
  TipTitle(tip, "BonusTipText", true).Bind(item->BonusTipText);
  TipBody(tip, "DES", true).Bind(item->DES);
  return item;
}

void GoldBonusItem::SetData(const TalentData* row) {
  gameObject()->SetActive(row != nullptr);
  if (!row) return;
  const TalentEffectData* effect = row->EffectData();
  // A row without an effect leaves the icon and texts as they were, but its threshold is still
  // written below.
  if (effect) {
    if (BonusIcon)
      if (AtlasManager* atlas = GameEntry::Atlas())
        if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, effect->IconName))
          BonusIcon->set_sprite(sprite);
    if (BonusText) BonusText->ChangeKey(effect->Name);
    if (BonusTipText) BonusTipText->ChangeKey(effect->Name);
    // The description is a key too: shown in the player's language.
    if (DES) DES->ChangeKey(effect->Des);
  }
  if (NeedValueText) NeedValueText->set_text(std::to_string(row->EffectValue()));
}

// BonusIcon is bound as an image, so its transform is fetched here; a missing icon passes null,
// which Pulse accepts.
engine::Tween GoldBonusItem::DoAnimation() { return Pulse(BonusIcon ? BonusIcon->transform() : nullptr, 1.5f); }

engine::Ease GoldBonusItem::HideEase() const { return engine::Ease::InOutBack; }

// The stage advance.

StageItem* StageItem::BuildWidget(UINode& node) {
  auto* item = node.Add<StageItem>();
  // Here the whole plate is the button, so Plate isn't used: it would turn the raycast off. The
  // badge and the texts take no raycast and let the tap through.
  node.Size(kItemWidth, kItemHeight).Button().Color(kItemPlate).Bind(item->TipButton);
  node.Child("Badge", [&](UINode& badge) {
    TopIcon(badge).Image().Color(Palette::kTabOn).NoRaycast().Child("Label", [](UINode& l) {
      l.Stretch(8, 8, 8, 8)
          .LocText(LocKey("晋升"), 40)
          .BestFit(18, 40)
          .Bold()
          .TextColor(engine::Color::White())
          .NoRaycast();
    });
  });
  node.Child("StageItemText", [&](UINode& t) { BarLabel(t, Palette::kText).Bind(item->StageItemText); });
  NeedText(node, item);
  UINode tip = TipPanel(node, 0);
  tip.Bind(item->ClickPanel);
  TipTitle(tip, "BonusTipText", false).Bind(item->BonusTipText);
  TipBody(tip, "DES", false).Bind(item->DES);
  return item;
}

void StageItem::SetData(const TalentData* row) {
  gameObject()->SetActive(row != nullptr);
  if (!row) return;
  const std::string name = row->StageName();
  if (DES) {
    std::string text = UtilExtension::AsLocalization("晋升_描述");
    // Puts the stage name in place of the first "XX": "to XX" with the name "B" becomes "to B". A
    // text without the mark is shown unchanged.
    if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, name);
    DES->set_text(text);
  }
  if (BonusTipText) BonusTipText->set_text(name);
  if (StageItemText) StageItemText->set_text(name);
  // The trainings at which the row's stage begins.
  if (NeedValueText) NeedValueText->set_text(std::to_string(row->StageValue() - row->UpgradeCount));
}

// Pulses the whole item, texts included, where the other milestones pulse their icon.
engine::Tween StageItem::DoAnimation() { return Pulse(transform(), 1.5f); }

engine::Ease StageItem::HideEase() const { return engine::Ease::InOutBack; }

}  // namespace Ostrel::UI::UITalent
