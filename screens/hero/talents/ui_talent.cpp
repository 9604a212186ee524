/*
 * Builds and runs the talent screen: a milestone track, a counter that slides along it, and a
 * button per stat that buys a training. OnInit places the milestones, lists them and wires the
 * taps; OnShow fills in the buttons and the counter. A tap goes through AddButtonClickEvent to
 * TalentManager, while DoEvent answers events with refreshes, the track shift and the milestone
 * pop-ups. What differs by stat, track layout or milestone sits in the tables of GetActions. The
 * tweens of the track go into a type cache, which OnClose clears.
 */
#include "screens/hero/talents/ui_talent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "battle/hud/ui_player_item.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/format/color_helper.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/talent_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/reward_tables.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "screens/hero/talents/level_add_item.h"
#include "screens/hero/talents/ui_talent_ascendant.h"
#include "screens/hero/talents/ui_talent_preview.h"
#include "screens/hero/talents/ui_talent_skill.h"
#include "screens/hero/talents/value_bar_items.h"

namespace Ostrel {

using UI::UITalent::IValueBarItem;

namespace {

constexpr float kButtonWidth = 300;
constexpr float kButtonHeight = 440;
// Centre to centre: with buttons 300 wide, a step of 340 leaves 40 between neighbours.
constexpr float kButtonGap = 340;
constexpr float kButtonsY = -470;
constexpr float kTrackY = 90;
constexpr float kTrackHeight = 600;
// The bar's centre inside the track band.
constexpr float kBarY = -120;
// The bar's plates: normal, full.
constexpr engine::Color kTalentPlate{0.95f, 0.92f, 0.85f, 1};
constexpr engine::Color kPlateMax{0.86f, 0.8f, 0.98f, 1};
constexpr engine::Color kValueStrip{0.2f, 0.16f, 0.22f, 1};

struct StatButton {
  std::string_view name;
  std::string_view key;
  std::string_view icon;
};
// The index into this table is also the index into addButtons and into the per-stat arrays of
// GetActions. Reordering one of them alone would make a button buy a different stat than it names.
constexpr StatButton kStats[] = {{"HpButton", LocKey("生命"), "Img_goty_hp"},
                                 {"AtkButton", LocKey("攻击力"), "Img_goty_atk1"},
                                 {"DefButton", LocKey("防御"), "Img_goty_def1"}};

TalentManager* Talents() { return GameEntry::Talent(); }
// Looked up again on each call, because the current stage can change under the screen. Null when
// there is no manager, so callers test the result before they use it.
TalentData* Cur() { return Talents() ? Talents()->CurTalentData() : nullptr; }
TalentData* Next() { return Talents() ? Talents()->NextTalentData() : nullptr; }

// The fractions of the track at which the shown milestones stand.
constexpr float kLeft = 0.4f;
constexpr float kMiddle = 0.8f;
// The bar ends at 1, so a milestone at 1.2 waits beyond it, cut off by the track's mask, until
// DoBarAnimation brings it in.
constexpr float kRight = 1.2f;

// A float tween of an item's place on the track, from a fixed start.
engine::Tween Slide(IValueBarItem* item, float from, float to, float seconds) {
  // The getter returns the fixed start and not the item's real place. DoBarAnimation relies on
  // this: an item it left at -0.4 starts its next slide from 1.2.
  engine::Tween t = engine::Tweens::To([from] { return from; }, [item](float v) { item->SetPosXByPercentage(v); }, to,
                                       seconds);
  return t.SetTarget(item->RectTransform()).SetEase(engine::Ease::Linear);
}

engine::fx::ParticleEffect* Effect(UINode& n, engine::Color color, float seconds, bool loop) {
  engine::fx::ParticleEffect* fx = n.Add<engine::fx::ParticleEffect>();
  fx->set_color(color);
  fx->set_duration(seconds);
  fx->set_loop(loop);
  // Only a loop starts by itself when its object wakes; that is why switching on TleetingEffect is
  // enough to run it.
  fx->set_playOnAwake(loop);
  // A one-shot waits for its moment.
  if (!loop) fx->Stop(true, true);
  return fx;
}

// Fills the fields of the AddButton while its children are built, so later code reaches the parts
// through them and not by child name. The index must be 0 to 2: it goes unchecked into kStats and
// addButtons.
void BuildAddButton(UINode& n, UITalent* panel, int index) {
  using namespace Palette;
  using UI::UITalent::AddButton;
  const StatButton stat = kStats[index];
  auto* view = n.Add<AddButton>();
  // Slot 0 is the normal plate and slot 1 the full one, the order in which ChangeState reads them.
  view->frameColors = {kTalentPlate, kPlateMax};
  n.Bind(panel->addButtons[static_cast<std::size_t>(index)]);
  // Taking 1 from the index centres the row on the screen: x is -340, 0 and 340 for indexes 0, 1
  // and 2.
  n.Anchor(0.5f, 0.5f)
      .At(kButtonGap * static_cast<float>(index - 1), kButtonsY)
      .Size(kButtonWidth, kButtonHeight)
      .Button()
      .Color(kTalentPlate)
      .Bind(view->Button)
      .Child("NameText",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -20)
                   .Size(260, 70)
                   .LocText(stat.key, 46)
                   .BestFit(24, 46)
                   .Bold()
                   .TextColor(AddButton::kNameColor)
                   .NoRaycast()
                   .Bind(view->NameText);
             })
      .Child("Icon",
             [&](UINode& i) {
               i.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -96).Size(110, 110).Image(stat.icon).NoRaycast().Bind(view->Icon);
             })
      .Child("LevelText",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -212)
                   .Size(260, 56)
                   .Text("", 36)
                   .BestFit(20, 36)
                   .TextColor(kInk)
                   .NoRaycast()
                   .Bind(view->LevelText);
             })
      .Child("ValueStrip",
             [&](UINode& s) {
               s.Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(0, 100)
                   .Size(260, 64)
                   .Image()
                   .Color(kValueStrip)
                   .NoRaycast()
                   .Child("AddValue", [&](UINode& t) {
                     t.Stretch(8, 0, 8, 0)
                         .Text("", 44)
                         .BestFit(22, 44)
                         .Bold()
                         .TextColor(engine::Color::White())
                         .NoRaycast()
                         .Bind(view->AddValue);
                   });
             })
      .Child("SpendPanel",
             [&](UINode& p) {
               p.Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(0, 20)
                   .Size(240, 64)
                   .Image()
                   .Color(kCardInner)
                   .NoRaycast()
                   .Bind(view->SpendPanel)
                   .HLayout(8)
                   .KeepChildSizes()
                   .Child("CoinIcon", [](UINode& c) { c.Size(48, 48).Image("Img_goty_gold").NoRaycast(); })
                   .Child("SpendValueText", [&](UINode& t) {
                     t.Size(170, 60)
                         .Text("", 38)
                         .BestFit(20, 38)
                         .Bold()
                         .TextColor(engine::Color::White())
                         .NoRaycast()
                         .Bind(view->SpendValueText);
                   });
             })
      .Child("IsSelectIcon",
             [&](UINode& i) {
               // Stands where the price row stands; ChangeState shows one of the two and hides the
               // other.
               i.Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(0, 22)
                   .Size(60, 60)
                   .Image()
                   .Color(AddButton::kMaxNameColor)
                   .NoRaycast()
                   .Bind(view->IsSelectIcon)
                   .Active(false);
             })
      .Child("TleetingEffect",
             [&](UINode& e) {
               // Stays off in the template; InitAddButtonEffect turns it on when the screen is set
               // up.
               e.Stretch().Bind(view->TleetingEffect).Active(false);
               Effect(e, {1, 0.95f, 0.7f, 0.6f}, 2, true);
             })
      .Child("UpgradeEffect",
             [&](UINode& e) {
               e.Anchor(0.5f, 1).At(0, -150).Size(200, 200);
               view->UpgradeEffect = Effect(e, {1, 0.85f, 0.4f, 1}, 0.5f, false);
             })
      .Child("MaxLevelEffect", [&](UINode& e) {
        e.Anchor(0.5f, 1).At(0, -150).Size(260, 260);
        view->MaxLevelEffect = Effect(e, {0.84f, 1, 0.29f, 1}, 0.8f, false);
      });
}

void BuildTrack(UINode& track, UITalent* panel) {
  using namespace Palette;
  namespace T = UI::UITalent;
  track.Anchor(0.5f, 0.5f).At(0, kTrackY).Size(IValueBarItem::MaxWidth, kTrackHeight);
  // The waiting item beyond the right edge stays out of sight.
  track.Add<engine::ui::RectMask2D>();
  track.Child("ValueBarBg", [&](UINode& bg) {
    bg.Anchor(0, 0.5f)
        .Pivot(0, 0.5f)
        .At(0, kBarY)
        .Size(IValueBarItem::MaxWidth, 36)
        .Image()
        .Color(kCardInner)
        .NoRaycast()
        .Child("ValueBar", [&](UINode& bar) {
          // The fill starts empty and is driven by SetPosition. The items have to be direct
          // children of this bar, since InitValueItemList finds them by walking its children.
          bar.Stretch()
              .Image()
              .Color(kGold)
              .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
              .NoRaycast()
              .Bind(panel->ValueBar);
          // Anchored to the bar's left end with a centred pivot, so an item's x is the distance of
          // its middle from the start of the track. The component that the builder returns is kept
          // in the panel's field.
          auto item = [&](const char* name, auto build, auto& field) {
            bar.Child(name, [&](UINode& n) {
              n.Anchor(0, 0.5f).Pivot(0.5f, 0.5f).At(0, 0);
              field = build(n);
            });
          };
          item("GoldAddItem", &T::GoldAddItem::BuildWidget, panel->GoldAddItem);
          item("GoldBonusItem", &T::GoldBonusItem::BuildWidget, panel->GoldBonusItem);
          item("StageItem", &T::StageItem::BuildWidget, panel->StageItem);
          // Last, so it is drawn over a milestone it stands on.
          item("CountItem", &T::CountItem::BuildWidget, panel->CountItem);
        });
  });
}

// The sign of x picks the corner as well as the offset: 120 hangs the button from the left edge,
// -120 from the right edge, both pointing inwards.
void CornerButton(UINode& n, float x, std::string_view key, MyButton*& field) {
  n.Anchor(x > 0 ? 0 : 1, 1)
      .At(x, -250)
      .Size(170, 120)
      .Button()
      .Color(Palette::kTabOff)
      .Bind(field)
      .Child("Label", [key](UINode& l) {
        l.Stretch(8, 4, 8, 4).LocText(key, 34).BestFit(18, 34).Bold().TextColor(Palette::kText).NoRaycast();
      });
}

}  // namespace

// ------------------------------------------------------------- add buttons

namespace UI::UITalent {

// Switches the parts that differ between a normal and a full button. Parts that are not bound are
// skipped.
void AddButton::ChangeState(bool isMax) {
  if (SpendPanel) SpendPanel->SetActive(!isMax);
  if (IsSelectIcon) IsSelectIcon->SetActive(isMax);
  if (auto* plate = gameObject()->GetComponent<engine::ui::Image>()) {
    const std::size_t i = isMax ? 1 : 0;
    // With no sprite for the state the plate keeps the one it has, and only the colour tells the
    // states apart.
    if (frameSprites[i]) plate->set_sprite(frameSprites[i]);
    plate->set_color(frameColors[i]);
  }
  // Written in both states, so for a button that is not full SetLevelValue has to be called after
  // this, or the label goes on saying it is full.
  if (LevelText) LevelText->set_text(UtilExtension::AsLocalization("满级"));
  if (AddValue) AddValue->set_color(isMax ? kMaxAddValueColor : engine::Color::White());
  if (NameText) NameText->set_color(isMax ? kMaxNameColor : kNameColor);
}

void AddButton::SetLevelValue(int level) {
  if (LevelText) LevelText->set_text(UtilExtension::AsLocalization("等级") + " " + std::to_string(level));
}

void AddButton::SetAddValue(double value) {
  if (AddValue) AddValue->set_text("+" + UtilFormat::Num2String(value));
}

void AddButton::SetSpendValue(double value, bool isRed) {
  if (!SpendValueText) return;
  SpendValueText->set_text(UtilFormat::Num2String(value));
  SpendValueText->set_color(isRed ? ColorHelper::FromColor(ColorHelper::EColorType::DangerousText)
                                  : engine::Color::White());
}

void AddButton::ResetSpendTextLayout() {
  // The text goes first, so that the row around it is then laid out with the text already settled.
  if (SpendValueText) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(SpendValueText->transform());
  if (SpendPanel) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(SpendPanel->transform());
}

void AddButton::AddClickEvent(std::function<void()> action) {
  // Listeners add up: a second call keeps the first action, and one tap then runs both.
  if (Button) Button->onClick().AddListener(std::move(action));
}

void AddButton::OnClick() {
  if (Button) Button->onClick().Invoke();
}

void AddButton::PlayEffect(bool isMaxLevel) {
  if (engine::fx::ParticleEffect* fx = isMaxLevel ? MaxLevelEffect : UpgradeEffect) fx->Play();
}

}  // namespace UI::UITalent

// ---------------------------------------------------------------- template

engine::GameObject* UITalent::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITalent>();
  root.Child("Background", [&](UINode& bg) {
    bg.Stretch().Image().Color(kScreen).Bind(panel->Background);
    bg.Child("StageText", [&](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -250)
          .Size(640, 120)
          .Text("", 80)
          .BestFit(36, 80)
          .Bold()
          .TextColor(kGold)
          .Bind(panel->StageText);
    });
    bg.Child("NewWorldButton", [&](UINode& b) { CornerButton(b, 120, LocKey("新世界"), panel->NewWorldButton); });
    bg.Child("PreviewButton", [&](UINode& b) { CornerButton(b, -120, LocKey("天赋之路"), panel->PreviewButton); });
    bg.Child("UIPlayerItem", [&](UINode& n) {
      n.At(0, 420).Size(360, 360);
      UIPlayerItem::BuildWidget(n);
      n.Bind(panel->UIPlayerItem);
    });
    bg.Child("RuleNextStateEffect", [&](UINode& e) {
      e.At(0, 420).Size(520, 520);
      panel->RuleNextStateEffect = Effect(e, {0.6f, 0.85f, 1, 1}, 1, false);
    });
    bg.Child("RuleUpgradeEffect", [&](UINode& e) {
      e.At(0, 420).Size(360, 360);
      panel->RuleUpgradeEffect = Effect(e, {1, 0.9f, 0.5f, 1}, 0.5f, false);
    });
    // Under the track: a tap beside an open tip closes it, a tap on another milestone opens that one.
    bg.Child("ClickMask", [&](UINode& m) {
      // Almost clear, so the player does not see it, yet still an image that covers the screen and
      // can take the tap. It is off until a milestone is tapped.
      m.Stretch().Image().Color({0, 0, 0, 0.01f}).Active(false);
      panel->ClickMask = m.Add<UIFullScreenPanel>();
      panel->ClickMask->oneClick = false;
      m.Bind(panel->ClickMask);
    });
    bg.Child("Track", [&](UINode& t) { BuildTrack(t, panel); });
    for (int i = 0; i < 3; ++i) bg.Child(std::string(kStats[i].name), [&](UINode& b) { BuildAddButton(b, panel, i); });
  });
  return root.go();
}

// ------------------------------------------------------------------ tables

const UITalent::Actions& UITalent::GetActions() {
  // Built on first use and then kept. The entries ask for the stage when they are called, so the
  // table needs no rebuild when the stage changes. The panel owns the table, so the captured this
  // lives as long as the entries do.
  if (actions_) return *actions_;
  actions_ = std::make_unique<Actions>();
  Actions& a = *actions_;
  // Entry i is stat i: HP, attack, defence; each reads the current stage when called.
  a.level = {[] { return Cur() ? Cur()->HpLv() : 0; }, [] { return Cur() ? Cur()->AtkLv() : 0; },
             [] { return Cur() ? Cur()->DefLv() : 0; }};
  // The bonus per level loses its fraction before it is multiplied: level 3 with a bonus of 2.5
  // gives 3 * 2 = 6, not 7.5. Without a stage the result is 0.
  a.add = {[] { return Cur() ? static_cast<double>(Cur()->HpLv()) * static_cast<int>(Cur()->BasicHpAdd) : 0.0; },
           [] { return Cur() ? static_cast<double>(Cur()->AtkLv()) * static_cast<int>(Cur()->BasicAtkAdd) : 0.0; },
           [] { return Cur() ? static_cast<double>(Cur()->DefLv()) * static_cast<int>(Cur()->BasicDefAdd) : 0.0; }};
  // No stage counts as full, so there is nothing to buy.
  a.isMax = {[] { return !Cur() || Cur()->IsMaxHpLv(); }, [] { return !Cur() || Cur()->IsMaxAtkLv(); },
             [] { return !Cur() || Cur()->IsMaxDefLv(); }};
  // False when there is no manager or when it turns the purchase down; AddButtonClickEvent then
  // stops before the task, the flight and the effects.
  a.update = {[] { return Talents() && Talents()->UpgradeHp(); }, [] { return Talents() && Talents()->UpgradeAtk(); },
              [] { return Talents() && Talents()->UpgradeDef(); }};
  // One entry per track layout, picked by StateType. Each layout is the one before it with the
  // last item moved to the front, which is also what the rotation at the end of DoBarAnimation
  // does, so a shifted track and a freshly opened one agree.
  a.valueBarData = {[this] {
                      Place(GoldAddItem, kLeft, Cur());
                      Place(GoldBonusItem, kMiddle, Cur());
                      Place(StageItem, kRight, Next());
                    },
                    [this] {
                      const TalentData* cur = Cur();
                      // The row changes only once the total is past the step: with a step of 10, a
                      // total of 10 still shows the current stage and 11 shows the next one. With
                      // no current stage the row is null.
                      const TalentData* r = cur && cur->TotalLv() > cur->Step() ? Next() : cur;
                      Place(StageItem, kLeft, r);
                      Place(GoldAddItem, kMiddle, r);
                      Place(GoldBonusItem, kRight, r);
                    },
                    [this] {
                      Place(GoldBonusItem, kLeft, Cur());
                      Place(StageItem, kMiddle, Next());
                      Place(GoldAddItem, kRight, Next());
                    }};
  // Indexed by the reaction that OnMilestone works out: 0 hands out coins, 1 opens the skill
  // pop-up, 2 the ascendant pop-up. Entries 0 and 1 read trained without a test, so it must not be
  // null.
  a.ui = {[](const TalentData* trained, const TalentData*) {
            UIReward::ToShowWithGetAllReward(RewardData(RewardID::金币, static_cast<int>(trained->CoinReward)));
          },
          [](const TalentData* trained, const TalentData*) {
            auto record = std::make_shared<UITalentSkillData>();
            record->Data = trained->EffectData();
            if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UITalentSkill>(UILevel::PopUI, std::move(record));
          },
          [](const TalentData* trained, const TalentData* next) {
            auto record = std::make_shared<UITalentAscendantData>();
            record->Cur = trained;
            record->Next = next;
            if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UITalentAscendant>(UILevel::PopUI, std::move(record));
          }};
  return a;
}

// ---------------------------------------------------------------- lifecycle

void UITalent::OnInit(const UIPanelDataPtr& data) {
  // The order matters. InitValueItemBar gives the milestones their places, InitValueItemList sorts
  // them by those places, and InitClickEvent attaches its handlers to the items in that list.
  UIBaseOf::OnInit(data);
  InitValueItemBar();
  InitValueItemList();
  InitClickEvent();
  RefreshStageName();
  InitAddButtonEffect();
}

// Reads levels, price and position afresh from the managers, so what is shown does not depend on
// events that came earlier.
void UITalent::OnShow() {
  UIBaseOf::OnShow();
  DoValueItemsAnimation();
  ReflushAddButtons();
  ResetPosition();
  if (UIPlayerItem) UIPlayerItem->Init(false);
}

void UITalent::OnClose() {
  // Comes first, so the slides, shifts and pulses kept under this type are dropped before the
  // screen is taken apart. The loop below counts down because recycling may take a child out of
  // Background, which would shift the indexes after it.
  TweenCacheHelper::ClearTypeCache<UITalent>();
  // A "+1" still on its way goes back to its pool, not down with the screen.
  if (Background)
    for (int i = Background->childCount() - 1; i >= 0; --i)
      if (auto* item = Background->GetChild(i)->gameObject()->GetComponent<LevelAddItem>(); item && item->IsActive)
        item->RecycleSelf();
  // InitClickEvent adds listeners to these two buttons; taking them off here keeps them from
  // piling up if the screen is set up again.
  for (MyButton* b : {NewWorldButton, PreviewButton}) {
    if (!b) continue;
    b->onClick().RemoveAllListeners();
    engine::DOKill(b->transform());
  }
  UIBaseOf::OnClose();
}

void UITalent::InitValueItemBar() {
  if (TalentManager* talents = Talents()) {
    const int layout = talents->StateType();
    // The clamp keeps a state outside 0 to 2 inside the table: -1 uses the first layout, 5 the
    // last.
    GetActions().valueBarData[static_cast<std::size_t>(std::clamp(layout, 0, 2))]();
  }
  if (CountItem) CountItem->SetData(Cur());
}

// Sets place and row together, so an item never stands in a new slot with the old slot's data. The
// row may be null, as Cur and Next can be, and is passed on as it is.
void UITalent::Place(IValueBarItem* item, float fraction, const TalentData* row) {
  if (!item) return;
  item->SetPosXByPercentage(fraction);
  item->SetData(row);
}

void UITalent::InitValueItemList() {
  // Cleared first, so a repeated call does not list an item twice. Without a bar both lists stay
  // empty, and DoBarAnimation then does nothing.
  _valueItemList.clear();
  _interactionItemList.clear();
  engine::RectTransform* bar = ValueBar ? ValueBar->transform() : nullptr;
  if (!bar) return;
  for (int i = 0; i < bar->childCount(); ++i) {
    engine::GameObject* child = bar->GetChild(i)->gameObject();
    auto* item = child->GetComponent<IValueBarItem>();
    if (!item) continue;
    _valueItemList.push_back(item);
    // The counter is pulsed with the others but is no milestone: it must stay out of the list that
    // is sorted into left, middle and right, shifted and given tips.
    if (static_cast<IValueBarItem*>(CountItem) != item) _interactionItemList.push_back(item);
  }
  ReSortInteractionItemList();
}

void UITalent::ReSortInteractionItemList() {
  // DoBarAnimation takes entries 0, 1 and 2 as left, middle and right, so the list has to follow
  // x. The order in which the template builds the children does not match every layout.
  std::stable_sort(_interactionItemList.begin(), _interactionItemList.end(), [](IValueBarItem* a, IValueBarItem* b) {
    return a->RectTransform()->anchoredPosition().x < b->RectTransform()->anchoredPosition().x;
  });
}

void UITalent::InitClickEvent() {
  if (ClickMask) {
    // Walks the list as it is at the moment of the tap, so a track shift in between does no harm.
    // The mask then switches itself off, so it no longer covers what lies under it.
    ClickMask->AddOnClickEvent([this] {
      for (IValueBarItem* item : _interactionItemList) item->DoHideTip();
      if (ClickMask) ClickMask->gameObject()->SetActive(false);
    });
  }
  // Tapping a milestone raises the mask, which gives the next tap beside it something to hit.
  for (IValueBarItem* item : _interactionItemList)
    item->AddClickEvent([this] {
      if (ClickMask) ClickMask->gameObject()->SetActive(true);
    });
  if (NewWorldButton)
    NewWorldButton->onClick().AddListener([] {
      if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("新世界描述"));
    });
  if (PreviewButton)
    PreviewButton->onClick().AddListener([] {
      if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UITalentPreview>(UILevel::PopUI);
    });
  // The index is captured by value, since each handler needs its own button's number after the
  // loop has ended.
  for (int i = 0; i < 3; ++i)
    if (auto* b = addButtons[static_cast<std::size_t>(i)]) b->AddClickEvent([this, i] { AddButtonClickEvent(i); });
}

void UITalent::RefreshStageName() {
  TalentData* stage = Cur();
  // Without a stage the name is emptied, so an old one does not stay on screen.
  if (StageText) StageText->set_text(stage ? stage->StageName() : std::string());
}

void UITalent::InitAddButtonEffect() {
  for (auto* b : addButtons)
    if (b && b->TleetingEffect) b->TleetingEffect->SetActive(true);
}

// ------------------------------------------------------------ counter place

void UITalent::SetPosition(float fraction) {
  if (CountItem) CountItem->SetPosXByPercentage(fraction);
  if (ValueBar) ValueBar->set_fillAmount(fraction);
}

void UITalent::ResetPosition() {
  // The jump, with no tween. It also gives the counter its row, which DoPosition leaves alone
  // because the number has to wait for the flying "+1".
  _position = Talents() ? Talents()->ItemPosition() : 0.1f;
  SetPosition(_position);
  if (CountItem) CountItem->SetData(Cur());
}

void UITalent::DoPosition() {
  const float target = Talents() ? Talents()->ItemPosition() : 0.1f;
  // Skips the slide when the two places are equal but for rounding. The margin grows with the
  // values, about 4e-7 at 0.4; the tiny second term keeps it above zero when both are 0.
  const float scale = std::max(std::fabs(_position), std::fabs(target));
  if (std::fabs(target - _position) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8)) return;
  const float from = _position;
  // Set before the slide runs, so Position() already gives the goal while the counter is still
  // moving. The shared value carries the place in between, and a purchase made during the slide
  // starts the next one from this goal.
  _position = target;
  auto value = std::make_shared<float>(from);
  engine::Tween slide = engine::Tweens::To(
      this, [value] { return *value; },
      [this, value](float v) {
        *value = v;
        SetPosition(v);
      },
      target, kSlideSeconds);
  TweenCacheHelper::AsTypeCache<UITalent>(std::move(slide.SetEase(engine::Ease::Linear)));
}

void UITalent::DoValueItemsAnimation() {
  // Works on a copy, so the sort leaves the member list as it was.
  std::vector<IValueBarItem*> items = _valueItemList;
  std::stable_sort(items.begin(), items.end(), [](IValueBarItem* a, IValueBarItem* b) {
    return a->RectTransform()->anchoredPosition().x < b->RectTransform()->anchoredPosition().x;
  });
  engine::Tween s = engine::Tweens::Sequence();
  for (IValueBarItem* item : items) {
    // An item can be destroyed before its turn, so the callback tests the weak pointer and only
    // then uses the raw one. The gap comes before each pulse: the first is at 0.2 s, the second at
    // 0.4 s.
    engine::Weak<engine::RectTransform> alive(item->RectTransform());
    s.AppendInterval(kPulseGap).AppendCallback([item, alive] {
      if (alive.Get()) item->DoAnimation();
    });
  }
  TweenCacheHelper::AsTypeCache<UITalent>(std::move(s));
}

// ------------------------------------------------------------------ buttons

void UITalent::ReflushAddButtons() {
  TalentData* stage = Cur();
  if (!stage) return;
  const Actions& a = GetActions();
  // The label shows whole coins while the test below uses the full price: at 10.5 with 10 coins
  // the button reads 10 and is red.
  const double price = static_cast<int>(stage->UpgradePrice);
  // Red exactly when the payment would be refused.
  const bool short_ = GameEntry::Data()->Coin() < static_cast<double>(stage->UpgradePrice);
  for (std::size_t i = 0; i < 3; ++i) {
    UI::UITalent::AddButton* b = addButtons[i];
    if (!b) continue;
    // Normal state first, then the texts, then the full state if it applies. ChangeState writes
    // the level label each time, so SetLevelValue must follow the first call, and the second puts
    // the full mark back.
    b->ChangeState(false);
    b->SetAddValue(a.add[i]());
    b->SetSpendValue(price, short_);
    b->SetLevelValue(a.level[i]());
    if (a.isMax[i]()) b->ChangeState(true);
    // Last, because the layout has to be worked out from the new price text.
    b->ResetSpendTextLayout();
  }
}

// Buys one training, with the checks first: index, stage, full level, purse. Once the purchase has
// gone through, the task is counted, the "+1" takes off, the counter slides and the button's
// effect plays.
void UITalent::AddButtonClickEvent(int index) {
  if (index < 0 || index >= 3) return;
  const auto i = static_cast<std::size_t>(index);
  const Actions& a = GetActions();
  TalentData* stage = Cur();
  if (!stage || a.isMax[i]()) return;
  // The same test as the payment's: a fractional price the purse just
  // misses is refused here, not counted as a training that never happened.
  if (GameEntry::Data()->Coin() < static_cast<double>(stage->UpgradePrice)) {
    DataManager::OpenShortfallPopup(DataManager::Shortfall::Coin);
    return;
  }
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kUpgradeSound);
  // Past this line the manager exists, since the entry returns true only through it; the total
  // below is read without another test for that reason.
  if (!a.update[i]()) return;
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::升级天赋, 1);
  UI::UITalent::AddButton* button = addButtons[i];
  PoolManager* pool = GameEntry::Pool();
  if (LevelAddItem* flying = pool && Background && button ? pool->CreateObj<LevelAddItem>(Background) : nullptr) {
    // Taken now and carried by the flight, so when two trainings are bought quickly each arrival
    // sets the number of its own purchase. The weak pointer covers a counter that is gone by then.
    const int total = Talents()->TotalTalentLv();
    engine::Weak<UI::UITalent::CountItem> counter(CountItem);
    flying->DoMove(button->Icon, CountItem ? CountItem->transform() : nullptr, [counter, total] {
      // The number changes only when the "+1" arrives.
      if (UI::UITalent::CountItem* c = counter.Get()) c->SetCount(total);
    });
  }
  DoPosition();
  // Asked again after the purchase, so the training that fills the stat plays the full effect and
  // not the usual one.
  if (button) button->PlayEffect(a.isMax[i]());
}

// ---------------------------------------------------------------- the track

void UITalent::SetValueItemData(IValueBarItem* item) {
  TalentManager* talents = Talents();
  if (!item || !talents) return;
  // Matches the tables in GetActions: in layout 0 only the stage item shows the next stage, while
  // in the other layouts an item that has just been sent round belongs to it.
  const bool next = talents->StateType() != 0 || item == static_cast<IValueBarItem*>(StageItem);
  item->SetData(next ? Next() : Cur());
}

void UITalent::DoBarAnimation() {
  // The shift is written for exactly three milestones, listed from left to right.
  if (_interactionItemList.size() != 3) return;
  IValueBarItem* left = _interactionItemList[0];
  IValueBarItem* middle = _interactionItemList[1];
  IValueBarItem* right = _interactionItemList[2];
  // Moves the track on by two milestones in 0.45 s. Every leg runs at the same speed (0.6 in 0.225
  // s, 0.2 in 0.075 s, 0.4 in 0.15 s), so the joined pieces look like one steady motion. The old
  // right item ends at 0.4 and the old left one at 0.8.
  engine::Tween s = engine::Tweens::Sequence();
  s.Append(Slide(left, kLeft, -0.2f, kShiftOut))
      .Join(Slide(middle, kMiddle, 0.2f, kShiftOut))
      .Join(Slide(right, kRight, 0.6f, kShiftOut))
      .AppendCallback([this, left] {
        // Changed at -0.2, past the left end, and then moved to the right end, from where it comes
        // back in as the new middle item.
        SetValueItemData(left);
        left->SetPosXByPercentage(1.0f);
      })
      .Append(Slide(left, 1.0f, kMiddle, kShiftIn))
      .Join(Slide(middle, 0.2f, 0.0f, kShiftIn))
      .Join(Slide(right, 0.6f, kLeft, kShiftIn))
      .Append(Slide(middle, 0.0f, -0.4f, kShiftLeave))
      .AppendCallback([this, middle] {
        // This item has left at -0.4 and becomes the waiting one. The rotation turns left, middle,
        // right into right, left, middle, which is the new order on the track; the next shift
        // starts the waiting item from 1.2 whatever its place.
        SetValueItemData(middle);
        std::rotate(_interactionItemList.rbegin(), _interactionItemList.rbegin() + 1, _interactionItemList.rend());
      });
  TweenCacheHelper::AsTypeCache<UITalent>(std::move(s));
}

// ------------------------------------------------------------------- events

void UITalent::OnMilestone(const TalentData* trained, const TalentData* next) {
  if (!trained) return;
  const int step = trained->Step();
  // Guards the division below.
  if (step <= 0) return;
  // Rounds total / step up and takes 1. With a step of 10, totals 1 to 10 give 0, 11 to 20 give 1
  // and 21 to 30 give 2. A total of 0 gives -1 and 31 gives 3, and both are dropped.
  const int reaction = (trained->TotalLv() + step - 1) / step - 1;
  if (reaction < 0 || reaction > 2) return;
  GetActions().ui[static_cast<std::size_t>(reaction)](trained, next);
}

void UITalent::DoEvent(int eventID, const EventArgs& args) {
  switch (static_cast<EventID>(eventID)) {
    case EventID::RefreshDataUI: ReflushAddButtons(); break;
    case EventID::RefreshTalent:
      if (RuleUpgradeEffect) {
        // Stopped first, so that with quick purchases each one starts the burst from the
        // beginning.
        RuleUpgradeEffect->Stop(true, true);
        RuleUpgradeEffect->Play();
      }
      ReflushAddButtons();
      break;
    case EventID::TalentStateUp:
      if (RuleNextStateEffect) {
        RuleNextStateEffect->Stop(true, true);
        RuleNextStateEffect->Play();
      }
      ReflushAddButtons();
      RefreshStageName();
      break;
    case EventID::TalentRefreshUIBar: DoBarAnimation(); break;
    case EventID::TalentShowUI:
      // Both the argument and the pointer in it are tested, as either can be missing. The next
      // stage is optional and goes on as null when it was not sent.
      if (const auto* trained = EventArg<TalentData*>(args, 0); trained && *trained) {
        const auto* next = EventArg<TalentData*>(args, 1);
        OnMilestone(*trained, next ? *next : nullptr);
      }
      break;
    default: break;
  }
}

}  // namespace Ostrel
