#include "hub/carnival/ui_carnival.h"

#include <algorithm>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/tab_screen.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/task_manager.h"
#include "engine/ui/graphic.h"
#include "ids/id_enum.h"

namespace Ostrel {

namespace {

constexpr float kWidth = 1000;
// The home shell's bars stay drawn over its pop-ups: the card stands between
// the resource bar and the tab bar.
constexpr float kHeight = 1560;
constexpr float kRise = 35;
constexpr engine::Color kGo{0.2f, 0.55f, 0.9f, 1};
constexpr engine::Color kClaim{0.25f, 0.58f, 0.29f, 1};
constexpr engine::Color kDone{0.35f, 0.37f, 0.45f, 1};
constexpr engine::Color kDay{0.45f, 0.32f, 0.62f, 1};
constexpr engine::Color kDaySelected{0.72f, 0.48f, 0.15f, 1};

CarnivalManager* Carnival() { return GameEntry::Carnival(); }

std::string Fill(std::string text, int value) {
  if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

void Paint(MyButton* button, engine::Color c) {
  if (!button) return;
  if (auto* g = button->gameObject()->GetComponent<engine::ui::Graphic>()) g->set_color(c);
}

void Label(UINode& b, float size, MyText** bind = nullptr, std::string_view text = {}) {
  b.Child("Label", [&](UINode& l) {
    l.Stretch(6, 4, 6, 4).Text(text, size).BestFit(18, size).Bold().TextColor(engine::Color::White());
    if (bind) l.Bind(*bind);
  });
}

}  // namespace

engine::GameObject* UICarnival::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICarnival>();
  // The day tabs: one page refilled for each, painted by Refresh in three states.
  root.Add<TabScreen>();
  root.Bind(panel->DayTabs);
  panel->DayTabs->paintTabs = false;
  panel->DayTabs->CanSelect = [panel](int day) { return panel->IsDayOpen(day); };
  panel->DayTabs->OnSelect = [panel](int day) {
    panel->selectDay = day;
    panel->Refresh();
  };
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(kWidth, kHeight).At(0, kRise).Card("Background").TitleName("Period"));
  frame.Title().Bind(panel->txtPeriod);
  frame.card
      .Child("Time",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -140)
                   .Size(kWidth - 120, 64)
                   .Text("", 40)
                   .BestFit(22, 40)
                   .TextColor(Palette::kMuted)
                   .Bind(panel->txtTime);
             })
      .Child("Days",
             [&](UINode& row) {
               row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -220).Size(kWidth - 60, 110).HLayout(10).KeepChildSizes();
               for (int d = 0; d < kDays; ++d) {
                 row.Child("Day" + std::to_string(d + 1), [&](UINode& b) {
                   b.Size(124, 100).Button().Color(kDay).Bind(panel->dayButtons[static_cast<std::size_t>(d)]);
                   panel->DayTabs->AddTab(panel->dayButtons[static_cast<std::size_t>(d)]);
                   Label(b, 34, nullptr, Fill(UtilExtension::AsLocalization(LocKey("第XX天")), d + 1));
                 });
               }
             })
      .Child(
          "Cards",
          [&](UINode& list) {
            list.Stretch(40, 360, 40, 360).VLayout(16, engine::ui::TextAnchor::UpperCenter).KeepChildSizes();
            for (int i = 0; i < kCardsPerDay; ++i) {
              UICarnivalParts::Card& parts = panel->cards[static_cast<std::size_t>(i)];
              list.Child("Card" + std::to_string(i), [&](UINode& c) {
                c.Size(kWidth - 80, 190)
                    .Bind(parts.go)
                    .Image()
                    .Color(Palette::kCardInner)
                    .NoRaycast()
                    .Child("Name",
                           [&](UINode& t) {
                             t.Anchor(0, 0.5f)
                                 .Pivot(0, 0)
                                 .At(24, 4)
                                 .Size(620, 90)
                                 .Text("", 40, engine::ui::TextAnchor::MiddleLeft)
                                 .BestFit(20, 40)
                                 .TextColor(Palette::kText)
                                 .Bind(parts.txtName);
                           })
                    .Child("Count",
                           [&](UINode& t) {
                             t.Anchor(0, 0.5f)
                                 .Pivot(0, 1)
                                 .At(24, -4)
                                 .Size(620, 80)
                                 .Text("", 36, engine::ui::TextAnchor::MiddleLeft)
                                 .BestFit(20, 36)
                                 .TextColor(Palette::kMuted)
                                 .Bind(parts.txtCount);
                           })
                    .Child("btnAct", [&](UINode& b) {
                      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(230, 90).Button().Color(kGo).Bind(parts.btnAct);
                      Label(b, 38, &parts.txtAct);
                    });
              });
            }
          })
      .Child("Activity", [&](UINode& bar) {
        bar.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 60)
            .Size(kWidth - 80, 260)
            .Image()
            .Color(Palette::kCardInner)
            .NoRaycast()
            .Child("Text",
                   [&](UINode& t) {
                     t.Anchor(0.5f, 1)
                         .Pivot(0.5f, 1)
                         .At(0, -14)
                         .Size(kWidth - 140, 80)
                         .Text("", 42)
                         .BestFit(22, 42)
                         .TextColor(Palette::kText)
                         .Bind(panel->txtActivity);
                   })
            .Child("Milestones", [&](UINode& row) {
              row.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 24).Size(kWidth - 120, 120).HLayout(24).KeepChildSizes();
              for (int k = 1; k <= kMilestoneButtons; ++k) {
                row.Child("Milestone" + std::to_string(k), [&](UINode& b) {
                  b.Size(190, 110).Button().Color(kClaim).Bind(
                      panel->milestoneButtons[static_cast<std::size_t>(k - 1)]);
                  Label(b, 40, nullptr, std::to_string(k * CarnivalManager::kPointsPerMilestone));
                });
              }
            });
      });
  return root.go();
}

std::span<const EventID> UICarnival::HandledEvents() const {
  return EventList<EventID::ReflushCarnival, EventID::ReflushCarnivalProgress, EventID::RefreshDailyTask>;
}

void UICarnival::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  for (int i = 0; i < static_cast<int>(cards.size()); ++i)
    if (MyButton* b = cards[static_cast<std::size_t>(i)].btnAct)
      b->onClick().AddListener([this, i] { OnCardClick(i); });
  for (int k = 1; k <= static_cast<int>(milestoneButtons.size()); ++k)
    if (MyButton* b = milestoneButtons[static_cast<std::size_t>(k - 1)])
      b->onClick().AddListener([k] {
        if (CarnivalManager* carnival = Carnival()) carnival->ClaimMilestone(k);
      });
  if (CarnivalManager* carnival = Carnival()) {
    if (carnival->NeedReset()) carnival->Reset();
    // The newest open day first.
    selectDay = std::min(carnival->UnLockDays(), kDays) - 1;
  }
  Refresh();
}

void UICarnival::OnShow() {
  UIBaseOf::OnShow();
  if (!timer_.IsRunning()) timer_ = engine::StartRoutine(this, CheckResetByRoutine());
}

engine::Routine UICarnival::CheckResetByRoutine() {
  while (gameObject() && gameObject()->activeInHierarchy()) {
    if (CarnivalManager* carnival = Carnival()) {
      if (carnival->NeedReset()) {
        carnival->Reset();
        selectDay = 0;
        Refresh();
      } else if (txtTime) {
        txtTime->set_text(carnival->RemainingTime());
      }
    }
    co_await engine::WaitRealSeconds(1);
  }
}

std::vector<CarnivalCardData*> UICarnival::DayCards() const {
  const auto& days = GameEntry::Data()->GetAllCarnivalDayData();
  if (selectDay < 0 || selectDay >= static_cast<int>(days.size())) return {};
  return days[static_cast<std::size_t>(selectDay)].CardDataList();
}

bool UICarnival::IsDayOpen(int day) const {
  CarnivalManager* carnival = Carnival();
  return carnival && day >= 0 && day < kDays && day + 1 <= carnival->UnLockDays();
}

void UICarnival::SelectDay(int day) {
  if (DayTabs) DayTabs->Select(day);
}

void UICarnival::Refresh() {
  CarnivalManager* carnival = Carnival();
  if (!carnival) return;
  if (txtPeriod) txtPeriod->set_text(Fill(UtilExtension::AsLocalization("七日嘉年华(第XX期)"), carnival->Period()));
  if (txtTime) txtTime->set_text(carnival->RemainingTime());
  const int open = carnival->UnLockDays();
  for (int d = 0; d < static_cast<int>(dayButtons.size()); ++d) {
    MyButton* b = dayButtons[static_cast<std::size_t>(d)];
    if (!b) continue;
    b->set_interactable(d < open);
    Paint(b, d == selectDay ? kDaySelected : d < open ? kDay : kDone);
  }
  const std::vector<CarnivalCardData*> dayCards = DayCards();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    UICarnivalParts::Card& parts = cards[i];
    const CarnivalCardData* card = i < dayCards.size() ? dayCards[i] : nullptr;
    if (parts.go) parts.go->SetActive(card != nullptr);
    if (!card) continue;
    if (parts.txtName) parts.txtName->set_text(Fill(card->TaskName(), card->TaskNeedCount));
    if (parts.txtCount)
      parts.txtCount->set_text(std::to_string(card->NowTaskCount()) + "/" + std::to_string(card->TaskNeedCount));
    const int state = card->State();
    if (parts.txtAct)
      parts.txtAct->set_text(UtilExtension::AsLocalization(state == 0   ? LocKey("已领取")
                                                           : state == 2 ? LocKey("领取")
                                                                        : LocKey("前往")));
    if (parts.btnAct) {
      parts.btnAct->set_interactable(state != 0);
      Paint(parts.btnAct, state == 0 ? kDone : state == 2 ? kClaim : kGo);
    }
  }
  if (txtActivity)
    txtActivity->set_text(UtilExtension::AsLocalization("活跃度") + " " + std::to_string(carnival->Activity()));
  for (int k = 1; k <= static_cast<int>(milestoneButtons.size()); ++k) {
    MyButton* b = milestoneButtons[static_cast<std::size_t>(k - 1)];
    if (!b) continue;
    const bool claimed = carnival->ActiveHasGet(k), reached = carnival->ActivityIndex() >= k;
    b->set_interactable(!claimed && reached);
    Paint(b, claimed ? kDone : reached ? kClaim : kGo);
  }
}

void UICarnival::OnCardClick(int index) {
  CarnivalManager* carnival = Carnival();
  const std::vector<CarnivalCardData*> dayCards = DayCards();
  if (!carnival || index < 0 || index >= static_cast<int>(dayCards.size())) return;
  const CarnivalCardData& card = *dayCards[static_cast<std::size_t>(index)];
  switch (card.State()) {
    case 2: carnival->ClaimCard(card); break;
    case 1: TaskAdapter::CarnivalToTaskMove(ParseIdOr<CarnivalTaskID>(card.CarnivalTaskId)); break;
    default: break;
  }
}

void UICarnival::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  Refresh();
}

}  // namespace Ostrel
