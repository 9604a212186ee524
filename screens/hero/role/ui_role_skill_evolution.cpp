/*
 * Shows a hero's old and evolved skill side by side, the evolved skill's level steps, and an
 * upgrade area paid for with tickets. BuildTemplate creates the node tree and fills the panel's
 * pointers, including one row component per step. OnOpen picks preview or upgrade mode and calls
 * Init, which wires closing and draws the parts an upgrade doesn't change; RefreshUI draws the
 * rest. A successful OnUpgradeClick runs RefreshUI again, so the hero record stays the only source
 * of level, cost and texts.
 */
#include "screens/hero/role/ui_role_skill_evolution.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/skills/skill_data.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "screens/hero/role/hero_sprites.h"

namespace Ostrel {

namespace {

constexpr float kEvolutionCardWidth = 960;
constexpr float kEvolutionCardHeight = 1640;
// Shared by the rows and by the height of the panel that holds them, so changing it here keeps the
// two in step.
constexpr float kStepHeight = 104;
constexpr engine::Color kJewel{0.35f, 0.85f, 1, 1};
constexpr engine::Color kIconPlate{0.22f, 0.25f, 0.4f, 1};
constexpr engine::Color kUpgrade{0.2f, 0.62f, 0.3f, 1};

// A skill's frame with its icon inside, and its name below.
void SkillSlot(UINode& parent, const std::string& name, float x, engine::ui::Image*& frame, engine::ui::Image*& icon,
               MyText*& label) {
  // The three outputs are references to the caller's pointers, so each Bind writes straight into a
  // field of the panel.
  parent.Child(name, [&](UINode& s) {
    s.At(x, 40).Size(170, 170).Image().Color(kIconPlate).NoRaycast().Bind(frame);
    s.Child("Icon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(icon); });
  });
  // The label is a sibling of the frame, not a child, so its x repeats the frame's to stay centred
  // under it.
  parent.Child(name + "Name", [&](UINode& t) {
    t.At(x, -90).Size(320, 60).Text("", 36).BestFit(20, 36).NoRaycast().TextColor(Palette::kText).Bind(label);
  });
}

// Builds the row for step i, counted from 0, under a node name counted from 1: i = 0 gives
// "Step1". The new row component is handed back through into.
void LevelStep(UINode& content, int i, UIRoleSkillEvolutionlItem*& into) {
  using namespace Palette;
  content.Child("Step" + std::to_string(i + 1), [&](UINode& row) {
    row.Size(840, kStepHeight).Image().Color(kCellPlate).NoRaycast();
    // Must come before the children below, since their Bind calls write into this component's
    // fields.
    into = row.Add<UIRoleSkillEvolutionlItem>();
    row.Child("JewelIcon", [&](UINode& j) {
      j.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(44, 44).Image().Color(kJewel).NoRaycast().Scale(1);
      // A plain square turned by 45 degrees makes the diamond shape of the jewel.
      j.rect()->set_localEulerAngles({0, 0, 45});
      j.Bind(into->JewelIcon);
    });
    row.Child("LockIcon", [&](UINode& l) {
      l.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, -6).Size(40, 34).Image().Color(kMuted).NoRaycast().Bind(into->LockIcon);
      // Being a child of LockIcon, the shackle is shown and hidden with it, so Init switches one
      // object for the whole lock. It overlaps the body by 2 to leave no gap.
      l.Child("Shackle", [](UINode& s) {
        s.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, -2).Size(24, 16).Image().Color(kMuted).NoRaycast();
      });
    });
    row.Child("LevelText", [&](UINode& t) {
      t.Anchor(0, 0.5f)
          .Pivot(0, 0.5f)
          .At(84, 0)
          .Size(150, 80)
          .Text("", 36, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(20, 36)
          .Bold()
          .NoRaycast()
          .TextColor(kGold)
          .Bind(into->LevelText);
    });
    // The left margin of 240 clears the level text, which ends at 84 + 150 = 234.
    row.Child("DesText", [&](UINode& t) {
      t.Stretch(240, 6, 20, 6)
          .Text("", 30, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(16, 30)
          .NoRaycast()
          .TextColor(kText)
          .Bind(into->DesText);
    });
  });
}

// Counts as 0 when there is no data manager, so the display falls back to a shortage instead of
// failing.
double OwnedTickets() {
  DataManager* data = GameEntry::Data();
  return data ? data->GetRewardCount(RewardID::技能升级券) : 0;
}

}  // namespace

// ------------------------------------------------------------ a level step

void UIRoleSkillEvolutionlItem::Init(int index, int lv, std::string_view des) {
  if (DesText) DesText->set_text(std::string(des));
  if (LevelText) LevelText->set_text(UtilExtension::AsLocalization("等级") + std::to_string(index + 1));
  // The index counts from 0 and the level from 1, so a skill at level 2 has steps 0 and 1 reached
  // and the others locked. The jewel and the lock are opposites: exactly one of them is switched
  // on.
  const bool reached = index < lv;
  if (JewelIcon) JewelIcon->gameObject()->SetActive(reached);
  if (LockIcon) LockIcon->gameObject()->SetActive(!reached);
  for (MyText* text : {DesText, LevelText}) {
    if (!text) continue;
    // Rows are reused on each refresh, so a step that has just been reached must have its earlier
    // gray taken off again.
    if (reached) UtilExtension::Reset(text);
    else UtilExtension::SetGray(text, true);
  }
}

// ------------------------------------------------------------ the pop-up

engine::GameObject* UIRoleSkillEvolution::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRoleSkillEvolution>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kEvolutionCardWidth, kEvolutionCardHeight)
                                           .Card("Background")
                                           .CloseName("CloseButton")
                                           .Title("技能进化")
                                           .MaskCatcher());
  frame.mask.Bind(panel->Mask);
  // Kept because Init hangs the close action on it, which makes a click beside the card close the
  // pop-up too.
  panel->catcher_ = frame.mask.Get<UIFullScreenPanel>();
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);

  card.Child("SkillIconPanel", [&](UINode& p) {
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(860, 300);
    SkillSlot(p, "PrevSkill", -250, panel->PrevSkillFrame, panel->PrevSkillIcon, panel->PrevSkillName);
    // An arrow from the old skill to the evolved one: a shaft and a head.
    p.Child("Arrow", [](UINode& a) {
      a.At(0, 40).Size(120, 80);
      a.Child("Shaft", [](UINode& s) { s.At(-16, 0).Size(80, 22).Image().Color(kGold).NoRaycast(); });
      a.Child("Head", [](UINode& h) {
        h.At(26, 0).Size(46, 46).Image().Color(kGold).NoRaycast();
        // The turned square's left corner lies over the shaft, which ends at x = 24, so only its
        // right half stands out as the arrow's point.
        h.rect()->set_localEulerAngles({0, 0, 45});
      });
    });
    SkillSlot(p, "NextSkill", 250, panel->NextSkillFrame, panel->NextSkillIcon, panel->NextSkillName);
  });
  card.Child("SkillDesPanel", [&](UINode& p) {
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -470).Size(860, 230).Image().Color(kCellPlate).NoRaycast();
    p.Child("SkillNameText", [&](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -12)
          .Size(800, 64)
          .Text("", 42)
          .BestFit(22, 42)
          .Bold()
          .NoRaycast()
          .TextColor(kGold)
          .Bind(panel->SkillNameText);
    });
    p.Child("DesText", [&](UINode& t) {
      t.Stretch(30, 14, 30, 84)
          .Text("", 32, engine::ui::TextAnchor::UpperLeft)
          .BestFit(18, 32)
          .NoRaycast()
          .TextColor(kText)
          .Bind(panel->DesText);
    });
  });
  card.Child("UpgradeEffectsPanel", [&](UINode& p) {
    // Five rows with their gaps: 5 * (104 + 10) + 10 = 580. The rows and the four gaps between
    // them take 560, so all of them fit without scrolling.
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -720).Size(860, 5 * (kStepHeight + 10) + 10);
    p.Child("ScrollView", [&](UINode& sv) {
      sv.Stretch();
      sv.VerticalScroll([&](UINode& c) {
          c.VLayout(10).KeepChildSizes();
          // Row i goes into Items[i], the order RefreshUI relies on when it pairs rows with
          // descriptions.
          for (int i = 0; i < kSteps; ++i) LevelStep(c, i, panel->Items[static_cast<std::size_t>(i)]);
        }).Bind(panel->ScrollView);
    });
  });
  card.Child("UpgradePanel", [&](UINode& up) {
    up.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(860, 200).Bind(panel->UpgradePanel);
    up.Child("Normal", [&](UINode& n) {
      n.Stretch().Bind(panel->Normal);
      n.Child("Ticket", [&](UINode& icon) {
        icon.Anchor(0, 0.5f).Pivot(0, 0.5f).At(40, 0).Size(110, 110).Image().NoRaycast();
        // The ticket picture is set once at build time; RefreshUI only touches the count beside
        // it. Without a data manager or a ticket row the image gets no sprite.
        if (DataManager* data = GameEntry::Data())
          if (auto ticket = data->GetRewardData(RewardID::技能升级券))
            HeroSprites::Set(icon.Get<engine::ui::Image>(), ticket->IconName);
      });
      n.Child("CountText", [&](UINode& t) {
        t.Anchor(0, 0.5f)
            .Pivot(0, 0.5f)
            .At(170, 0)
            .Size(260, 90)
            .Text("", 44, engine::ui::TextAnchor::MiddleLeft)
            .BestFit(24, 44)
            .Bold()
            .NoRaycast()
            .TextColor(kText)
            .Bind(panel->CountText);
      });
      n.Child("UpgradeButton", [&](UINode& b) {
        b.Anchor(1, 0.5f)
            .Pivot(1, 0.5f)
            .At(-30, 0)
            .Size(340, 140)
            .Button()
            .Color(kUpgrade)
            .Bind(panel->UpgradeButton)
            .OnClick([panel] { panel->OnUpgradeClick(); });
        b.Child("Label", [](UINode& l) {
          l.Stretch(10, 8, 10, 8)
              .LocText("升级", 52)
              .BestFit(24, 52)
              .Bold()
              .NoRaycast()
              .TextColor(engine::Color::White());
        });
      });
    });
    // Shares the space of Normal and starts hidden; RefreshUI then shows exactly one of the two.
    up.Child("MaxTips", [&](UINode& m) {
      m.Stretch().LocText("已满级", 56).BestFit(24, 56).Bold().NoRaycast().TextColor(kGold).Bind(panel->MaxTips);
      m.Active(false);
    });
  });
  return root.go();
}

void UIRoleSkillEvolution::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  PopupFrame::PopIn(this, Mask, Background);
  // Set both ways on each opening, so a preview can't leave the upgrade area hidden for a later
  // normal opening.
  if (UpgradePanel) UpgradePanel->SetActive(!Data()->IsPreview);
  Init();
}

void UIRoleSkillEvolution::Init() {
  auto close = [this] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
  };
  // The handle check keeps a repeated Init from attaching the button's listener twice.
  if (CloseButton && !closeListener_) closeListener_ = CloseButton->onClick().AddListener(close);
  if (catcher_) catcher_->AddOnClickEvent(close);
  const TravelerData* hero = Data()->travelerData;
  // Comes after the close wiring on purpose: a pop-up opened without a hero stays empty but can
  // still be closed.
  if (!hero) return;
  if (auto old = hero->OldSkill()) {
    HeroSprites::Set(PrevSkillFrame, old->IconFrameName);
    HeroSprites::Set(PrevSkillIcon, old->IconName);
    if (PrevSkillName) PrevSkillName->set_text(old->Name());
  }
  if (auto next = hero->NewSkill()) {
    HeroSprites::Set(NextSkillFrame, next->IconFrameName);
    HeroSprites::Set(NextSkillIcon, next->IconName);
    if (NextSkillName) NextSkillName->set_text(next->Name());
  }
  RefreshUI();
}

// Redraws whatever depends on the skill level or the ticket count. Init calls it on opening and
// OnUpgradeClick after a level gained, so anything an upgrade can change belongs here and not in
// Init.
void UIRoleSkillEvolution::RefreshUI() {
  const TravelerData* hero = Data()->travelerData;
  if (!hero) return;
  const int level = hero->NewSkillLevel();
  if (SkillNameText) {
    auto skill = hero->NewSkill();
    SkillNameText->set_text((skill ? skill->Name() : std::string()) + " " + UtilExtension::AsLocalization("等级") +
                            std::to_string(level));
  }
  if (DesText) DesText->set_text(hero->CurNewSkillDes());
  if (CountText) {
    const double owned = OwnedTickets();
    const int need = hero->CurNeedSkillTicket();
    // Only the owned amount is coloured; the needed one stays outside the tag. With 3 owned and 5
    // needed it is red, and with exactly 5 it already takes the other colour, as the test is >=.
    CountText->set_text(std::string(owned >= need ? "<color=#d6ff4a>" : "<color=#ff352e>") +
                        UtilExtension::double2String(owned) + "</color>/" + std::to_string(need));
  }
  for (int i = 0; i < kSteps; ++i) {
    UIRoleSkillEvolutionlItem* step = Items[static_cast<std::size_t>(i)];
    if (!step) continue;
    // A skill with three descriptions shows rows 0 to 2 and hides the other two. Descriptions past
    // kSteps have no row and are not shown.
    const bool described = i < static_cast<int>(hero->NewSkillDes.size());
    step->gameObject()->SetActive(described);
    if (described) step->Init(i, level, UtilExtension::AsLocalization(hero->NewSkillDes[static_cast<std::size_t>(i)]));
  }
  // Both objects sit inside UpgradePanel, so in a preview this switch has no visible effect.
  const bool top = hero->IsMaxNewSkillLevel();
  if (Normal) Normal->SetActive(!top);
  if (MaxTips) MaxTips->SetActive(top);
}

void UIRoleSkillEvolution::OnUpgradeClick() {
  const TravelerData* hero = Data()->travelerData;
  // The preview hides the button; nothing may spend from a preview either way.
  if (!hero || Data()->IsPreview) return;
  // A false result changes nothing in the panel: it stays open with its old values and shows the
  // tip.
  if (hero->DoNewSkillLvUp()) {
    RefreshUI();
    return;
  }
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("材料不足"));
}

void UIRoleSkillEvolution::OnClose() {
  // Runs before the teardown below and before the base class closes, while Data() is still in use
  // by this panel.
  if (Data()->OnClose) Data()->OnClose();
  if (CloseButton) {
    if (closeListener_) CloseButton->onClick().RemoveListener(closeListener_);
    engine::DOKill(CloseButton->transform());
  }
  // Back to zero, which Init reads as "not attached".
  closeListener_ = 0;
  if (Mask) engine::DOKill(Mask);
  TweenCacheHelper::ClearTypeCache<UIRoleSkillEvolution>();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
