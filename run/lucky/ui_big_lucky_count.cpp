/*
 * Runs a draw panel in which each angel or demon card flies from the reel to a count panel and
 * lights one icon there. OnInit wires the buttons and the draw machine. Results come back as
 * events through DoEvent, and OnLuckyDraw starts a flight or goes straight to Landed, which raises
 * the count and then calls Unlock or End. The card type is the shared index into the count panels,
 * the item colours and the reward skills, so their order must agree. NoClickMask goes up on the
 * lock event and comes down in Unlock or End. OnClose clears the cached tweens before it recycles
 * a card still in flight.
 */
#include "run/lucky/ui_big_lucky_count.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "data/managers/skill_manager.h"
#include "engine/core/random.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "run/lucky/draw_machine.h"
#include "run/merchant/merchant_common.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run/minigames/minigame_layout.h"

namespace Ostrel {

namespace {

using UI::LuckyCount::BigLuckyCountPanel;
using UI::UIBigLuckyCount::BigLuckyItem;
using UI::UILuckyCounter::DrawMachine;
using UI::UILuckyCounter::SpinButton;

// Files a tween under this panel's type, so the single ClearTypeCache call in OnClose covers it.
// Tweens whose callbacks capture the panel pointer need this, or they would not be covered when
// the panel closes.
engine::Tween CachedCountTween(engine::Tween t) { return TweenCacheHelper::AsTypeCache<UIBigLuckyCount>(std::move(t)); }

// Used for both the panel icons and the flying item, so a card has the colour of the panel it
// flies to.
constexpr engine::Color kAngelColor{0.96f, 0.78f, 0.3f, 1}, kDemonColor{0.96f, 0.45f, 0.5f, 1};
// Cards of one kind that fill a panel.
constexpr int kPanelIcons = 3;
constexpr float kIconSize = 96;

}  // namespace

// ------------------------------------------------------------------ count panel

namespace UI::LuckyCount {

BigLuckyCountPanel* BigLuckyCountPanel::BuildInto(UINode& node, std::string_view titleKey, engine::Color color,
                                                  int icons) {
  auto* panel = node.Add<BigLuckyCountPanel>();
  node.Image().Color({0.2f, 0.22f, 0.34f, 1}).NoRaycast();
  node.Child("Title", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(400, 56).LocText(titleKey, 40).Bold().BestFit(20, 40);
    t.TextColor(color).NoRaycast();
  });
  node.Child("Container", [&](UINode& c) {
    c.At(0, -30).Size(400, kIconSize + 8).HLayout(24).KeepChildSizes().Bind(panel->Container);
    for (int i = 0; i < icons; ++i) {
      c.Child(fmt::format("Icon{}", i), [&](UINode& icon) {
        icon.Size(kIconSize, kIconSize).Image().Color(color).NoRaycast();
        icon.Child("Inner", [&](UINode& inner) {
          // Two thirds of the way from the panel colour to white: a channel of 0.3 becomes (0.3 +
          // 2) / 3, about 0.77.
          const engine::Color light{(color.r + 2) / 3, (color.g + 2) / 3, (color.b + 2) / 3, 1};
          inner.Stretch(18, 18, 18, 18).Image().Color(light).NoRaycast();
        });
      });
    }
  });
  // Container has to be bound and its icons built by now, because CollectIcons reads its children.
  // SetCount then greys the collected icons.
  panel->CollectIcons();
  panel->SetCount(0);
  return panel;
}

// Keeps child order, so index i in _icons is the i-th icon of the row. A child without an image
// still gets an entry with nulls, which keeps the indexes in step with Capacity.
void BigLuckyCountPanel::CollectIcons() {
  _icons.clear();
  if (!Container) return;
  for (engine::GameObject* child : Container->gameObject()->children()) {
    auto* own = child->GetComponent<engine::ui::Image>();
    engine::ui::Image* inner = nullptr;
    if (!child->children().empty()) inner = child->children().front()->GetComponent<engine::ui::Image>();
    _icons.push_back({own, inner});
  }
}

// Counted from the live children and 0 without a Container. Landed treats count >= capacity as
// full, so a panel without icons is full after its first card.
int BigLuckyCountPanel::Capacity() const {
  return Container ? static_cast<int>(Container->gameObject()->children().size()) : 0;
}

// A negative n becomes 0, but there is no upper limit. Each call repaints the whole row: with n =
// 2 and three icons, icons 0 and 1 are reset and icon 2 turns grey.
void BigLuckyCountPanel::SetCount(int n) {
  count = std::max(n, 0);
  for (std::size_t i = 0; i < _icons.size(); ++i) {
    for (engine::ui::Image* image : _icons[i]) {
      if (!image) continue;
      if (static_cast<int>(i) < count) UtilExtension::Reset(image);
      else UtilExtension::SetGray(image);
    }
  }
}

// The count doubles as the index of the first grey icon: count 1 gives _icons[1], and count 3 with
// three icons is held at index 2. Ask before raising the count, or the flight aims one icon too
// far.
engine::RectTransform* BigLuckyCountPanel::NowCountRt() const {
  if (_icons.empty()) return nullptr;
  const std::size_t at = std::min(static_cast<std::size_t>(count), _icons.size() - 1);
  return _icons[at][0] ? _icons[at][0]->rectTransform() : nullptr;
}

}  // namespace UI::LuckyCount

// ------------------------------------------------------------------ flying item

namespace UI::UIBigLuckyCount {

engine::GameObject* BigLuckyItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kIconSize, kIconSize);
  auto* item = root.Add<BigLuckyItem>();
  // Same order as _countPanels, since SetData picks the colour by card type.
  item->sprites = {kAngelColor, kDemonColor};
  root.Child("Icon", [&](UINode& i) { i.Stretch().Image().NoRaycast().Bind(item->Icon); });
  return root.go();
}

// An index out of range is clamped: -1 gives the first colour and 5 the second. Items come from a
// pool, so the colour has to be set for every flight.
void BigLuckyItem::SetData(int type) {
  const int at = std::clamp(type, 0, static_cast<int>(sprites.size()) - 1);
  if (Icon) Icon->set_color(sprites[static_cast<std::size_t>(at)]);
}

}  // namespace UI::UIBigLuckyCount

// ------------------------------------------------------------------ template

engine::GameObject* UIBigLuckyCount::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIBigLuckyCount>();
  root.Child("Dim", [](UINode& d) { d.Stretch().Image().Color({0.02f, 0.03f, 0.08f, 0.85f}); });
  root.Child("Background", [&](UINode& bg) {
    bg.At(0, 20).Size(1000, 1600).Image().Color({0.1f, 0.12f, 0.22f, 1}).NoRaycast().Bind(panel->Background);
    bg.Child("TitleBar", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -32).Size(900, 120).Image().Color({0.72f, 0.5f, 0.14f, 1}).NoRaycast();
      t.Bind(panel->TitleBar);
      t.Child("Text", [](UINode& x) {
        x.Stretch(20, 10, 20, 10).LocText("大吉抽奖", 64).Bold().BestFit(28, 64).TextColor(engine::Color::White());
        x.NoRaycast();
      });
    });
    bg.Child("AngelPanel", [&](UINode& p) {
      p.At(-240, 520).Size(440, 200);
      panel->AngelPanel = BigLuckyCountPanel::BuildInto(p, "天使", kAngelColor, kPanelIcons);
    });
    bg.Child("DemonPanel", [&](UINode& p) {
      p.At(240, 520).Size(440, 200);
      panel->DemonPanel = BigLuckyCountPanel::BuildInto(p, "恶魔", kDemonColor, kPanelIcons);
    });
    bg.Child("DrawMachine", [&](UINode& m) {
      m.At(0, -20).Size(900, 900);
      panel->DrawMachine = DrawMachine::BuildInto(m);
    });
    bg.Child("SpinButton", [&](UINode& s) {
      s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 24).Size(420, 260);
      panel->SpinButton = SpinButton::BuildInto(s);
    });
    bg.Child("BackButton", [&](UINode& b) {
      MiniGameLayout::CaptionButton(b, 0, 116, "返回", {0.35f, 0.45f, 0.7f, 1});
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).Bind(panel->BackButton);
    });
  });
  // Over everything while a pull runs.
  root.Child("NoClickMask", [&](UINode& m) {
    // Fully transparent, but without the NoRaycast used on the background, so it stays a tap
    // target while active.
    m.Stretch().Image().Color({0, 0, 0, 0}).Active(false);
    m.Bind(panel->NoClickMask);
  });
  // Filled only after both panels are built. OnLuckyDraw and Landed index this by card type, so
  // angel must stay first, as in kRewardSkills.
  panel->_countPanels = {panel->AngelPanel, panel->DemonPanel};
  return root.go();
}

// ------------------------------------------------------------------ flight

engine::Vec3 UIBigLuckyCount::ControlPoint(engine::Vec3 begin, engine::Vec3 end, float degrees) {
  // For begin (0,0) and end (200,0) the midpoint is (100,0) and r is 100. 0 degrees gives
  // (100,100), while 90 degrees gives (0,0), which is begin itself, so the path is then straight.
  const engine::Vec3 mid = (begin + end) * 0.5f;
  const float r = (mid - begin).Length();
  const float rad = degrees * 3.14159265f / 180.0f;
  // The up direction turned about the viewing axis.
  return mid + engine::Vec3{-std::sin(rad), std::cos(rad), 0} * r;
}

// The weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so begin (0,0), control
// (100,100) and end (200,0) give (100,50).
engine::Vec3 UIBigLuckyCount::Bezier(engine::Vec3 begin, engine::Vec3 control, engine::Vec3 end, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  return begin * (u * u) + control * (2 * u * t) + end * (t * t);
}

// ------------------------------------------------------------------ opening

void UIBigLuckyCount::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  UIBigLuckyCountData& d = *Data();
  // The click only starts a draw. Its outcome reaches the panel later through DoEvent.
  if (SpinButton)
    SpinButton->AddClickEvent([this] {
      if (DrawMachine) DrawMachine->Draw();
    });
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });

  // Read once, before ToUse below spends the counter, so the buttons and the spending rest on the
  // same answer.
  const bool canDraw = d.LuckyCounterButton && d.LuckyCounterButton->CanUse();
  if (DrawMachine) {
    if (d.DrawResult) DrawMachine->Init(*d.DrawResult, d.LuckyCounterButton);
    else DrawMachine->Init(d.DrawCount, d.LuckyCounterButton);
  }
  // Back and spin are shown in turn: without a draw only back is visible, and with one, back stays
  // hidden until End.
  if (BackButton) BackButton->gameObject()->SetActive(!canDraw);
  if (SpinButton) {
    SpinButton->gameObject()->SetActive(canDraw);
    SpinButton->_isLocked = !canDraw;
  }
  for (BigLuckyCountPanel* p : _countPanels)
    if (p) p->SetCount(0);
  if (SpinButton && canDraw) SpinButton->Init();
  if (NoClickMask) NoClickMask->SetActive(false);
  if (canDraw) d.LuckyCounterButton->ToUse();
  DoEntrance();
}

// Needs the active states set by OnInit, since they decide which button is animated. The title
// takes 0.2 s and the count panels then grow together for 0.2 s, while the draw machine and the
// buttons start at once.
void UIBigLuckyCount::DoEntrance() {
  engine::Tween seq = engine::Tweens::Sequence();
  if (TitleBar) {
    TitleBar->set_localScale({0, 1, 1});
    seq.Append(engine::DOScaleX(TitleBar, 1, 0.2f));
  }
  // The first panel present is appended after the title and the next one joins it. Tracking this
  // with a flag rather than the index keeps the order right when the angel panel is null.
  bool first = true;
  for (BigLuckyCountPanel* p : _countPanels) {
    if (!p) continue;
    p->transform()->set_localScale(engine::Vec3::Zero());
    engine::Tween grow = engine::DOScale(p->transform(), 1, 0.2f);
    if (first) seq.Append(grow);
    else seq.Join(grow);
    first = false;
  }
  CachedCountTween(seq.SetUpdate(true));
  if (DrawMachine) DrawMachine->DoStartAnimation();
  if (BackButton && BackButton->gameObject()->activeSelf()) SlideInBackButton();
  if (SpinButton && SpinButton->gameObject()->activeSelf()) {
    engine::RectTransform* rect = SpinButton->transform();
    rect->set_localScale(engine::Vec3::Zero());
    CachedCountTween(engine::DOScale(rect, 1, 0.2f).SetUpdate(true));
  }
}

// Starts one button width left of x = 0 and slides to 0, keeping y: a width of 300 starts at -300.
// BackButton must not be null, which both callers check.
void UIBigLuckyCount::SlideInBackButton() {
  engine::RectTransform* rect = BackButton->transform();
  rect->set_anchoredPosition({-rect->sizeDelta().x, rect->anchoredPosition().y});
  CachedCountTween(engine::DOAnchorPosX(rect, 0, 0.2f).SetUpdate(true));
}

// ------------------------------------------------------------------ pulls

void UIBigLuckyCount::DoEvent(int eventID, const EventArgs& args) {
  if (eventID == static_cast<int>(EventID::LockUILucky)) {
    if (NoClickMask) NoClickMask->SetActive(true);
    return;
  }
  if (eventID != static_cast<int>(EventID::AddLuckyDraw) || args.size() < 3) return;
  const int* type = EventArg<int>(args, 0);
  const bool* isOver = EventArg<bool>(args, 1);
  engine::RectTransform* const* origin = EventArg<engine::RectTransform*>(args, 2);
  // origin points at the stored argument, so only a missing argument is refused here. The
  // transform it holds may itself be null, and OnLuckyDraw handles that.
  if (!type || !isOver || !origin) return;
  OnLuckyDraw(*type, *isOver, *origin);
}

void UIBigLuckyCount::OnLuckyDraw(int type, bool isOver, engine::RectTransform* origin) {
  // Other card types have no count panel, so they only end the visit or free the next pull. The
  // check also guards the array index below.
  if (type != UI::UILuckyCounter::kAngelCard && type != UI::UILuckyCounter::kDemonCard) {
    if (isOver) End();
    else Unlock();
    return;
  }
  BigLuckyCountPanel* target = _countPanels[static_cast<std::size_t>(type)];
  // Taken before Landed raises the count, so the card flies to the icon it is about to light.
  // Without a start or a goal the flight is skipped but the card still counts.
  engine::RectTransform* goal = target ? target->NowCountRt() : nullptr;
  if (!origin || !goal) {
    Landed(type, isOver);
    return;
  }
  const engine::Vec3 begin = origin->position(), end = goal->position();
  const engine::Vec3 control = ControlPoint(begin, end, static_cast<float>(engine::Random::Range(0, 360)));
  BigLuckyItem* item = nullptr;
  if (PoolManager* pool = GameEntry::Pool()) item = pool->CreateObj<BigLuckyItem>(Background);
  // Held weakly, as the item may be gone before the flight ends. With no item the tween still runs
  // its time and Landed still follows.
  _luckyItem = item;
  if (item) {
    item->transform()->set_position(begin);
    item->transform()->set_localScale(engine::Vec3::One());
    item->SetData(type);
  }
  // Shared by the getter and the setter, which both outlive this call, so a local variable would
  // not do.
  auto progress = std::make_shared<float>(0.0f);
  CachedCountTween(engine::Tweens::To([progress] { return *progress; },
                                      [this, progress, begin, control, end](float t) {
                                        *progress = t;
                                        BigLuckyItem* flying = _luckyItem.Get();
                                        if (!flying) return;
                                        const float at = std::clamp(t, 0.0f, 1.0f);
                                        flying->transform()->set_position(Bezier(begin, control, end, at));
                                        // Shrinks evenly from 1 to kEndScale: halfway it is 1 -
                                        // 0.6 * 0.5 = 0.7.
                                        const float s = 1 - (1 - kEndScale) * at;
                                        flying->transform()->set_localScale({s, s, s});
                                      },
                                      1.0f, kFlightSeconds)
                       .SetUpdate(true)
                       .OnComplete([this, type, isOver] {
                         if (BigLuckyItem* flying = _luckyItem.Get()) flying->RecycleSelf();
                         _luckyItem.Reset();
                         Landed(type, isOver);
                       }));
}

// type must be an angel or demon card, as it indexes the panels directly. A full panel overrides
// isOver: with three icons the third card ends the visit even when draws are left.
void UIBigLuckyCount::Landed(int type, bool isOver) {
  BigLuckyCountPanel* target = _countPanels[static_cast<std::size_t>(type)];
  if (target) {
    target->SetCount(target->Count() + 1);
    if (target->Count() >= target->Capacity()) {
      isOver = true;
      if (DrawMachine) DrawMachine->ClearRemainingText();
      OpenReward(type);
    }
  }
  if (isOver) End();
  else Unlock();
}

// Without either manager no prize opens, yet Landed still goes on to End, so the player can leave.
void UIBigLuckyCount::OpenReward(int type) {
  SkillManager* skills = GameEntry::Skill();
  UIManager* ui = GameEntry::UI();
  if (!skills || !ui) return;
  auto record = std::make_shared<UIAdvWheelRouletteRewardData>();
  record->CharacterBase = Merchant::SceneHero();
  record->SkillData = skills->GetSkillData(kRewardSkills[static_cast<std::size_t>(type)]);
  ui->OpenUI<UIAdvWheelRouletteReward>(UILevel::PopUI, record);
}

// The button is put back to its default state before the mask goes down and lets taps through to
// it.
void UIBigLuckyCount::Unlock() {
  if (SpinButton) SpinButton->DoDefault();
  if (NoClickMask) NoClickMask->SetActive(false);
}

// Back appears at once, but the mask stays up until the spin button has shrunk, so taps wait out
// those 0.2 s.
void UIBigLuckyCount::End() {
  if (BackButton) {
    BackButton->gameObject()->SetActive(true);
    SlideInBackButton();
  }
  if (SpinButton) {
    SpinButton->ClearAnimation();
    SpinButton->_isLocked = true;
    CachedCountTween(engine::DOScale(SpinButton->transform(), 0, 0.2f).SetUpdate(true).OnComplete([this] {
      if (NoClickMask) NoClickMask->SetActive(false);
      if (SpinButton) SpinButton->gameObject()->SetActive(false);
    }));
  } else if (NoClickMask) {
    // With no spin button there is no tween to lower the mask on completion, so it is lowered
    // here.
    NoClickMask->SetActive(false);
  }
}

// False during a pull and also in End's last 0.2 s, when the back button is already visible but
// the mask is still up.
bool UIBigLuckyCount::ClosesOnBack() const {
  return BackButton && BackButton->gameObject()->activeSelf() && !(NoClickMask && NoClickMask->activeSelf());
}

// ------------------------------------------------------------------ closing

void UIBigLuckyCount::OnClose() {
  // Tweens go first because the flight's callbacks use both the panel and the item. The item is
  // then recycled here, as the flight's own completion no longer does it.
  TweenCacheHelper::ClearTypeCache<UIBigLuckyCount>();
  if (BigLuckyItem* flying = _luckyItem.Get()) flying->RecycleSelf();
  _luckyItem.Reset();
  if (BackButton) {
    // OnInit adds these on each opening. Left in place on a reused panel, they would pile up and
    // one click would act more than once.
    BackButton->onClick().RemoveAllListeners();
    engine::DOKill(BackButton->transform());
  }
  if (SpinButton) {
    SpinButton->ClearAnimation();
    if (SpinButton->Button) SpinButton->Button->onClick().RemoveAllListeners();
  }
  if (DrawMachine) DrawMachine->ClearAnimation();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
