/*
 * Builds and fills a pop-up that compares a completed talent stage with the one after it.
 * BuildTemplate lays out the widgets and binds them to the panel's fields; OnInit then hands the
 * data to the base class, fills the fields through Init and starts the pop-in. Init takes its
 * totals from SumUpTo, which walks the talent table afresh on each opening, so no sums are kept in
 * between. OnClose stops the tweens and calls the caller's CloseEvent last, after the base close.
 */
#include "screens/hero/talents/ui_talent_ascendant.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/managers/talent_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

constexpr std::string_view kStatKeys[] = {LocKey("攻击力"), LocKey("防御"), LocKey("生命")};
constexpr engine::Color kGain{0.839f, 1, 0.290f, 1};  // #D6FF4A

// x is the cell's left edge, counted from the left edge of the row. BestFit lets a long text
// shrink from 42 to 20 instead of running into the next cell.
void Cell(UINode& row, const char* name, float x, float w, engine::Color c, MyText*& field) {
  row.Child(name, [&](UINode& t) {
    t.Anchor(0, 0.5f)
        .Pivot(0, 0.5f)
        .At(x, 0)
        .Size(w, 70)
        .Text("", 42)
        .BestFit(20, 42)
        .Bold()
        .TextColor(c)
        .NoRaycast()
        .Bind(field);
  });
}

}  // namespace

engine::GameObject* UITalentAscendant::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  using UI::UITalentAscendant::ValueBar;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITalentAscendant>();
  PopupFrame frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(920, 940).Card("Background").Title(LocKey("晋升")).NoClose().MaskCatcher());
  // One mask node fills two fields: Mask is the graphic handed to PopIn and killed in OnClose,
  // CloseMask the click target Init listens on.
  frame.mask.Bind(panel->Mask).Bind(panel->CloseMask);
  UINode card = frame.card;
  card.Bind(panel->Background).Child("Ranks", [&](UINode& r) {
    r.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -170).Size(800, 100);
    Cell(r, "PrevRank", 0, 340, kText, panel->PrevRank);
    r.Child("Arrow",
            [](UINode& a) { a.Anchor(0.5f, 0.5f).Size(100, 70).Text(">", 52).Bold().TextColor(kGold).NoRaycast(); });
    // The two cells cover 0 to 340 and 460 to 800 of the row, which leaves the centred arrow (350
    // to 450) a gap of 10 on either side.
    Cell(r, "NextRank", 460, 340, kGold, panel->NextRank);
  });
  for (int i = 0; i < 3; ++i) {
    card.Child("ValueBar" + std::to_string(i + 1), [&](UINode& row) {
      auto* bar = row.Add<ValueBar>();
      // The bars' tops lie at -310, -460 and -610: 120 of height plus a gap of 30.
      row.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -310 - 150.0f * static_cast<float>(i))
          .Size(820, 120)
          .Image()
          .Color(kCellPlate)
          .NoRaycast();
      row.Child("Name", [&](UINode& t) {
        t.Anchor(0, 0.5f)
            .Pivot(0, 0.5f)
            .At(20, 0)
            .Size(170, 70)
            .LocText(kStatKeys[i], 38)
            .BestFit(20, 38)
            .TextColor(kMuted)
            .NoRaycast();
      });
      Cell(row, "PrevValue", 200, 200, kText, bar->PrevValue);
      row.Child("Arrow", [](UINode& a) {
        a.Anchor(0, 0.5f).Pivot(0, 0.5f).At(400, 0).Size(60, 70).Text(">", 42).TextColor(kMuted).NoRaycast();
      });
      Cell(row, "NextValue", 460, 200, kGold, bar->NextValue);
      Cell(row, "AddValue", 660, 150, kGain, bar->AddValue);
      row.Bind(panel->valueBars[static_cast<std::size_t>(i)]);
    });
  }
  card.Child("CloseHint", [&](UINode& t) {
    t.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 30)
        .Size(700, 60)
        .LocText(LocKey("点击空白处关闭"), 32)
        .BestFit(18, 32)
        .TextColor(kMuted)
        .NoRaycast();
  });
  return root.go();
}

// Stops at next by comparing pointers, so next has to come from this same table; a pointer that
// matches no row sums the whole table. Without a talent manager the totals stay 0.
UITalentAscendant::Totals UITalentAscendant::SumUpTo(const TalentData* next) {
  Totals t;
  TalentManager* talents = GameEntry::Talent();
  if (!talents) return t;
  for (const TalentData* row : talents->TalentDatas()) {
    if (row == next) break;
    // Each stat gets a third of the stage's upgrades: 30 upgrades with a BasicAtkAdd of 2 and a
    // StateAtkAdd of 50 add 2 * 10 + 50 = 70 attack.
    const int k = row->UpgradeCount / 3;
    t.atk += static_cast<double>(row->StateAtkAdd) + static_cast<double>(row->BasicAtkAdd) * k;
    t.def += static_cast<double>(row->BasicDefAdd) * k + static_cast<double>(row->StateDefAdd);
    t.hp += static_cast<double>(row->BasicHpAdd) * k + static_cast<double>(row->StateHpAdd);
  }
  return t;
}

void UITalentAscendant::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Init();
  PopupFrame::PopIn(this, Mask, Background);
}

void UITalentAscendant::Init() {
  // Hooked up before the check on cur, so the pop-up can be closed even when there is no stage to
  // show.
  if (CloseMask)
    CloseMask->AddOnClickEvent([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  const TalentData* cur = Data()->Cur;
  const TalentData* next = Data()->Next;
  if (!cur) return;
  const Totals totals = SumUpTo(next);
  if (PrevRank) PrevRank->set_text(cur->StageName());
  if (NextRank) NextRank->set_text(next ? next->StageName() : UtilExtension::AsLocalization("满级"));
  // Same order as kStatKeys, because the index alone ties a label, a total and a bonus to one bar.
  const double total[] = {totals.atk, totals.def, totals.hp};
  const float bonus[] = {cur->StateAtkAdd, cur->StateDefAdd, cur->StateHpAdd};
  for (std::size_t i = 0; i < 3; ++i) {
    UI::UITalentAscendant::ValueBar* bar = valueBars[i];
    if (!bar) continue;
    // With cur right before next in the table, the total already holds cur's bonus, so the old
    // value is found by taking it off: a total of 120 with a bonus of 20 shows 100, 120 and +20.
    if (bar->PrevValue) bar->PrevValue->set_text(UtilExtension::double2String(total[i] - bonus[i]));
    if (bar->NextValue) bar->NextValue->set_text(UtilExtension::double2String(total[i]));
    if (bar->AddValue) bar->AddValue->set_text(fmt::format("+{}", bonus[i]));
  }
}

void UITalentAscendant::OnClose() {
  TweenCacheHelper::ClearTypeCache<UITalentAscendant>();
  // The panel may close while the pop-in is still running on these two.
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  // Copied out before the base close and run after it, so the callback does not depend on Data()
  // at that point.
  std::function<void()> closed = Data()->CloseEvent;
  UIBaseOf::OnClose();
  if (closed) closed();
}

}  // namespace Ostrel
