/*
 * Drives the level page of a single dungeon from Lv, the zero-based position being browsed, and
 * the DungeonInfo passed in as panel data. OnInit places Lv at the furthest reachable level and
 * wires the buttons; Refresh then redraws texts, rewards and button visibility from the current
 * state. Paging changes Lv, sweeping spends a ticket and pays at once, and a watched advert adds a
 * ticket; each of these ends in Refresh. A challenge hands the browsed row to UIDungeonBattle and
 * closes this page without taking the ticket, which the result screen spends on a win.
 */
#include "screens/companions/dungeons/ui_dungeon_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/ui/ui_splash.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/dungeon_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/level_tables.h"
#include "screens/companions/dungeons/ui_dungeon_battle.h"

namespace Ostrel {

namespace {

using namespace Palette;

// Adds a bottom-anchored button with a localized label to the card. The button is stored through
// field, a reference to the panel's own member, so that OnInit can attach the handler later.
void PageButton(UINode& card, const char* name, float x, float y, float w, engine::Color color, std::string_view key,
                MyButton*& field) {
  card.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(x, y).Size(w, 120).Button().Color(color).Bind(field);
    b.Child("Label", [&](UINode& l) {
      l.Stretch(8, 4, 8, 4).LocText(key, 44).BestFit(20, 44).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
  });
}

void NoTicket() {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("挑战次数不足"));
}

}  // namespace

engine::GameObject* UIDungeonCheck::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIDungeonCheck>();
  auto frame = PopupFrame::Build(root, panel, PopupFrameSpec(960, 1400).TitleName("txtTitle"));
  frame.mask.Bind(panel->Mask);
  frame.Title().Bind(panel->txtTitle);
  frame.Close().OnClick([panel] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
  });
  UINode card = frame.card;
  card.Bind(panel->Bg);
  card.Child("txtLv", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(400, 90).Text("", 60).BestFit(28, 60).Bold().TextColor(kText);
    t.Bind(panel->txtLv);
  });
  // Both arrows share one layout and differ in side, glyph and target member. The tuple carries
  // the member's address, so the binding writes to the panel and not to a copy.
  for (auto [name, x, glyph, field] :
       {std::tuple{"btnLast", -330.0f, "<", &panel->btnLast}, std::tuple{"btnNext", 330.0f, ">", &panel->btnNext}})
    card.Child(name, [&](UINode& b) {
      b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(x, -140).Size(120, 110).Button().Color(kTabOff).Bind(*field);
      b.Child("Glyph", [&](UINode& t) { t.Stretch().Text(glyph, 64).Bold().NoRaycast(); });
    });
  card.Child("txtDes1", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -290).Size(840, 130).Text("", 38).BestFit(18, 38).TextColor(kText);
    t.Bind(panel->txtDes1);
  });
  card.Child("txtDes2", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -430).Size(840, 130).Text("", 38).BestFit(18, 38).TextColor(kMuted);
    t.Bind(panel->txtDes2);
  });
  card.Child("Rewards", [&](UINode& r) {
    r.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -600).Size(880, 200).HLayout(24).KeepChildSizes().Bind(
        panel->RewardItems.parent);
  });
  card.Child("Ticket", [&](UINode& t) {
    t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 200).Size(400, 70).HLayout(12).KeepChildSizes();
    t.Child("imgTicket", [](UINode& i) { i.Size(60, 60).Image().Color(kGold).NoRaycast(); });
    t.Child("txtTicketCount", [&](UINode& c) {
      c.Size(220, 60).Text("", 42).Bold().TextColor(kText).NoRaycast().Bind(panel->txtTicketCount);
    });
  });
  card.Child("Challenge", [&](UINode& c) {
    c.Stretch().Bind(panel->Challenge);
    // The two sweep buttons sit on the same spot. Refresh turns on at most one of them: btnSweep
    // pays for the browsed level, btnSweepLast for the highest won.
    PageButton(c, "btnSweep", -220, 50, 380, {0.2f, 0.6f, 0.3f, 1}, "扫荡", panel->btnSweep);
    PageButton(c, "btnSweepLast", -220, 50, 380, {0.2f, 0.6f, 0.3f, 1}, "扫荡", panel->btnSweepLast);
    PageButton(c, "btnChallenge", 220, 50, 380, kButton, "挑战", panel->btnChallenge);
  });
  card.Child("Ads", [&](UINode& a) {
    // Starts hidden and shares the card with Challenge; Refresh swaps the two groups so that they
    // don't overlap.
    a.Stretch().Bind(panel->Ads).Active(false);
    PageButton(a, "btnAds", 0, 50, 480, {0.9f, 0.6f, 0.1f, 1}, "看广告", panel->btnAds);
    a.Child("txtAdsTimes", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 10).Size(300, 40).Text("", 30).TextColor(kMuted).NoRaycast().Bind(
          panel->txtAdsTimes);
    });
  });
  return root.go();
}

// Looks the row up by position, so Lv 0 is the first level. The const_cast is there because Data()
// is called on a non-const panel; nothing is changed through it.
DungeonData* UIDungeonCheck::Browsed() const {
  const DungeonInfo* info = const_cast<UIDungeonCheck*>(this)->Data()->Info;
  return info ? info->GetDungeonData(Lv) : nullptr;
}

void UIDungeonCheck::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Bg);
  DungeonInfo* info = Data()->Info;
  const int rows = info ? static_cast<int>(info->DungeonDatas.size()) : 0;
  if (txtTitle)
    txtTitle->set_text(rows > 0 ? UtilExtension::AsLocalization(info->DungeonDatas.front()->Name) : std::string());
  // DungeonLv is the number of levels won, which is also the position of the next unwon one: with
  // 3 won, Lv becomes 3 and the page shows level 4. The clamp covers a finished dungeon, where 10
  // won out of 10 rows stays at position 9, and an empty list, where the upper bound is held at 0
  // so that clamp gets a valid range.
  Lv = info ? std::clamp(info->DungeonLv(), 0, std::max(rows - 1, 0)) : 0;
  // The page opens on the furthest level that may be browsed, so there is nothing to step forward
  // to yet. OnLastClick brings this arrow back.
  if (btnNext) btnNext->gameObject()->SetActive(false);
  if (btnLast) btnLast->gameObject()->SetActive(Lv > 0);
  Refresh();
  // These listeners are paired with the RemoveAllListeners calls in OnClose. Without that pairing,
  // a second OnInit on the same panel would make one tap run its handler twice.
  if (btnLast) btnLast->onClick().AddListener([this] { OnLastClick(); });
  if (btnNext) btnNext->onClick().AddListener([this] { OnNextClick(); });
  if (btnSweep) btnSweep->onClick().AddListener([this] { OnSweepClick(); });
  if (btnSweepLast) btnSweepLast->onClick().AddListener([this] { OnSweepLastClick(); });
  if (btnChallenge) btnChallenge->onClick().AddListener([this] { OnChallengeClick(); });
  if (btnAds) btnAds->onClick().AddListener([this] { OnAdsClick(); });
}

void UIDungeonCheck::OnClose() {
  UIBaseOf::OnClose();
  RewardItems.Clear();
  for (MyButton* b : {btnLast, btnNext, btnSweep, btnSweepLast, btnChallenge, btnAds})
    if (b) b->onClick().RemoveAllListeners();
}

// Redraws the page from the dungeon info and Lv, and refills Rewards, which OnSweepClick later
// pays out. It has to run after any change to Lv or the tickets. The arrows are left alone, as
// OnInit and the two paging handlers keep them.
void UIDungeonCheck::Refresh() {
  DungeonInfo* info = Data()->Info;
  if (!info) return;
  AdsManager* ads = GameEntry::Ads();
  const AdsData* advert = ads ? ads->GetAdsData(info->AdsID()) : nullptr;
  const int limit = advert ? advert->Limit : 0;
  const int viewsLeft = ads ? ads->GetAdsLimit(info->AdsID()) : 0;
  if (txtAdsTimes) txtAdsTimes->set_text(fmt::format("({}/{})", viewsLeft, limit));
  const int tickets = info->Tickets();
  if (txtTicketCount) txtTicketCount->set_text(fmt::format("{}/{}", tickets, limit));
  const DungeonData* row = Browsed();
  if (txtDes1)
    txtDes1->set_text(row && !row->LocalizationKey.empty() ? UtilExtension::AsLocalization(row->LocalizationKey[0])
                                                           : std::string());
  // The second description is optional: a row with a single key leaves this line empty.
  if (txtDes2)
    txtDes2->set_text(row && row->LocalizationKey.size() > 1 ? UtilExtension::AsLocalization(row->LocalizationKey[1])
                                                             : std::string());
  // Lv counts from 0 and the player's numbering from 1, so position 4 reads "5".
  if (txtLv) txtLv->set_text(std::to_string(Lv + 1));
  Rewards = row ? RewardsOf(row->RewardIds, row->RewardCount) : std::vector<RewardData>{};
  RewardItems.Show(Rewards);
  // A level is swept only once won: the browsed one when it lies below the
  // highest won, else the highest won itself; a level never won offers the
  // challenge alone.
  const int won = info->DungeonLv();
  // With 5 levels won, positions 0 to 4 count as won, while position 5 is the next challenge and
  // offers the sweep of the highest won instead.
  const bool browsedWon = Lv < won;
  if (btnSweep) btnSweep->gameObject()->SetActive(won > 0 && browsedWon);
  if (btnSweepLast) btnSweepLast->gameObject()->SetActive(won > 0 && !browsedWon);
  // The advert takes the buttons' place when the tickets are gone and views remain. With neither
  // left, the challenge group stays visible and a press answers with the no-ticket tip.
  const bool showAds = tickets <= 0 && viewsLeft > 0;
  if (Challenge) Challenge->SetActive(!showAds);
  if (Ads) Ads->SetActive(showAds);
}

void UIDungeonCheck::OnNextClick() {
  DungeonInfo* info = Data()->Info;
  if (!info) return;
  const int last = static_cast<int>(info->DungeonDatas.size()) - 1;
  // Two limits stop the step: the next unwon level and the end of the list. With 10 rows and 10
  // won, DungeonLv would allow position 10, but the last row is 9.
  if (Lv >= info->DungeonLv() || Lv >= last) return;
  ++Lv;
  Refresh();
  if (btnLast) btnLast->gameObject()->SetActive(true);
  // Checked again after the step, so the arrow disappears on reaching either limit and not one tap
  // later.
  if (btnNext && (Lv >= info->DungeonLv() || Lv >= last)) btnNext->gameObject()->SetActive(false);
}

void UIDungeonCheck::OnLastClick() {
  if (Lv <= 0) return;
  --Lv;
  Refresh();
  if (btnNext) btnNext->gameObject()->SetActive(true);
  if (btnLast && Lv <= 0) btnLast->gameObject()->SetActive(false);
}

// Takes one ticket and returns true, or shows the tip and returns false with nothing changed.
// Callers test it last, after their other conditions, so that a refused sweep costs no ticket.
bool UIDungeonCheck::SpendTicket() {
  DungeonInfo* info = Data()->Info;
  if (!info || info->Tickets() <= 0) {
    NoTicket();
    return false;
  }
  info->SetTickets(info->Tickets() - 1);
  return true;
}

void UIDungeonCheck::OnSweepClick() {
  DungeonInfo* info = Data()->Info;
  // Only a level already won pays without a fight.
  if (!info || Lv >= info->DungeonLv() || !SpendTicket()) return;
  // Rewards still holds the browsed level's list from the latest Refresh, so what is paid is what
  // the page shows.
  UIReward::ToShowWithGetAllReward(Rewards);
  Refresh();
}

void UIDungeonCheck::OnSweepLastClick() {
  DungeonInfo* info = Data()->Info;
  // A count of levels won becomes a position by taking one off: with 5 won, the highest won row is
  // at 4.
  const DungeonData* row = info ? info->GetDungeonData(info->DungeonLv() - 1) : nullptr;
  if (!row || !SpendTicket()) return;
  // Built from the won row and not taken from Rewards, which at this point describes the browsed,
  // still unwon level.
  UIReward::ToShowWithGetAllReward(RewardsOf(row->RewardIds, row->RewardCount));
  Refresh();
}

void UIDungeonCheck::OnChallengeClick() {
  DungeonInfo* info = Data()->Info;
  DungeonData* row = Browsed();
  if (!info || !row) return;
  // The ticket is checked but not spent, so a lost fight costs nothing.
  if (info->Tickets() <= 0) {
    NoTicket();
    return;
  }
  const int index = info->Index;
  // The callback captures the index and row by value and not this page, because it closes the page
  // itself. The battle is opened first and the page closed after it.
  ShowSplash([index, row] {
    UIManager* ui = GameEntry::UI();
    if (!ui) return;
    auto record = std::make_shared<UIDungeonBattleData>();
    record->Index = index;
    record->DungeonData = row;
    ui->OpenUI<UIDungeonBattle>(UILevel::PopUI, record);
    ui->CloseUI<UIDungeonCheck>();
  });
}

void UIDungeonCheck::OnAdsClick() {
  DungeonInfo* info = Data()->Info;
  AdsManager* ads = GameEntry::Ads();
  if (!info || !ads) return;
  // The page may be gone by the time the advert ends. The weak handle guards the redraw, while the
  // ticket is added through info either way; info must therefore outlive the advert.
  engine::Weak<UIDungeonCheck> self(this);
  ads->ShowAds(info->AdsID(), [self, info](bool success) {
    if (!success) return;
    UIReward::ToShow(info->TicketData());
    info->SetTickets(info->Tickets() + 1);
    if (UIDungeonCheck* page = self.Get()) page->Refresh();
  });
}

}  // namespace Ostrel
