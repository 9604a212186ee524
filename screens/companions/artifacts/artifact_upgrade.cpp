/*
 * Builds the artifact upgrade tab and keeps its five panels in step with the account's artifact
 * level track. Make creates the widgets and binds them into each panel's fields, and the SetData
 * methods then read the track afresh and write texts, sprites, stars and the fill bar. State held
 * here is small: the browsed tier, the typed amount and the bar's fill. A purchase press goes
 * through the upgrade panel to the track and then sends ArtifactDoUp, which the screen answers
 * with DoUpAnimation. Widget fields must be bound before Start, because that is where the
 * listeners are attached.
 */
#include "screens/companions/artifacts/artifact_upgrade.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/tips/ui_des_tip_bubble.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "screens/companions/artifacts/artifact_parts.h"
#include "screens/screen_helpers.h"

namespace Ostrel::UI::UIArtifact {

namespace {

using artifactparts::CountText;
using artifactparts::FillStars;
using artifactparts::GrowChildrenInTurn;
using artifactparts::kArrow;
using artifactparts::kBar;
using artifactparts::KeyButton;
using artifactparts::kGood;
using artifactparts::kPlate;
using artifactparts::kPlateDark;
using artifactparts::Label;
using artifactparts::Loc;
using artifactparts::LocXX;
using artifactparts::LocXXYY;
using artifactparts::Percent;
using artifactparts::PopFromZero;
using artifactparts::SetSprite;
using artifactparts::SetText;
using artifactparts::Show;
using artifactparts::StarRow;
using artifactparts::SymbolButton;
using artifactparts::Toast;
using engine::ui::TextAnchor;
using ScreenHelpers::Unwire;
using ScreenHelpers::Wire;

// Fetched anew on each use and never stored, so no panel holds a manager pointer between redraws.
// The result can be null, and callers test it first.
ArtifactManager* Track() { return GameEntry::Artifact(); }

// The artifact hammer's icon.
constexpr std::string_view kHammerIcon = "Icon_reward_48";

// What the tab shows of the track. At the top the level bought is the last
// tier's tenth star, not a tier of its own.
struct TrackView {
  // The values left here are what the tab shows without a track: tier 0, no stars, and maxState 0,
  // which hides both browse arrows.
  int tier = 0;
  int stars = 0;
  int maxState = 0;
  bool top = false;
};

// Takes one snapshot so that a panel's labels agree with each other. With the track at its top,
// stars is forced to kStars (10) instead of being read from CurStarLv, so the star row is drawn
// full.
TrackView View() {
  TrackView v;
  const ArtifactManager* track = Track();
  if (!track) return v;
  v.top = track->IsMaxLv();
  v.tier = ArtifactUIDataHelper::ShownState(*track);
  v.stars = v.top ? UIArtifactLevelPanel::kStars : ArtifactUIDataHelper::CurStarLv(*track);
  v.maxState = track->MaxState();
  return v;
}

// The hammers owned, cut to a whole number.
int OwnedHammers() {
  const DataManager* data = GameEntry::Data();
  const double owned = data ? data->ArtifactHammer() : 0;
  // The bounds are tested before the cast because converting a double outside int's range is
  // undefined. For example, 12.7 gives 12, 0.5 gives 0, a negative count gives 0 and 3000000000
  // gives 2147483647.
  return owned >= 2147483647.0 ? 2147483647 : owned <= 0 ? 0 : static_cast<int>(std::trunc(owned));
}

// The localized name of the track's extra attribute.
std::string TrackAttributeName() {
  // Returns an empty string when there is no track or no row for the current level, so callers
  // need no check of their own.
  const ArtifactManager* track = Track();
  const ArtifactLvData* row = track ? track->CurArtifactLvData() : nullptr;
  return row ? Loc(row->AttributeId) : std::string();
}

void AddArrow(UINode& parent, float x, float y) {
  parent.Child("Arrow", [&](UINode& a) {
    Label(a.At(x, y).Size(60, 60), 44, kGood).Do([](UINode& n) { n.Get<MyText>()->set_text(">"); });
  });
}

// Returns the component created inside the Child callback, which therefore has to run before Child
// returns. The component shares its object with the clickable button; the upgrade panel relies on
// this when it looks up MyButton from it. x is the centre of a button 290 wide, so the two at 25
// and 330 leave a gap of 15.
UIArtifactUpgradeButton* MakeUpgradeButton(UINode& parent, std::string name, std::string_view key, float x) {
  UIArtifactUpgradeButton* out = nullptr;
  parent.Child(std::move(name), [&](UINode& b) {
    b.At(x, 0).Size(290, 164).Button().Color(Palette::kButton);
    out = b.Add<UIArtifactUpgradeButton>();
    b.Child("Label", [&](UINode& l) {
      l.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -14).Size(270, 70).LocText(key, 44).BestFit(22, 44).Bold().TextColor(
          engine::Color::White());
      l.NoRaycast();
    });
    b.Child("CountContainer", [&](UINode& c) {
      // On a dark plate, where a count short in red reads.
      c.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(270, 68).Image().Color(kPlateDark).NoRaycast();
      c.HLayout(8).KeepChildSizes();
      // Stored before the children are added. ReflushCount calls this layout again whenever the
      // count's text changes, to place the icon and the number anew.
      out->CountContainer = c.Add<UIReBuildLayout>();
      c.Child("HammerIcon", [](UINode& i) {
        i.Size(52, 52).Image().NoRaycast();
        SetSprite(i.Get<engine::ui::Image>(), kHammerIcon);
      });
      c.Child("CountText", [&](UINode& t) { Label(t.Size(200, 60), 38).Bind(out->CountText); });
    });
  });
  return out;
}

}  // namespace

// ------------------------------------------------------------------ card

void UIArtifactArtifactContainer::Start() {
  // The listeners hold a weak handle instead of a raw this, so a click that arrives after the
  // component is gone does nothing.
  engine::Weak<UIArtifactArtifactContainer> self(this);
  Wire(LeftArrow, [self] {
    if (auto* c = self.Get()) c->Browse(-1);
  });
  Wire(RightArrow, [self] {
    if (auto* c = self.Get()) c->Browse(1);
  });
  Wire(TotalSupButton, [self] {
    UIArtifactArtifactContainer* c = self.Get();
    if (!c || !c->TotalSupButton) return;
    UIDesTipBubbleData data;
    data.Name = "Test";
    data.Des = "Test";
    const engine::Vec3 at = c->TotalSupButton->transform()->position();
    UIDesTipBubble::ToShowByWorldPosition(at.x, at.y, nullptr, std::move(data));
  });
}

// Detaches what Start attached, then clears the tier label's pop, which DoAnimation cached under
// this object as its key.
void UIArtifactArtifactContainer::OnDestroy() {
  Unwire(LeftArrow);
  Unwire(RightArrow);
  Unwire(TotalSupButton);
  TweenCacheHelper::ClearObjectCache(this);
}

// Puts the browser back on the tier the track is at, so a redraw discards whatever tier the player
// had browsed to. Without an artifact the name is blanked, while the picture keeps its last
// sprite.
void UIArtifactArtifactContainer::SetData() {
  artifactData = ArtifactUIDataHelper::NoCanUpData();
  SetText(ArtifactName, artifactData ? Loc(artifactData->Name) : std::string());
  if (artifactData) SetSprite(Picture, artifactData->IconName);
  stageCount = View().tier;
  RefreshTier();
}

// The arrows are hidden at the ends of the range 0 to maxState. With maxState 5, tier 0 shows only
// the right arrow, tier 5 only the left, and tiers 1 to 4 show both.
void UIArtifactArtifactContainer::RefreshTier() {
  const int maxState = View().maxState;
  SetText(TierText, LocXX("XX阶", stageCount));
  Show(LeftArrow, stageCount > 0);
  Show(RightArrow, stageCount < maxState);
}

void UIArtifactArtifactContainer::Browse(int step) {
  const int next = stageCount + step;
  // Checks the range itself instead of relying on hidden arrows. At tier 5 of 5, a step of 1 gives
  // 6 and returns before the label or its animation is touched.
  if (next < 0 || next > View().maxState) return;
  stageCount = next;
  RefreshTier();
  DoAnimation();
}

void UIArtifactArtifactContainer::DoAnimation() {
  // The previous pop is cleared first so that quick presses on the arrows do not leave several
  // tweens scaling the same plate.
  TweenCacheHelper::ClearObjectCache(this);
  if (!TierText) return;
  // Scales the label's parent, so the dark plate pops together with the text on it. Caching under
  // this is what lets the clear above and OnDestroy find the tween.
  TweenCacheHelper::AsObjectCache(PopFromZero(TierText->transform()->parent()), this);
}

// ------------------------------------------------------------ tier effect

void UIArtifactTierEffectPanel::SetData() {
  const TrackView v = View();
  if (const ArtifactData* a = ArtifactUIDataHelper::NoCanUpData()) {
    SetSprite(ArtifactButton, a->IconFrame);
    SetSprite(Icon, a->IconName);
  }
  SetText(PrevTierText, LocXX("XX阶", v.tier));
  // Tests the tier and not v.top, because on the last tier there is no further tier to announce
  // even while stars remain to be bought. Below it, tier 2 names tier 3, whose first star unlocks
  // the next bonus.
  SetText(NextTierText, v.tier >= v.maxState ? Loc("满级") : LocXX("XX阶一星解锁", v.tier + 1));
  const ArtifactManager* track = Track();
  const std::string name = TrackAttributeName();
  SetText(PrevEffectText, name + " " + Percent(track ? track->CurAttribute() : 0));
  SetText(NextEffectText, name + " " + Percent(track ? track->NextAttribute() : 0));
}

void UIArtifactTierEffectPanel::DoAnimation() { PopFromZero(transform()); }

// --------------------------------------------------------------- the bars

void UIArtifactAtbPanel::SetData() {
  // The tier labels are written before the track is checked, so without a track they show zeros
  // while the bars keep their earlier contents.
  const TrackView v = View();
  SetText(StarRatingText, Loc("星级") + ":");
  SetText(AtbPrevTierText, LocXXYY("XX阶YY级", v.tier, v.stars));
  // The next step is one star on within the same tier: tier 2 with 3 stars is followed by tier 2
  // with 4. At the top there is no next star, so the maximum label replaces it here and in each
  // bar.
  SetText(AtbNextTierText, v.top ? Loc("满级") : LocXXYY("XX阶YY级", v.tier, v.stars + 1));
  const ArtifactManager* track = Track();
  if (!track) return;
  struct BarValues {
    std::string_view icon, key;
    int now, next;
  };
  // The order must match the bars array, since the loop below pairs values[i] with bars[i]. A new
  // row also needs kBars raised, which makes Make build another bar.
  const BarValues values[kBars] = {
      {ArtifactUIDataHelper::AtbHpIconName, "生命值百分比", track->CurHpUp(), track->NextHpUp()},
      {ArtifactUIDataHelper::AtbAtkIconName, "攻击力百分比", track->CurAtkUp(), track->NextAtkUp()},
      {ArtifactUIDataHelper::AtbDefIconName, "防御百分比", track->CurDefUp(), track->NextDefUp()},
  };
  for (int i = 0; i < kBars; ++i) {
    UIArtifactAtbBar* bar = bars[static_cast<std::size_t>(i)];
    if (!bar) continue;
    const BarValues& b = values[i];
    SetSprite(bar->AtbIcon, b.icon);
    SetText(bar->AtbText, Loc(b.key));
    SetText(bar->PrevValueText, Percent(b.now));
    SetText(bar->NextValueText, v.top ? Loc("满级") : Percent(b.next));
  }
}

void UIArtifactAtbPanel::DoAnimation() {
  for (UIArtifactAtbBar* bar : bars)
    if (bar) {
      // The running tween is killed before the scale is set to zero; otherwise it would write its
      // own scale over the zero on its next step.
      engine::DOKill(bar->transform());
      bar->transform()->set_localScale(engine::Vec3::Zero());
    }
  if (AtbPrevTierText) PopFromZero(AtbPrevTierText->transform()->parent());
  GrowChildrenInTurn(AtbBarList, 0.2f, 0.08f);
}

// ------------------------------------------------------------ level panel

void UIArtifactLevelPanel::SetData() {
  const ArtifactManager* track = Track();
  if (!track) return;
  const TrackView v = View();
  const int now = ArtifactUIDataHelper::NowExp(*track);
  const int need = ArtifactUIDataHelper::NeedExp(*track);
  SetText(LevelCountText, v.top ? Loc("满级") : std::to_string(now) + "/" + std::to_string(need));
  // The fraction paid into the current level: 30 of 120 gives 0.25. The top counts as full, and a
  // need of zero gives 0 instead of dividing by it. The next line clamps the result to 0 to 1, so
  // an overpaid level cannot overfill the bar.
  float target = v.top ? 1.f : need > 0 ? static_cast<float>(now) / static_cast<float>(need) : 0.f;
  target = target < 0 ? 0 : target > 1 ? 1 : target;
  FillStars(LevelStarPanel, v.stars);
  target_ = target;
  // Skips the tween when the fill already shown matches. The count, stars and target_ are set
  // above this line on purpose: going from 0/100 to 0/200 leaves the fraction at 0, yet the text
  // still has to change.
  if (std::fabs(target - _value) < 1e-4f) return;
  // Only one tween may drive _value, so the old one goes first. The new one starts from the fill
  // currently shown, so a redraw in mid-run continues without a jump, and it runs backwards when
  // the new level's fraction is lower.
  fill_.Kill();
  engine::Weak<UIArtifactLevelPanel> self(this);
  fill_ = engine::DOFloat(
              this, [self] { return self.Get() ? self.Get()->_value : 0.f; },
              [self](float f) {
                if (UIArtifactLevelPanel* p = self.Get()) {
                  p->_value = f;
                  if (p->ValueBar) p->ValueBar->set_fillAmount(f);
                }
              },
              target, 0.2f)
              .OnComplete([self, target] {
                // Stores the exact target at the end, so the comparison in the next SetData is not
                // thrown off by a rounded last step.
                if (UIArtifactLevelPanel* p = self.Get()) p->_value = target;
              });
}

void UIArtifactLevelPanel::DoAnimation() { GrowChildrenInTurn(LevelStarPanel, 0.2f, 0.04f); }

// ---------------------------------------------------------- upgrade panel

void UIArtifactUpgradePanel::Start() {
  // A second call would add every listener again, and one press would then buy twice.
  if (wired_) return;
  wired_ = true;
  engine::Weak<UIArtifactUpgradePanel> self(this);
  Wire(EditorButton, [self] {
    if (UIArtifactUpgradePanel* p = self.Get(); p && p->UpgradeInputField) p->UpgradeInputField->ActivateInputField();
  });
  if (UpgradeInputField)
    UpgradeInputField->onEndEdit().AddListener([self](const std::string& text) {
      if (UIArtifactUpgradePanel* p = self.Get()) p->OnEndEdit(text);
    });
  // The field holds the count component, not the clickable one, so MyButton is looked up on the
  // same object. OnDestroy takes the same route to unwire it.
  if (UpgradeButton)
    Wire(UpgradeButton->gameObject()->GetComponent<MyButton>(), [self] {
      if (UIArtifactUpgradePanel* p = self.Get()) p->OnUpgradeClick();
    });
  if (QuickUpgradeButton)
    Wire(QuickUpgradeButton->gameObject()->GetComponent<MyButton>(), [self] {
      if (UIArtifactUpgradePanel* p = self.Get()) p->OnQuickUpgradeClick();
    });
}

void UIArtifactUpgradePanel::OnDestroy() {
  Unwire(EditorButton);
  if (UpgradeButton) Unwire(UpgradeButton->gameObject()->GetComponent<MyButton>());
  if (QuickUpgradeButton) Unwire(QuickUpgradeButton->gameObject()->GetComponent<MyButton>());
  if (UpgradeInputField) UpgradeInputField->onEndEdit().RemoveAllListeners();
  // Stops the bounce that DoAnimation started, which is registered with this transform as its
  // target.
  engine::DOKill(transform());
}

// Compares the hammers owned with two prices: the typed amount for the single upgrade, and what
// the current level still lacks for the quick one. With 30 of 120 paid, the quick button asks for
// 90. It runs on each redraw and after each edit.
void UIArtifactUpgradePanel::ReflushCount() {
  const ArtifactManager* track = Track();
  const int owned = OwnedHammers();
  const int owed = track ? ArtifactUIDataHelper::NeedExp(*track) - ArtifactUIDataHelper::NowExp(*track) : 0;
  const std::pair<UIArtifactUpgradeButton*, int> counts[] = {{UpgradeButton, _drawCount}, {QuickUpgradeButton, owed}};
  for (const auto& [button, need] : counts) {
    if (!button) continue;
    SetText(button->CountText, CountText(owned, need));
    // Follows the text change because the new number can have a different width from the one last
    // laid out.
    if (button->CountContainer) button->CountContainer->ReBuildLayout();
  }
}

void UIArtifactUpgradePanel::OnEndEdit(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text must be a positive number. "12a" stops before the end, "0" and "-3" fail the
  // sign test, a leading "+" or space is not accepted by from_chars, and a number too large for
  // long long reports an error.
  if (error == std::errc() && at == end && !text.empty() && value > 0) {
    // Parsing in long long leaves room to detect values beyond int: 3000000000 becomes 2147483647
    // instead of wrapping.
    _drawCount = value > 2147483647 ? 2147483647 : static_cast<int>(value);
  } else {
    Toast("请输入正整数");
    // Field and _drawCount are reset to 1 together so that the text shown and the amount bought
    // stay equal. The silent setter avoids raising a notification from inside the handler.
    if (UpgradeInputField) UpgradeInputField->SetTextWithoutNotify("1");
    _drawCount = 1;
  }
  ReflushCount();
}

void UIArtifactUpgradePanel::OnUpgradeClick() {
  ArtifactManager* track = Track();
  if (!track) return;
  // At the top nothing is for sale: neither a purchase nor its animation.
  if (track->IsMaxLv()) return Toast("满级");
  // The event is sent only when the track accepts the purchase; a refusal shows the shortage
  // message and plays nothing.
  if (track->OnUpgrade(_drawCount)) EventManager::Send(EventID::ArtifactDoUp);
  else Toast("材料不足");
}

void UIArtifactUpgradePanel::OnQuickUpgradeClick() {
  ArtifactManager* track = Track();
  if (!track) return;
  if (track->IsMaxLv()) return Toast("满级");
  // The stock is tested here because the call below gives this method no result to act on.
  // OwnedHammers cuts fractions, so half a hammer counts as none.
  if (OwnedHammers() <= 0) return Toast("材料不足");
  track->OnClickUpgrade();
  EventManager::Send(EventID::ArtifactDoUp);
}

void UIArtifactUpgradePanel::DoAnimation() {
  engine::RectTransform* rect = transform();
  // Kill and reset come first, so a replay in mid-bounce starts from scale 1 and not from wherever
  // the last one stopped. The sequence then goes to 1.1, 0.96 and back to 1 in 0.76 seconds.
  engine::DOKill(rect);
  rect->set_localScale(engine::Vec3::One());
  engine::Tween s = engine::Tweens::Sequence();
  s.AppendInterval(0.01f)
      .Append(engine::DOScale(rect, 1.1f, 0.25f).SetEase(engine::Ease::OutQuad))
      .Append(engine::DOScale(rect, 0.96f, 0.3f).SetEase(engine::Ease::InOutQuad))
      .Append(engine::DOScale(rect, 1, 0.2f).SetEase(engine::Ease::OutQuad));
  // Naming rect as the target is what lets DOKill(rect), here and in OnDestroy, reach the whole
  // sequence.
  s.SetUpdate(true).SetTarget(rect);
}

// -------------------------------------------------------------- the tab

void UIArtifactUpgradeContainer::SetData() {
  if (ArtifactContainer) ArtifactContainer->SetData();
  if (TierEffectPanel) TierEffectPanel->SetData();
  if (AtbPanel) AtbPanel->SetData();
  if (LevelPanel) LevelPanel->SetData();
  if (UpgradePanel) UpgradePanel->ReflushCount();
}

// The full entrance, played when the tab is opened. DoUpAnimation is the part shared with
// purchases; it leaves out the card and the purchase panel, so buying does not replay the card's
// pop or the buttons' bounce.
void UIArtifactUpgradeContainer::DoAnimation() {
  if (ArtifactContainer) ArtifactContainer->DoAnimation();
  DoUpAnimation();
  if (UpgradePanel) UpgradePanel->DoAnimation();
}

void UIArtifactUpgradeContainer::DoUpAnimation() {
  if (TierEffectPanel) TierEffectPanel->DoAnimation();
  if (AtbPanel) AtbPanel->DoAnimation();
  if (LevelPanel) LevelPanel->DoAnimation();
}

UIArtifactUpgradeContainer* UIArtifactUpgradeContainer::Make(UINode& node) {
  auto* tab = node.Add<UIArtifactUpgradeContainer>();
  // Places a panel by the distance of its top edge below the tab's top. The five calls stack with
  // gaps of 10: the card covers 0 to 370, the tier bonus 380 to 560, the bars 570 to 890, the
  // level 900 to 1060 and the purchase row 1070 to 1270. Changing one height means moving those
  // below it.
  const auto top = [](UINode& n, float y, float h) -> UINode& {
    return n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, y).Size(960, h);
  };
  node.Child("ArtifactContainer", [&](UINode& c) {
    top(c, 0, 370).Image().Color(kPlate);
    auto* card = c.Add<UIArtifactArtifactContainer>();
    tab->ArtifactContainer = card;
    c.Child("ArtifactName", [&](UINode& t) {
      Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(600, 64), 48, Palette::kGold).Bind(card->ArtifactName);
    });
    c.Child("Picture", [&](UINode& p) {
      p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -80).Size(200, 200).Image().NoRaycast().Bind(card->Picture);
    });
    c.Child("TierPanel", [&](UINode& p) {
      p.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 12).Size(300, 64).Image().Color(kPlateDark).NoRaycast();
      p.Child("TierText", [&](UINode& t) { Label(t.Stretch(8, 4, 8, 4), 44, Palette::kGold).Bind(card->TierText); });
    });
    c.Child("LeftArrow",
            [&](UINode& b) { SymbolButton(b.At(-310, -10).Size(110, 110), "<", kArrow, 56).Bind(card->LeftArrow); });
    c.Child("RightArrow",
            [&](UINode& b) { SymbolButton(b.At(310, -10).Size(110, 110), ">", kArrow, 56).Bind(card->RightArrow); });
    c.Child("TotalSupButton", [&](UINode& b) {
      SymbolButton(b.Anchor(1, 1).Pivot(1, 1).At(-18, -18).Size(76, 76), "?", kArrow, 44).Bind(card->TotalSupButton);
    });
  });
  node.Child("TierEffectPanel", [&](UINode& p) {
    top(p, -380, 180).Image().Color(kPlate);
    auto* panel = p.Add<UIArtifactTierEffectPanel>();
    tab->TierEffectPanel = panel;
    p.Child("ArtifactButton", [&](UINode& f) {
      f.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 0).Size(140, 140).Image().NoRaycast().Bind(panel->ArtifactButton);
      f.Child("Icon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(panel->Icon); });
    });
    // Builds one "now > next" row. The text pointers are taken by reference so that Bind writes
    // into the panel's own fields; by value, the panel would keep null and its SetData would have
    // nothing to fill.
    const auto line = [&](std::string prev, std::string next, float y, float size, engine::Color colour,
                          MyText*& prevText, MyText*& nextText) {
      p.Child(std::move(prev), [&](UINode& t) { Label(t.At(-40, y).Size(330, 70), size, colour).Bind(prevText); });
      AddArrow(p, 160, y);
      p.Child(std::move(next), [&](UINode& t) { Label(t.At(330, y).Size(260, 70), size, colour).Bind(nextText); });
    };
    line("PrevTierText", "NextTierText", 38, 40, Palette::kGold, panel->PrevTierText, panel->NextTierText);
    line("PrevEffectText", "NextEffectText", -38, 36, Palette::kText, panel->PrevEffectText, panel->NextEffectText);
  });
  node.Child("AtbPanel", [&](UINode& p) {
    top(p, -570, 320).Image().Color(kPlate);
    auto* panel = p.Add<UIArtifactAtbPanel>();
    tab->AtbPanel = panel;
    p.Child("TopLine", [&](UINode& l) {
      l.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -8).Size(920, 76);
      l.Child("StarRatingText",
              [&](UINode& t) { Label(t.At(-330, 0).Size(220, 70), 40, Palette::kMuted).Bind(panel->StarRatingText); });
      l.Child("AtbPrevTierText",
              [&](UINode& t) { Label(t.At(-60, 0).Size(290, 70), 42, Palette::kGold).Bind(panel->AtbPrevTierText); });
      AddArrow(l, 120, 0);
      l.Child("AtbNextTierText",
              [&](UINode& t) { Label(t.At(300, 0).Size(290, 70), 42, Palette::kGold).Bind(panel->AtbNextTierText); });
    });
    p.Child("AtbBarList", [&](UINode& list) {
      list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -90).Size(920, 224).VLayout(4).KeepChildSizes().Bind(panel->AtbBarList);
      // Index i is also the slot in panel->bars, which fixes the bar that each row of values in
      // SetData lands on.
      for (int i = 0; i < UIArtifactAtbPanel::kBars; ++i)
        list.Child("AtbBar" + std::to_string(i + 1), [&](UINode& b) {
          b.Size(920, 72).Image().Color(kPlateDark).NoRaycast();
          auto* bar = b.Add<UIArtifactAtbBar>();
          panel->bars[static_cast<std::size_t>(i)] = bar;
          b.Child("AtbIcon", [&](UINode& ic) { ic.At(-410, 0).Size(60, 60).Image().NoRaycast().Bind(bar->AtbIcon); });
          b.Child("AtbText", [&](UINode& t) {
            Label(t.At(-220, 0).Size(300, 64), 36, Palette::kText, TextAnchor::MiddleLeft).Bind(bar->AtbText);
          });
          b.Child("PrevValueText",
                  [&](UINode& t) { Label(t.At(70, 0).Size(180, 64), 38, Palette::kText).Bind(bar->PrevValueText); });
          AddArrow(b, 210, 0);
          b.Child("NextValueText",
                  [&](UINode& t) { Label(t.At(350, 0).Size(180, 64), 38, kGood).Bind(bar->NextValueText); });
        });
    });
  });
  node.Child("LevelPanel", [&](UINode& p) {
    top(p, -900, 160).Image().Color(kPlate);
    auto* panel = p.Add<UIArtifactLevelPanel>();
    tab->LevelPanel = panel;
    p.Child("LevelStarPanel", [&](UINode& s) {
      StarRow(s.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(900, 56), UIArtifactLevelPanel::kStars, 54, 20);
      s.Bind(panel->LevelStarPanel);
    });
    p.Child("ValueBarBg", [&](UINode& bg) {
      bg.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 20).Size(820, 54).Image().Color(kPlateDark).NoRaycast();
      bg.Child("ValueBar", [&](UINode& v) {
        // Starts at fill 0 to agree with the initial _value, since SetData skips the bar when its
        // target is already equal to _value.
        v.Stretch(4, 4, 4, 4).Image().Color(kBar).Filled(engine::ui::Image::FillMethod::Horizontal, 0).NoRaycast();
        v.Bind(panel->ValueBar);
      });
      bg.Child("LevelCountText",
               [&](UINode& t) { Label(t.Stretch(), 38, engine::Color::White()).Bind(panel->LevelCountText); });
    });
  });
  node.Child("UpgradePanel", [&](UINode& p) {
    top(p, -1070, 200);
    auto* panel = p.Add<UIArtifactUpgradePanel>();
    tab->UpgradePanel = panel;
    p.Child("UpgradeInputField", [&](UINode& f) {
      f.At(-355, 0).Size(200, 100).Image().Color(kPlateDark);
      auto* field = f.Add<engine::ui::InputField>();
      panel->UpgradeInputField = field;
      f.Child("Text", [&](UINode& t) {
        Label(t.Stretch(10, 6, 10, 6), 44);
        field->set_textComponent(t.Get<MyText>());
      });
      // Nine digits reach at most 999999999, which fits in an int.
      field->set_characterLimit(9);
      // Matches the initial _drawCount of 1, so pressing upgrade before any edit buys the amount
      // shown.
      field->SetTextWithoutNotify("1");
    });
    p.Child("EditorButton",
            [&](UINode& b) { KeyButton(b.At(-205, 0).Size(96, 76), "修改", kArrow, 32).Bind(panel->EditorButton); });
    panel->UpgradeButton = MakeUpgradeButton(p, "UpgradeButton", "升级", 25);
    panel->QuickUpgradeButton = MakeUpgradeButton(p, "QuickUpgradeButton", "一键升级", 330);
  });
  return tab;
}

}  // namespace Ostrel::UI::UIArtifact
