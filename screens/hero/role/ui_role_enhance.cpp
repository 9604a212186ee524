/*
 * Builds the lower part of the hero screen in code and runs its levelling and star-up.
 * UIRoleBottomBar::Build creates the widgets and stores pointers to them in the UIRole it is
 * given, and the UIRole methods at the end drive those widgets. EnhancePanel tells its owner about
 * a tab change through LevelEvent or StarEvent, then fills the matching rows from TravelerData.
 * Modes share the same spots on the bar, so a mode change clears it with ResetBottomBar before the
 * new mode's widgets appear. Buttons and the max-level notice are shown by scale, the counters and
 * the one-click button by their active flag.
 */
#include "screens/hero/role/ui_role_enhance.h"

#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/hero/role/hero_sprites.h"
#include "screens/hero/role/ui_role.h"
#include "screens/hero/role/ui_role_blessing.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::kRedPoint;
using ScreenHelpers::Show;
using ScreenHelpers::Tip;
using namespace Palette;

// Used both as the bar's height and as the bottom inset of the panel area, so an open panel rests
// exactly on the bar's top edge.
constexpr float kBarHeight = 230;
// Also the distance the closed panel is first placed below its open position.
constexpr float kPanelHeight = 540;
constexpr float kRowHeight = 96;
constexpr float kCostSeconds = 0.15f;

// Looks at the whole parent chain: a widget that is active itself but sits under a hidden parent
// counts as not shown.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// The listener id is taken by reference and zeroed, and 0 means none is registered, so calling
// this twice is harmless. Tweens on the button are stopped as well.
void Unwire(MyButton* button, int& listener) {
  if (!button) return;
  if (listener) button->onClick().RemoveListener(listener);
  listener = 0;
  engine::DOKill(button->transform());
}

// The dot starts hidden and its pointer is written into the caller's field; the refresh methods
// decide later when it lights.
void RedDot(UINode& parent, engine::GameObject*& field) {
  parent.Child("RedPoint", [&](UINode& n) {
    n.Anchor(1, 1).At(-10, -10).Size(34, 34).Image().Color(kRedPoint).NoRaycast().Bind(field);
    n.Active(false);
  });
}

// Children added later draw on top, so this belongs after the content it dims and before anything
// that must stay bright.
void Mask(UINode& row, engine::GameObject*& field) {
  row.Child("UnlockMask", [&](UINode& m) { m.Stretch().Image().Color({0, 0, 0, 0.5f}).NoRaycast().Bind(field); });
}

// Grows from the current scale, so a widget already at full size does not visibly change when a
// refresh calls this again.
void ScaleIn(engine::Component* c) {
  if (c) engine::DOScale(c->transform(), 1, kCostSeconds);
}
void SnapOut(engine::Component* c) {
  if (!c) return;
  // The tween has to be stopped first, or a ScaleIn still running would grow the widget back after
  // it is set to zero.
  engine::DOKill(c->transform());
  c->transform()->set_localScale(engine::Vec3::Zero());
}

// Without a data manager the player counts as owning nothing, so any positive cost reads as not
// affordable.
double OwnedSand() {
  DataManager* data = GameEntry::Data();
  return data ? data->GetRewardCount(RewardID::冒险者流沙) : 0;
}

}  // namespace

// ------------------------------------------------------------ the bar

void UIRoleBottomBar::Init(std::function<void()> enhanceEvent, std::function<void()> blessingEvent) {
  EnhanceEvent = std::move(enhanceEvent);
  BlessingEvent = std::move(blessingEvent);
  // The old listeners go before new ones are added, so a repeated Init does not make one click
  // fire twice.
  Unwire(EnhanceButton, enhanceListener_);
  Unwire(BlessingButton, blessingListener_);
  if (EnhanceButton)
    enhanceListener_ = EnhanceButton->onClick().AddListener([this] {
      // The member is read at click time, so an event replaced later takes effect without
      // rewiring, and an empty one is skipped.
      if (EnhanceEvent) EnhanceEvent();
    });
  if (BlessingButton)
    blessingListener_ = BlessingButton->onClick().AddListener([this] {
      if (BlessingEvent) BlessingEvent();
    });
}

// The listeners capture this, so they are removed before the bar goes away.
void UIRoleBottomBar::OnDestroy() {
  Unwire(EnhanceButton, enhanceListener_);
  Unwire(BlessingButton, blessingListener_);
}

// The click handlers keep the raw panel pointer, so the panel must live as long as these buttons
// can be clicked. The enhance and blessing buttons get no handler here; they react only once Init
// has wired them.
void UIRoleBottomBar::Build(UINode& root, UIRole* panel) {
  // The panels slide up from behind the bar.
  root.Child("PanelArea", [&](UINode& area) {
    area.Stretch(0, kBarHeight, 0, 0);
    panel->Enhance = EnhancePanel::Make(area, "EnhancePanel");
    panel->Blessing = BlessingPanel::Make(area, "BlessingPanel");
  });
  root.Child("BottomBar", [&](UINode& bar) {
    bar.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0);
    bar.rect()->set_sizeDelta({0, kBarHeight});
    bar.Image().Color(kCard);
    auto* bottom = bar.Add<UIRoleBottomBar>();
    panel->BottomBar = bottom;
    bar.Child("BackButton", [&](UINode& b) {
      b.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(200, 130).Button().Color(kTabOff).Bind(bottom->BackButton);
      b.OnClick([panel] { panel->OnBackClick(); });
      ButtonCaption(b, LocKey("返回"), 40);
    });
    bar.Child("Menu", [&](UINode& m) {
      m.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(800, 140).HLayout(40).KeepChildSizes().Bind(panel->Menu);
      m.Child("EnhanceButton", [&](UINode& b) {
        b.Size(360, 130).Button().Color(kButton).Bind(bottom->EnhanceButton);
        ButtonCaption(b, LocKey("强化"), 44);
        RedDot(b, bottom->EnhanceRedPoint);
      });
      m.Child("BlessingButton", [&](UINode& b) {
        b.Size(360, 130).Button().Color(kTabOn).Bind(bottom->BlessingButton);
        ButtonCaption(b, LocKey("祝福"), 44);
        RedDot(b, bottom->BlessingRedPoint);
      });
    });
    // Copied after the menu is built, because the dots' pointers are filled in while its two
    // buttons are being created.
    panel->EnhanceRedPoint = bottom->EnhanceRedPoint;
    panel->BlessingRedPoint = bottom->BlessingRedPoint;
    // The costs and buttons of the enhance mode, where the menu was.
    bar.Child("EnhanceCount", [&](UINode& c) {
      c.Anchor(0, 0.5f).Pivot(0, 0.5f).At(240, 0).Size(320, 90).Image().Color(kCardInner).NoRaycast();
      c.Bind(panel->EnhanceCount);
      c.Child("Icon", [](UINode& i) {
        i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(8, 0).Size(70, 70).Image("Img_goty_dia").NoRaycast();
      });
      c.Child("txtEnhanceCount", [&](UINode& t) {
        t.Stretch(86, 0, 8, 0).Text("", 34).BestFit(16, 34).Bold().NoRaycast().Bind(panel->txtEnhanceCount);
      });
      c.Active(false);
    });
    bar.Child("PieceCount", [&](UINode& c) {
      c.Anchor(0, 0.5f).Pivot(0, 0.5f).At(240, 0).Size(320, 90).Image().Color(kCardInner).NoRaycast();
      c.Bind(panel->PieceCount);
      c.Child("PieceIcon", [&](UINode& i) {
        i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(8, 0).Size(70, 70).Image().NoRaycast().Bind(panel->PieceIcon);
      });
      c.Child("txtPieceCount", [&](UINode& t) {
        t.Stretch(86, 0, 8, 0).Text("", 34).BestFit(16, 34).Bold().NoRaycast().Bind(panel->txtPieceCount);
      });
      c.Active(false);
    });
    bar.Child("btnOnClickLevelUp", [&](UINode& b) {
      b.Anchor(0, 0.5f).Pivot(0, 0.5f).At(580, 0).Size(220, 130).Button("Bt_goty_yellow4");
      b.Bind(panel->btnOnClickLevelUp).OnClick([panel] { panel->OnOnClickUpClick(); });
      b.Child("Title", [](UINode& t) {
        t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -8).Size(200, 56).LocText(LocKey("一键升级"), 34).BestFit(16, 34).Bold();
        t.NoRaycast();
      });
      b.Child("txtOnClockLv", [&](UINode& t) {
        t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 8).Size(200, 50).Text("", 30).BestFit(14, 30).NoRaycast();
        t.Bind(panel->txtOnClockLv);
      });
      b.Active(false);
    });
    // The level-up button, star-up button and max-level notice are all anchored at the right edge
    // and start at scale 0; ScaleIn brings out the one that applies.
    bar.Child("btnLevelUp", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(240, 130).Button("Bt_goty_green4").Scale(0);
      b.Bind(panel->btnLevelUp).OnClick([panel] { panel->OnLevelUpClick(); });
      ButtonCaption(b, LocKey("升级"), 44);
    });
    bar.Child("btnStarUp", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(240, 130).Button("Bt_goty_green4").Scale(0);
      b.Bind(panel->btnStarUp).OnClick([panel] { panel->OnStarUpClick(); });
      ButtonCaption(b, LocKey("升星"), 44);
    });
    bar.Child("MaxTips", [&](UINode& t) {
      t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(560, 110).Scale(0).Bind(panel->MaxTips);
      t.Child("Text", [](UINode& l) {
        l.Stretch().LocText(LocKey("已满级"), 48).BestFit(20, 48).Bold().TextColor(kGold).NoRaycast();
      });
    });
  });
}

// ------------------------------------------------------------ the milestone rows

LevelBar* LevelBar::Make(UINode& parent, std::string name) {
  LevelBar* bar = nullptr;
  parent.Child(std::move(name), [&](UINode& n) {
    n.Size(940, kRowHeight).Image().Color(kCellPlate).NoRaycast();
    bar = n.Add<LevelBar>();
    // Possible only after Add, since the field being filled lives in the new component.
    n.Bind(bar->Bg);
    n.Child("DesText", [&](UINode& t) {
      // The right inset of 230 keeps the text clear of the lock plate, which takes 200 plus a
      // margin of 16.
      t.Stretch(24, 0, 230, 0)
          .Text("", 30, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(14, 30)
          .NoRaycast()
          .TextColor(kText)
          .Bind(bar->DesText);
    });
    // Added before the lock plate, so the shade covers the text but not the level needed.
    Mask(n, bar->UnlockMask);
    n.Child("UnlockIcon", [&](UINode& u) {
      u.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, 0).Size(200, 70).Image().Color(kCardInner).NoRaycast();
      u.Bind(bar->UnlockIcon);
      u.Child("UnLockLvText", [&](UINode& t) {
        t.Stretch(6, 0, 6, 0).Text("", 32).BestFit(16, 32).Bold().NoRaycast().TextColor(kGold).Bind(bar->UnLockLvText);
      });
    });
  });
  return bar;
}

void LevelBar::SetData(int targetLv, int lv, std::string_view text) {
  if (DesText) DesText->set_text(std::string(text));
  // Reaching the level exactly counts: for target 30, level 29 is still locked and level 30 is
  // open.
  const bool reached = lv >= targetLv;
  Show(UnlockIcon, !reached);
  Show(UnlockMask, !reached);
  if (UnLockLvText) UnLockLvText->set_text(UtilExtension::AsLocalization("等级") + std::to_string(targetLv));
}

StarBar* StarBar::Make(UINode& parent, std::string name) {
  StarBar* bar = nullptr;
  parent.Child(std::move(name), [&](UINode& n) {
    n.Size(940, kRowHeight).Image().Color(kCellPlate).NoRaycast();
    bar = n.Add<StarBar>();
    n.Bind(bar->Bg);
    n.Child("StarContainer", [&](UINode& s) {
      s.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(120, 70).Image("Img_goty_star5").NoRaycast();
      s.Child("StarText",
              [&](UINode& t) { t.Stretch().Text("", 34).Bold().NoRaycast().TextColor(kInk).Bind(bar->StarText); });
    });
    n.Child("DesText", [&](UINode& t) {
      t.Stretch(150, 0, 24, 0)
          .Text("", 30, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(14, 30)
          .NoRaycast()
          .TextColor(kText)
          .Bind(bar->DesText);
    });
    Mask(n, bar->UnlockMask);
  });
  return bar;
}

void StarBar::SetData(int targetStar, int star, std::string_view text) {
  if (DesText) DesText->set_text(std::string(text));
  if (StarText) StarText->set_text(std::to_string(targetStar));
  Show(UnlockMask, star < targetStar);
}

// ------------------------------------------------------------ the enhance panel

EnhancePanel* EnhancePanel::Make(UINode& parent, std::string name) {
  EnhancePanel* panel = nullptr;
  parent.Child(std::move(name), [&](UINode& n) {
    // Anchored and pivoted at the bottom, so y = -540 puts the panel just under the area and y = 0
    // is its open position.
    n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, -kPanelHeight);
    n.rect()->set_sizeDelta({0, kPanelHeight});
    n.Image().Color(kScreen);
    panel = n.Add<EnhancePanel>();
    // The last three parameters are references to the panel's fields, which Bind fills. With
    // centres at -220 and 220 and a width of 420, the tabs leave a gap of 20 between them.
    auto tab = [&](const char* name, std::string_view key, float x, MyButton*& button, engine::RectTransform*& label,
                   engine::GameObject*& red) {
      n.Child(name, [&](UINode& t) {
        t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(x, 0).Size(420, 90).Button().Color(kTabOff).Bind(button);
        t.Child("Text", [&](UINode& l) {
          l.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 3).Size(400, 76).LocText(key, 40).BestFit(20, 40).Bold().NoRaycast();
          l.Bind(label);
        });
        RedDot(t, red);
      });
    };
    tab("LevelToggle", LocKey("升级"), -220, panel->LevelToggle, panel->LevelText, panel->LevelRedPoint);
    tab("StarToggle", LocKey("升星"), 220, panel->StarToggle, panel->StarText, panel->StarRedPoint);
    auto page = [&](const char* name, engine::GameObject*& field, auto fill) {
      n.Child(name, [&](UINode& p) {
        // The top inset of 104 clears the tabs, which are 90 high. Both pages fill the same area;
        // the tab handlers keep one of them visible.
        p.Stretch(20, 16, 20, 104).Bind(field);
        p.VerticalScroll([&](UINode& c) {
          c.VLayout(10).KeepChildSizes();
          fill(c);
        });
      });
    };
    page("objLevelPanel", panel->objLevelPanel, [&](UINode& c) {
      for (int i = 0; i < kBars; ++i)
        panel->LevelBars[static_cast<std::size_t>(i)] = LevelBar::Make(c, "LevelBar" + std::to_string(i + 1));
    });
    page("objStarPanel", panel->objStarPanel, [&](UINode& c) {
      for (int i = 0; i < kBars; ++i)
        panel->StarBars[static_cast<std::size_t>(i)] = StarBar::Make(c, "StarBar" + std::to_string(i + 1));
    });
    // Stays inactive until DoEnterAnimation, and OnBackClick reads this flag to tell whether the
    // panel is open.
    n.Active(false);
  });
  return panel;
}

engine::RectTransform* EnhancePanel::Rect() {
  if (!rect_) rect_ = gameObject()->transform();
  return rect_;
}

// Stores the callbacks only. Set them before the first DoEnterAnimation, which already fires
// LevelEvent; one that is unset is skipped.
void EnhancePanel::InitEvent(std::function<void(bool)> levelEvent, std::function<void(bool)> starEvent) {
  LevelEvent = std::move(levelEvent);
  StarEvent = std::move(starEvent);
}

void EnhancePanel::SetToggles(bool level) {
  // Exactly one flag is set after this call; before the first call both are false.
  levelOn_ = level;
  starOn_ = !level;
  // The tab on lifts its label.
  if (LevelText) LevelText->set_anchoredPosition({LevelText->anchoredPosition().x, level ? 10.0f : 3.0f});
  if (StarText) StarText->set_anchoredPosition({StarText->anchoredPosition().x, level ? 3.0f : 10.0f});
  if (LevelToggle) LevelToggle->targetGraphic()->set_color(level ? kTabOn : kTabOff);
  if (StarToggle) StarToggle->targetGraphic()->set_color(level ? kTabOff : kTabOn);
}

// Serves both the tab's click and the opening of the panel. The event fires on each call, even
// when the level page is already showing.
void EnhancePanel::OnLevelButton() {
  if (LevelEvent) LevelEvent(true);
  Show(objLevelPanel, true);
  Show(objStarPanel, false);
  RefreshLevel();
  SetToggles(true);
}

void EnhancePanel::OnStarButton() {
  if (StarEvent) StarEvent(true);
  Show(objStarPanel, true);
  Show(objLevelPanel, false);
  RefreshStar();
  SetToggles(false);
}

void EnhancePanel::DoEnterAnimation() {
  // The panel is reused after it closes, so the tabs are wired on the first opening only; wiring
  // again would run each handler twice per click.
  if (!wired_) {
    wired_ = true;
    if (LevelToggle) levelListener_ = LevelToggle->onClick().AddListener([this] { OnLevelButton(); });
    if (StarToggle) starListener_ = StarToggle->onClick().AddListener([this] { OnStarButton(); });
  }
  // Opening starts on the level page whichever tab was used last, and the rows are filled before
  // the panel becomes visible.
  OnLevelButton();
  gameObject()->SetActive(true);
  engine::DOAnchorPosY(Rect(), 0, 0.2f).SetEase(engine::Ease::OutBack);
}

void EnhancePanel::DoExitAnimation() {
  engine::RectTransform* rect = Rect();
  // The panel may be destroyed during the slide, so the completion callback holds a weak handle
  // instead of this. Deactivation waits for the end so the slide can be seen.
  engine::Weak<engine::GameObject> self(gameObject());
  engine::DOAnchorPosY(rect, -rect->rect().height, 0.2f).SetEase(engine::Ease::InQuad).OnComplete([self] {
    if (engine::GameObject* g = self.Get()) g->SetActive(false);
  });
}

void EnhancePanel::RefreshLevel() {
  if (!TravelerData) return;
  const std::vector<std::string> des = TravelerData->LvDes();
  const int level = TravelerData->Level();
  // Rows stand for levels 10, 20 and so on up to 100: index 2 gives 10 * 3 = 30. A row without a
  // description gets empty text rather than keeping the previous hero's.
  for (std::size_t i = 0; i < LevelBars.size(); ++i)
    if (LevelBars[i]) LevelBars[i]->SetData(10 * static_cast<int>(i + 1), level, i < des.size() ? des[i] : "");
}

void EnhancePanel::RefreshStar() {
  if (!TravelerData) return;
  const std::vector<std::string> des = TravelerData->StarDes();
  const int stars = TravelerData->StarCount();
  // Rows stand for stars 1 to 10, so the target is the index plus one.
  for (std::size_t i = 0; i < StarBars.size(); ++i)
    if (StarBars[i]) StarBars[i]->SetData(static_cast<int>(i + 1), stars, i < des.size() ? des[i] : "");
}

void EnhancePanel::OnDestroy() {
  Unwire(LevelToggle, levelListener_);
  Unwire(StarToggle, starListener_);
}

// ------------------------------------------------------------ the hero screen's bottom operations

void UIRole::ResetBottomBar() {
  // Leaves btnOnClickLevelUp alone, so callers that leave levelling must hide that button
  // themselves.
  Show(Menu, false);
  Show(EnhanceCount, false);
  Show(PieceCount, false);
  SnapOut(btnLevelUp);
  SnapOut(btnStarUp);
  SnapOut(MaxTips);
}

void UIRole::OnEnhanceTab() {
  if (Enhance) Enhance->DoEnterAnimation();
  RefreshResCount(true);
  // RefreshResCount sets only the level tab's dot, so the star tab's is worked out here. It lights
  // when the pieces cover the need, for example 20 held of 20, and stays off at the top star.
  if (Enhance && CurTravel)
    Show(Enhance->StarRedPoint, !CurTravel->IsMaxStar() && CurTravel->PieceCount() >= CurTravel->CurNeedPieceCount());
}

void UIRole::OnBlessingTab() {
  if (Blessing) Blessing->DoEnterAnimation();
  // The blessing mode has no costs or upgrade buttons, so only the back button remains on the bar.
  ResetBottomBar();
}

// Goes back one step: an open panel slides away and the menu returns; with no panel open the whole
// screen closes.
void UIRole::OnBackClick() {
  ResetBottomBar();
  Show(btnOnClickLevelUp, false);
  if (Enhance && Enhance->gameObject()->activeSelf()) {
    Enhance->DoExitAnimation();
  } else if (Blessing && Blessing->gameObject()->activeSelf()) {
    Blessing->DoExitAnimation();
  } else {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    return;
  }
  Show(Menu, true);
  RefreshUI();
}

void UIRole::RefreshResCount(bool reset) {
  // Pass true when switching mode and false after a purchase, so the widgets in use stay in place
  // and only their values change.
  if (reset) ResetBottomBar();
  // For a hero not owned, a call with reset leaves the bar without a cost or an upgrade button.
  if (!CurTravel || !CurTravel->HasGet()) return;
  if (CurCard) CurCard->ReflushUI();
  engine::GameObject* red = Enhance ? Enhance->LevelRedPoint : nullptr;
  if (CurTravel->IsMaxLevel()) {
    // Needed even when reset is false: buying the last level must remove the cost and the button
    // before the notice takes their place.
    ResetBottomBar();
    ScaleIn(MaxTips);
    Show(red, false);
    return;
  }
  Show(EnhanceCount, true);
  ScaleIn(btnLevelUp);
  const double owned = OwnedSand();
  const int cost = CurTravel->CurCost();
  const bool enough = owned >= cost;
  Show(red, enough);
  if (txtEnhanceCount)
    txtEnhanceCount->set_text(std::string(enough ? "<color=#d6ff4a>" : "<color=#ff352e>") +
                              UtilExtension::double2String(owned) + "</color>/" + std::to_string(cost));
}

void UIRole::RefreshPieceCount(bool reset) {
  if (reset) ResetBottomBar();
  if (!CurTravel || !CurTravel->HasGet()) return;
  // The one-click button belongs to levelling, and ResetBottomBar does not hide it.
  Show(btnOnClickLevelUp, false);
  if (CurCard) CurCard->ReflushUI();
  engine::GameObject* red = Enhance ? Enhance->StarRedPoint : nullptr;
  if (CurTravel->IsMaxStar()) {
    ResetBottomBar();
    ScaleIn(MaxTips);
    Show(red, false);
    return;
  }
  Show(PieceCount, true);
  ScaleIn(btnStarUp);
  HeroSprites::Set(PieceIcon, CurTravel->IconName);
  const int have = CurTravel->PieceCount();
  const int need = CurTravel->CurNeedPieceCount();
  Show(red, have >= need);
  if (txtPieceCount)
    txtPieceCount->set_text(std::string(have < need ? "<color=#ff352e>" : "<color=#d6ff4a>") +
                            UtilExtension::int2String(have) + "</color>/" + std::to_string(need));
}

void UIRole::OnLevelUpClick() {
  // The top level buys nothing, whatever the button shows.
  if (!CurTravel || !CurTravel->HasGet() || CurTravel->IsMaxLevel()) return;
  // With two or more levels affordable, the first click buys nothing and only reveals the
  // one-click button. At level 12 with 5 affordable it offers level 17; the next click on this
  // button buys a single level. With fewer than two, the click buys at once.
  const int times = CurTravel->OnClickLevelUpTimes();
  if (Shown(btnOnClickLevelUp) || times < 2) {
    // On failure only the tip appears; nothing has been refreshed.
    if (!CurTravel->DoLevelUp()) return Tip("材料不足");
    RefreshAttributePart();
    RefreshResCount(false);
    // Can keep the one-click button or hide it, but never reveals it: it goes once fewer than two
    // levels remain affordable.
    Show(btnOnClickLevelUp, CurTravel->OnClickLevelUpTimes() > 1 && Shown(btnOnClickLevelUp));
    return;
  }
  if (txtOnClockLv)
    txtOnClockLv->set_text(UtilExtension::AsLocalization("等级") + std::to_string(CurTravel->Level() + times));
  Show(btnOnClickLevelUp, true);
}

void UIRole::OnOnClickUpClick() {
  if (!CurTravel || !CurTravel->HasGet() || CurTravel->IsMaxLevel()) return;
  CurTravel->DoOneClickLevelUp();
  RefreshAttributePart();
  RefreshResCount(false);
  // The offer is used up; a later level-up click makes a new one if enough levels are affordable
  // again.
  Show(btnOnClickLevelUp, false);
}

void UIRole::OnStarUpClick() {
  if (!CurTravel || !CurTravel->HasGet() || CurTravel->IsMaxStar()) return;
  if (!CurTravel->DoStarUp()) return Tip("碎片不足");
  // Reached only after DoStarUp succeeds, so the stars, the piece count and the skill items are
  // all redrawn from the raised hero.
  RefreshStarPart();
  RefreshPieceCount(false);
  for (std::size_t i = 0; i < RoleSkillItems.size(); ++i)
    if (RoleSkillItems[i]) RoleSkillItems[i]->SetData(CurTravel, static_cast<int>(i));
}

}  // namespace Ostrel
