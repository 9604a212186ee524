/*
 * Lets the player place, replace or remove the blessing in one slot of a hero. Opening collects
 * the candidate skills, builds a row for each and selects the first. A row switched on reports its
 * skill to the panel, which remembers it in CurSkillData and turns the button into equip or
 * unequip. The button writes the choice to the hero's records and closes the panel. The opener's
 * record supplies the hero, the slot index and the slot's skill at opening; that skill stays
 * unchanged here and decides between equip and unequip. Closing detaches the listener and clears
 * the rows before the opener's callback runs.
 */
#include "screens/hero/role/ui_role_blessing_setup.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "screens/hero/role/hero_sprites.h"

namespace Ostrel {

namespace {

constexpr float kSetupCardWidth = 960;
constexpr float kSetupCardHeight = 1500;
constexpr engine::Color kSelected{0.98f, 0.78f, 0.3f, 1};

// What a candidate list holds: the skill, its level, whether it is the slot's own.
struct Candidate {
  std::shared_ptr<SkillData> skill;
  int level = 0;
  bool selected = false;
};

// Lists the slot's own skill first, then the evolved skills of owned heroes in table order,
// leaving out those already placed on this hero. For example, with A in the edited slot, B in
// another, and owned heroes offering A, B, C and D, the list is A, C, D.
std::vector<Candidate> Candidates(const UIRoleBlessingSetupData& data) {
  std::vector<Candidate> list;
  const std::shared_ptr<SkillData>& slot = data.SlotSkillData;
  // Added before the table is needed, so the current blessing can still be removed when no table
  // is available. Its level falls back to 0 without a skill manager.
  if (slot) {
    const SkillManager* skills = GameEntry::Skill();
    list.push_back({slot, skills ? skills->GetTravelSkillLv(*slot) : 0, true});
  }
  DataManager* tables = GameEntry::Data();
  if (!tables || !data.TravelerData) return list;
  // Every blessing already on the edited hero, whichever slot holds it.
  std::vector<std::string> placed;
  for (const auto& s : data.TravelerData->SlotSkillDatas())
    if (s) placed.push_back(s->ID);
  for (TravelerData& hero : tables->GetAllTravelerData()) {
    if (!hero.HasGet()) continue;
    std::shared_ptr<SkillData> skill = hero.NewSkill();
    if (!skill) continue;
    // The slot's own skill is already at the top of the list. Skills are matched by ID, so two
    // objects for the same skill still count as one.
    if (slot && skill->ID == slot->ID) continue;
    if (std::find(placed.begin(), placed.end(), skill->ID) != placed.end()) continue;
    list.push_back({std::move(skill), hero.NewSkillLevel(), false});
  }
  return list;
}

}  // namespace

// ------------------------------------------------------------ a candidate

engine::GameObject* BlessingSetupBar::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight);
  auto* bar = root.Add<BlessingSetupBar>();
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image().Color(kCellPlate);
    bar->Bg = bg.Add<engine::ui::Toggle>();
    bg.Child("Selected", [&](UINode& on) {
      // The toggle's mark: a gold rim round the row.
      on.Stretch(-6, -6, -6, -6).Image().Color(kSelected).NoRaycast();
      on.rect()->SetAsFirstSibling();
      bar->Bg->set_graphic(on.Get<engine::ui::Graphic>());
    });
    // Covers the middle of the selection mark, so only the 6 units by which the mark exceeds the
    // row on each side remain visible. It has to come after the mark in child order.
    bg.Child("Plate", [](UINode& p) { p.Stretch().Image().Color(kCellPlate).NoRaycast(); });
    bar->Bg->onValueChanged().AddListener([bar](bool on) { bar->OnSelectClick(on); });
  });
  // The parts from here on lie over Bg as its siblings, not its children, so each image and text
  // refuses raycasts. Without that, a tap on an icon or a text would not reach the toggle.
  root.Child("Frame", [&](UINode& f) {
    f.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 10).Size(160, 160).Image().Color(engine::Color::White()).NoRaycast();
    f.Bind(bar->Frame);
    f.Child("Icon", [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(bar->Icon); });
  });
  root.Child("RoleContaner", [&](UINode& r) {
    r.Anchor(0, 0.5f).Pivot(0, 0.5f).At(120, -60).Size(84, 84).Image().Color(engine::Color::White()).NoRaycast();
    r.Bind(bar->RoleContaner);
    r.Child("RoleIcon", [&](UINode& i) { i.Stretch(8, 8, 8, 8).Image().NoRaycast().Bind(bar->RoleIcon); });
  });
  root.Child("SkillName", [&](UINode& t) {
    t.Anchor(0, 1)
        .Pivot(0, 1)
        .At(230, -18)
        .Size(520, 60)
        .Text("", 40, engine::ui::TextAnchor::MiddleLeft)
        .BestFit(20, 40)
        .Bold()
        .NoRaycast()
        .TextColor(kGold)
        .Bind(bar->SkillName);
  });
  root.Child("DesText", [&](UINode& t) {
    t.Anchor(0, 0)
        .Pivot(0, 0)
        .At(230, 18)
        .Size(600, 118)
        .Text("", 28, engine::ui::TextAnchor::UpperLeft)
        .BestFit(16, 28)
        .NoRaycast()
        .TextColor(kText)
        .Bind(bar->DesText);
  });
  root.Child("IsSelectContainer", [&](UINode& s) {
    s.Anchor(1, 1).Pivot(1, 1).At(-14, -14).Size(150, 50).Image().Color({0.2f, 0.55f, 0.9f, 1}).NoRaycast();
    s.Bind(bar->IsSelectContainer);
    s.Child("Label", [](UINode& l) {
      l.Stretch(6, 2, 6, 2).LocText("已装备", 30).BestFit(16, 30).Bold().NoRaycast().TextColor(engine::Color::White());
    });
  });
  return root.go();
}

// The types are written with their namespace because the class has a member called SkillData,
// which hides the type of that name here. isSelect controls only the "已装备" badge; whether the
// toggle is on is up to the caller.
void BlessingSetupBar::SetData(std::shared_ptr<Ostrel::SkillData> skill, int lv, bool isSelect,
                               std::function<void(const std::shared_ptr<Ostrel::SkillData>&)> onSelect,
                               engine::ui::ToggleGroup* group) {
  if (Bg) {
    // A reused row may still be on from its last use. It is switched off before it joins the
    // group, so it doesn't enter as a second selected row, and silently, so no selection code runs
    // during filling.
    Bg->SetIsOnWithoutNotify(false);
    Bg->set_group(group);
  }
  SkillData = std::move(skill);
  OnSelect = std::move(onSelect);
  if (!SkillData) return;
  HeroSprites::Set(Frame, SkillData->IconFrameName);
  HeroSprites::Set(Icon, SkillData->IconName);
  if (SkillName)
    SkillName->set_text(SkillData->Name() + " " + UtilExtension::AsLocalization("等级") + std::to_string(lv));
  const SkillManager* skills = GameEntry::Skill();
  // The portrait and the description come from the hero whose evolved skill this is, not from the
  // hero being edited. If no owner is found, those widgets are left alone.
  if (const TravelerData* owner = skills ? skills->GetTravelerDataByNewSkill(*SkillData) : nullptr) {
    HeroSprites::Set(RoleContaner, owner->IconFrame);
    HeroSprites::Set(RoleIcon, owner->IconName);
    if (DesText) DesText->set_text(owner->CurNewSkillDes());
  }
  if (IsSelectContainer) IsSelectContainer->SetActive(isSelect);
}

// The toggle reports both directions, and choosing another row switches the previous one off.
// Ignoring that half means the panel hears only about the new choice.
void BlessingSetupBar::OnSelectClick(bool isOn) {
  if (!isOn) return;
  if (Bg) {
    engine::RectTransform* rect = Bg->transform();
    // A tap during a running pulse would otherwise start from a partly shrunken scale and come
    // back to it. After the reset, the two yoyo loops go from 1 to 0.9 and back to 1 in 0.3
    // seconds.
    engine::DOKill(rect);
    rect->set_localScale({1, 1, 1});
    engine::DOScale(rect, 0.9f, 0.15f).SetEase(engine::Ease::InOutQuad).SetLoops(2, engine::LoopType::Yoyo);
  }
  if (OnSelect) OnSelect(SkillData);
}

void BlessingSetupBar::OnRecycle() {
  if (Bg) {
    // Takes the row out of the group so that a pooled row no longer takes part in the selection,
    // then stops the pulse and restores full size for the next use.
    Bg->set_group(nullptr);
    engine::DOKill(Bg->transform());
    Bg->transform()->set_localScale({1, 1, 1});
  }
  SkillData.reset();
  // The callback captures the panel, so an idle row must not hold on to it.
  OnSelect = nullptr;
  PoolObj::OnRecycle();
}

// ------------------------------------------------------------ the pop-up

engine::GameObject* UIRoleBlessingSetup::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRoleBlessingSetup>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kSetupCardWidth, kSetupCardHeight)
                                           .Card("Background")
                                           .CloseName("CloseButton")
                                           .Title("祝福")
                                           .MaskCatcher());
  frame.mask.Bind(panel->Mask);
  panel->catcher_ = frame.mask.Get<UIFullScreenPanel>();
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  card.Child("ScrollView", [&](UINode& sv) {
    // The button below reaches from 60 to 200 above the card's lower edge, so the bottom inset of
    // 240 leaves a gap of 40 between it and the list.
    sv.Stretch(40, 240, 40, 150);
    sv.VerticalScroll([&](UINode& c) {
        c.VLayout(20).KeepChildSizes();
        c.Get<engine::ui::VerticalLayoutGroup>()->set_padding({0, 0, 10, 10});
        c.Add<PooledList<BlessingSetupBar>>()->popInSeconds = 0;
        c.Bind(panel->Bars);
      }).Bind(panel->ScrollView);
    panel->Group = sv.Add<engine::ui::ToggleGroup>();
    // Scrolling stays off until the opening animation has finished; OnOpen turns it back on.
    panel->ScrollView->set_enabled(false);
  });
  card.Child("InteractButton", [&](UINode& b) {
    b.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 60)
        .Size(380, 140)
        .Button("Bt_goty_green5")
        .Bind(panel->InteractButton)
        .OnClick([panel] { panel->OnInteractClick(); });
    b.Child("InteractText", [&](UINode& l) {
      l.Stretch(10, 8, 10, 8)
          .Text("", 52)
          .BestFit(24, 52)
          .Bold()
          .NoRaycast()
          // Dark on the light button sprites.
          .TextColor(Palette::kInk)
          .Bind(panel->InteractText);
    });
  });
  return root.go();
}

void UIRoleBlessingSetup::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  // Switched off again on each opening, since the completion callback of an earlier one may have
  // left it on.
  if (ScrollView) ScrollView->set_enabled(false);
  engine::Weak<UIRoleBlessingSetup> self(this);
  // The panel can be closed before the animation ends, so the callback checks a weak reference
  // before it touches the scroll view.
  PopupFrame::PopIn(this, Mask, Background).OnComplete([self] {
    if (UIRoleBlessingSetup* panel = self.Get(); panel && panel->ScrollView) panel->ScrollView->set_enabled(true);
  });
  Init();
}

void UIRoleBlessingSetup::Init() {
  CurSkillData = Data()->SlotSkillData;
  auto close = [this] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
  };
  if (catcher_) catcher_->AddOnClickEvent(close);
  // A nonzero id means the listener is attached, which keeps a repeated Init from adding a second
  // one. OnClose removes it and sets the id back to 0.
  if (CloseButton && !closeListener_) closeListener_ = CloseButton->onClick().AddListener(close);
  std::vector<Candidate> list = Candidates(*Data());
  // With no candidates there is nothing to equip or remove, so the button is hidden.
  if (InteractButton) InteractButton->gameObject()->SetActive(!list.empty());
  if (!Bars) return;
  // Taken before the list is moved into the row builder below, after which its size could no
  // longer be relied on.
  const int count = static_cast<int>(list.size());
  Bars->Build(count, [this, list = std::move(list)](BlessingSetupBar& bar, int i) {
    if (i >= static_cast<int>(list.size())) return;
    const Candidate& c = list[static_cast<std::size_t>(i)];
    bar.SetData(
        c.skill, c.level, c.selected, [this](const std::shared_ptr<SkillData>& s) { OnSkillChange(s); }, Group);
    // The first row starts selected.
    if (i == 0) {
      // Both calls are silent, so the first row is marked without the tap pulse. OnSkillChange is
      // therefore called directly to set the button and CurSkillData; the button starts as "卸下" if
      // the slot held a skill and as "装备" otherwise.
      if (bar.Bg) bar.Bg->SetIsOnWithoutNotify(true);
      if (Group && bar.Bg) Group->NotifyToggleOn(bar.Bg, false);
      OnSkillChange(c.skill);
    }
  });
}

void UIRoleBlessingSetup::OnSkillChange(const std::shared_ptr<SkillData>& skill) {
  // Comparing pointers is enough because the first candidate shares the very object held in the
  // record, and Candidates drops other entries with its ID. The null test keeps a missing skill
  // from matching an empty slot and reading as unequip.
  const bool unequip = skill && skill == Data()->SlotSkillData;
  if (InteractButton)
    HeroSprites::Set(InteractButton->gameObject()->GetComponent<engine::ui::Image>(),
                     unequip ? "Bt_goty_blue5" : "Bt_goty_green5", AtlasType::UIPanelAtlas);
  if (InteractText) InteractText->set_text(UtilExtension::AsLocalization(unequip ? LocKey("卸下") : LocKey("装备")));
  CurSkillData = skill;
}

void UIRoleBlessingSetup::OnInteractClick() {
  UIRoleBlessingSetupData* data = Data();
  TravelerData* hero = data->TravelerData;
  if (!hero || !CurSkillData) return;
  // Choosing the skill the slot already holds means removing it; any other choice is placed in the
  // slot.
  if (data->SlotSkillData && CurSkillData->ID == data->SlotSkillData->ID) {
    hero->UnloadSlotSkill(data->Index);
  } else {
    const SkillManager* skills = GameEntry::Skill();
    const TravelerData* owner = skills ? skills->GetTravelerDataByNewSkill(*CurSkillData) : nullptr;
    // Placing a blessing takes two skills, the owner's old one and the evolved one, so the owner
    // is looked up first to get the old form. When this returns early, the panel stays open and
    // nothing is written.
    std::shared_ptr<SkillData> old = owner ? owner->OldSkill() : nullptr;
    // A skill without its owner's old form cannot be placed: the slot keeps both.
    if (!old) return;
    hero->SetSlotSkill(*old, *CurSkillData, data->Index);
  }
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIRoleBlessingSetup::OnClose() {
  if (CloseButton) {
    engine::DOKill(CloseButton->transform());
    // The listener captures this panel, so it must not stay on the button after closing. Clearing
    // the id below lets the next Init attach a new one.
    if (closeListener_) CloseButton->onClick().RemoveListener(closeListener_);
  }
  if (InteractButton) engine::DOKill(InteractButton->transform());
  closeListener_ = 0;
  if (Mask) engine::DOKill(Mask);
  TweenCacheHelper::ClearTypeCache<UIRoleBlessingSetup>();
  if (Bars) Bars->Clear();
  // Runs on every close, whether or not anything changed. By now the button handler has already
  // updated the hero's records, so the slot item that opened the panel redraws itself from the new
  // state.
  if (Data()->OnClose) Data()->OnClose();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
