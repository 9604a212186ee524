/*
 * Shows a hero's blessing slots and the rows of the blessing tab, and sends a tap on either to the
 * matching pop-up. The builders create the widgets and store pointers to them in the component;
 * Init and SetData later fill those widgets from the hero's records and keep the hero pointer for
 * taps. A tap hands the pop-up a record whose OnClose callback refreshes the item that opened it,
 * so a slot or row catches up with changes made there. The tab itself fills its rows from the hero
 * table and slides in and out by tweening its vertical position.
 */
#include "screens/hero/role/ui_role_blessing.h"

#include <memory>
#include <utility>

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
#include "data/skills/skill_data.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/hero/role/hero_sprites.h"
#include "screens/hero/role/ui_role_blessing_setup.h"
#include "screens/hero/role/ui_role_skill_evolution.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::kRedPoint;

// Used for a locked slot as well as an empty one, so a skill recorded in a locked slot doesn't
// show through its frame.
constexpr std::string_view kEmptyFrame = "Img_goty_gezi1";

// The last two parameters are references to the caller's pointer fields, filled by Bind while the
// child is built. Anchor and pivot both sit at the left middle, so x is the gap between the
// parent's left edge and the frame's. The icon is inset by 12 on each side: a frame of 170 holds
// an icon of 146, one of 90 an icon of 66.
void IconWithFrame(UINode& parent, const char* name, float x, float size, engine::ui::Image*& frame,
                   engine::ui::Image*& icon) {
  parent.Child(name, [&](UINode& f) {
    f.Anchor(0, 0.5f).Pivot(0, 0.5f).At(x, 0).Size(size, size).Image().Color(engine::Color::White()).NoRaycast();
    f.Bind(frame);
    f.Child("Icon", [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(icon); });
  });
}

}  // namespace

// ------------------------------------------------------------ a slot item

UIRoleBlessingItem* UIRoleBlessingItem::Make(UINode& parent, std::string name) {
  using namespace Palette;
  UIRoleBlessingItem* item = nullptr;
  parent.Child(std::move(name), [&](UINode& n) {
    n.Size(170, 170).Button().Color(engine::Color::White());
    item = n.Add<UIRoleBlessingItem>();
    // The pointer is captured by value because the click handler outlives this function's local
    // variable.
    n.Bind(item->imgFrame).OnClick([item] { item->OnClick(); });
    n.Child("imgIcon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(item->imgIcon); });
    n.Child("objAdd",
            [&](UINode& a) { a.Stretch().Text("+", 110).Bold().NoRaycast().TextColor(kGold).Bind(item->objAdd); });
    n.Child("objLock", [&](UINode& l) {
      // The cover takes no raycasts, so a tap on a locked slot still reaches the button underneath
      // and OnClick can answer with the required level.
      l.Stretch().Image().Color({0, 0, 0, 0.55f}).NoRaycast().Bind(item->objLock);
      l.Child("LockIcon", [](UINode& i) {
        i.At(0, 22).Size(52, 44).Image().Color(kMuted).NoRaycast();
        i.Child("Shackle", [](UINode& s) {
          s.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, -2).Size(30, 22).Image().Color(kMuted).NoRaycast();
        });
      });
      l.Child("LevelText", [&](UINode& t) {
        t.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 10)
            .Size(160, 56)
            .Text("", 34)
            .BestFit(18, 34)
            .Bold()
            .NoRaycast()
            .TextColor(kText)
            .Bind(item->LevelText);
      });
    });
  });
  return item;
}

// Draws the slot's content first and then lets the lock state override it. It can run repeatedly
// on one item, which is how the slot is redrawn after the setup pop-up closes. With null data it
// only stores the arguments and leaves the widgets as they were.
void UIRoleBlessingItem::Init(TravelerData* data, int index) {
  Data = data;
  Index = index;
  if (!data) return;
  const auto slots = data->SlotSkillDatas();
  const std::shared_ptr<SkillData> skill = index >= 0 && index < static_cast<int>(slots.size())
                                               ? slots[static_cast<std::size_t>(index)]
                                               : nullptr;
  // An index outside the slot list, a null entry and a skill with an empty ID all count as an
  // empty slot.
  const bool empty = !skill || skill->ID.empty();
  if (objAdd) objAdd->SetActive(empty);
  if (imgIcon) imgIcon->gameObject()->SetActive(!empty);
  if (empty) {
    HeroSprites::Set(imgFrame, kEmptyFrame);
  } else {
    HeroSprites::Set(imgFrame, skill->IconFrameName);
    HeroSprites::Set(imgIcon, skill->IconName);
  }
  // The first slot has no level condition, so it is done here and TargetLv is not touched.
  if (index == 0) {
    if (objLock) objLock->SetActive(false);
    return;
  }
  if (index == 1) TargetLv = kSlot1Level;
  else if (index == 2) TargetLv = kSlot2Level;
  else return;
  // The bound is inclusive: slot 1 opens at exactly level 50 and is still locked at 49. The cover
  // is hidden explicitly because an earlier Init may have shown it for a lower level or another
  // hero.
  if (data->Level() >= TargetLv) {
    if (objLock) objLock->SetActive(false);
    return;
  }
  // From here the slot is locked, which undoes the frame, icon or plus sign set above.
  HeroSprites::Set(imgFrame, kEmptyFrame);
  if (objLock) objLock->SetActive(true);
  if (LevelText) LevelText->set_text(UtilExtension::AsLocalization("等级") + std::to_string(TargetLv));
  if (objAdd) objAdd->SetActive(false);
  if (imgIcon) imgIcon->gameObject()->SetActive(false);
}

// Goes by whether the lock cover is showing instead of comparing levels again, so a tap always
// agrees with what the last Init drew.
void UIRoleBlessingItem::OnClick() {
  if (objLock && objLock->activeSelf()) {
    std::string tip = UtilExtension::AsLocalization("冒险者XX级解锁");
    // Puts the level in place of the first "XX" of the localized text, such as 50 for slot 1. A
    // translation without that marker is shown unchanged.
    if (const std::size_t at = tip.find("XX"); at != std::string::npos) tip.replace(at, 2, std::to_string(TargetLv));
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(tip);
    return;
  }
  if (!Data) return;
  auto record = std::make_shared<UIRoleBlessingSetupData>();
  record->TravelerData = Data;
  const auto slots = Data->SlotSkillDatas();
  if (Index >= 0 && Index < static_cast<int>(slots.size()))
    record->SlotSkillData = slots[static_cast<std::size_t>(Index)];
  record->Index = Index;
  // The slot item lives with the hero screen, which outlives the pop-up.
  engine::Weak<UIRoleBlessingItem> self(this);
  // Data and Index are read when the pop-up closes, not when it opens, so the item is redrawn for
  // the hero it holds at that moment.
  record->OnClose = [self] {
    if (UIRoleBlessingItem* item = self.Get()) item->Init(item->Data, item->Index);
  };
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIRoleBlessingSetup>(UILevel::PopUI, std::move(record));
}

// ------------------------------------------------------------ a row of the tab

engine::GameObject* BlessingBar::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight).Image().Color(kCellPlate);
  auto* bar = root.Add<BlessingBar>();
  IconWithFrame(root, "SkillFrame", 24, 170, bar->SkillFrame, bar->SkillIcon);
  // The small portrait overlaps the lower right corner of the skill frame: the frame spans 24 to
  // 194 across the row, the portrait 140 to 230. The texts then start at 250, clear of both.
  root.Child("Role", [&](UINode& r) {
    r.Anchor(0, 0.5f).Pivot(0, 0.5f).At(140, -50).Size(90, 90);
    IconWithFrame(r, "RoleFrame", 0, 90, bar->RoleFrame, bar->RoleIcon);
  });
  root.Child("SkillNameText", [&](UINode& t) {
    t.Anchor(0, 1)
        .Pivot(0, 1)
        .At(250, -20)
        .Size(440, 60)
        .Text("", 40, engine::ui::TextAnchor::MiddleLeft)
        .BestFit(20, 40)
        .Bold()
        .NoRaycast()
        .TextColor(kGold)
        .Bind(bar->SkillNameText);
  });
  root.Child("SkillDesText", [&](UINode& t) {
    t.Anchor(0, 0)
        .Pivot(0, 0)
        .At(250, 20)
        .Size(440, 120)
        .Text("", 28, engine::ui::TextAnchor::UpperLeft)
        .BestFit(16, 28)
        .NoRaycast()
        .TextColor(kText)
        .Bind(bar->SkillDesText);
  });
  root.Child("InteractionButton", [&](UINode& b) {
    b.Anchor(1, 0.5f)
        .Pivot(1, 0.5f)
        .At(-24, 0)
        .Size(230, 110)
        .Button("Bt_goty_green4")
        .Bind(bar->InteractionButton)
        .OnClick([bar] { bar->OnClick(); });
    b.Child("Label", [&](UINode& l) {
      l.Stretch(10, 6, 10, 6)
          .Text("", 40)
          .BestFit(20, 40)
          .Bold()
          .NoRaycast()
          .TextColor(engine::Color::White())
          .Bind(bar->InteractionButtonText);
    });
    b.Child("objRedPoint", [&](UINode& dot) {
      dot.Anchor(1, 1).At(-10, -10).Size(36, 36).Image().Color(kRedPoint).NoRaycast().Bind(bar->objRedPoint);
    });
  });
  return root.go();
}

// Sets the icons, which depend only on the hero, and leaves level, description, button and red
// point to RefreshUI, which can then run alone after an evolution. A null hero is stored too; the
// other methods check for it.
void BlessingBar::SetData(TravelerData* data, std::function<void(TravelerData*)> onGet) {
  Data = data;
  OnGet = std::move(onGet);
  if (!data) return;
  if (auto skill = data->NewSkill()) {
    HeroSprites::Set(SkillFrame, skill->IconFrameName);
    HeroSprites::Set(SkillIcon, skill->IconName);
  }
  HeroSprites::Set(RoleFrame, data->IconFrame);
  HeroSprites::Set(RoleIcon, data->IconName);
  RefreshUI();
}

void BlessingBar::RefreshUI() {
  if (!Data) return;
  auto skill = Data->NewSkill();
  if (SkillNameText)
    SkillNameText->set_text((skill ? skill->Name() : std::string()) + " " + UtilExtension::AsLocalization("等级") +
                            std::to_string(Data->NewSkillLevel()));
  if (SkillDesText) SkillDesText->set_text(Data->CurNewSkillDes());
  const bool owned = Data->HasGet();
  if (InteractionButton)
    HeroSprites::Set(InteractionButton->gameObject()->GetComponent<engine::ui::Image>(),
                     owned ? "Bt_goty_green4" : "Bt_goty_yellow4", AtlasType::UIPanelAtlas);
  // Ownership is tested before the maximum level, so a hero not owned reads "获取" whatever its
  // skill level is. At the maximum only the label changes; a tap still opens the evolution pop-up.
  if (InteractionButtonText)
    InteractionButtonText->set_text(UtilExtension::AsLocalization(!owned                       ? LocKey("获取")
                                                                  : Data->IsMaxNewSkillLevel() ? LocKey("已满级")
                                                                                               : LocKey("升级")));
  RefreshRedPoint();
}

void BlessingBar::RefreshRedPoint() {
  // The null check matters because the CheckRedPoint event can reach this method without going
  // through SetData.
  if (objRedPoint) objRedPoint->SetActive(Data && Data->HasGet() && Data->CanNewSkillLevelUp());
}

std::span<const EventID> BlessingBar::HandledEvents() const { return EventList<EventID::CheckRedPoint>; }

void BlessingBar::DoEvent(int eventID, const EventArgs& args) {
  PoolObj::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::CheckRedPoint)) RefreshRedPoint();
}

void BlessingBar::OnClick() {
  if (!Data) return;
  if (!Data->HasGet()) {
    if (OnGet) OnGet(Data);
    return;
  }
  auto record = std::make_shared<UIRoleSkillEvolutionData>();
  record->travelerData = Data;
  record->IsPreview = false;
  engine::Weak<BlessingBar> self(this);
  // Kept to recognise the row's hero when the pop-up closes; the callback compares this pointer
  // and never reads through it.
  TravelerData* hero = Data;
  record->OnClose = [self, hero] {
    // The row may have gone back to its pool, or show another hero by now.
    if (BlessingBar* bar = self.Get(); bar && bar->IsActive && bar->Data == hero) bar->RefreshUI();
  };
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIRoleSkillEvolution>(UILevel::PopUI, std::move(record));
}

// ------------------------------------------------------------ the tab

BlessingPanel* BlessingPanel::Make(UINode& parent, std::string name) {
  using namespace Palette;
  BlessingPanel* panel = nullptr;
  parent.Child(std::move(name), [&](UINode& n) {
    n.Stretch(0, 0, 0, 300).Image().Color(kScreen);
    panel = n.Add<BlessingPanel>();
    n.Child("List", [&](UINode& sv) {
      sv.Stretch(40, 200, 40, 40);
      sv.VerticalScroll([&](UINode& c) {
        c.VLayout(16).KeepChildSizes();
        c.Add<PooledList<BlessingBar>>()->popInSeconds = 0;
        c.Bind(panel->Bars);
      });
    });
    n.Active(false);
  });
  return panel;
}

engine::RectTransform* BlessingPanel::Rect() {
  if (!rect_) rect_ = gameObject()->transform();
  return rect_;
}

void BlessingPanel::Fill(std::function<void(TravelerData*)> onGet) {
  DataManager* data = GameEntry::Data();
  if (!Bars || !data) return;
  auto& heroes = data->GetAllTravelerData();
  // The row builder owns onGet and copies it into each row. It fetches the table again and checks
  // the index instead of holding the reference from above, so it doesn't depend on anything local
  // to Fill.
  Bars->Build(static_cast<int>(heroes.size()), [onGet = std::move(onGet)](BlessingBar& bar, int i) {
    DataManager* data = GameEntry::Data();
    if (!data || i >= static_cast<int>(data->GetAllTravelerData().size())) return;
    // The row keeps a pointer to the table's own element, not a copy, so that element must stay at
    // its address for as long as the row shows it.
    bar.SetData(&data->GetAllTravelerData()[static_cast<std::size_t>(i)], onGet);
  });
}

void BlessingPanel::DoEnterAnimation() {
  engine::RectTransform* rect = Rect();
  // Make leaves the tab inactive, so it has to be switched on before the slide can be seen.
  // OutBack carries it slightly past 0 before it settles.
  gameObject()->SetActive(true);
  engine::DOAnchorPosY(rect, 0, 0.2f).SetEase(engine::Ease::OutBack);
}

void BlessingPanel::DoExitAnimation() {
  engine::RectTransform* rect = Rect();
  engine::GameObject* go = gameObject();
  engine::Weak<engine::GameObject> self(go);
  // Moves the sheet down by its own height, so one 1600 high ends at -1600. It is deactivated only
  // on completion, or the slide would not be seen; the weak reference covers an object destroyed
  // before then.
  engine::DOAnchorPosY(rect, -rect->rect().height, 0.2f).SetEase(engine::Ease::InQuad).OnComplete([self] {
    if (engine::GameObject* g = self.Get()) g->SetActive(false);
  });
}

}  // namespace Ostrel
