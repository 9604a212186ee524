/*
 * Runs a pop-up that shows one reward chain at a time as a scrolling column of pooled cards, with
 * tabs and arrows to change chain and a countdown to midnight. BuildTemplate lays out the nodes
 * and binds them to the panel's fields; OnInit connects the buttons and fills the panel, and
 * OnShow starts the once-a-second routine. selectPanelIndex is the shared state: tabs and arrows
 * change it, then ReflushUI redraws header, tabs and cards from it. Positions in cards follow the
 * chain's rows, which DoEvent relies on to redraw single cards. OnClose hands cards and tabs back
 * to the pool.
 */
#include "hub/gradient/ui_gradient_rewards.h"

#include <fmt/format.h>

#include <string>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/managers/gradient_manager.h"
#include "engine/core/clock.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "hub/gradient/ui_gradient_rewards_card.h"
#include "hub/gradient/ui_gradient_rewards_select_item.h"

namespace Ostrel {

namespace {

constexpr float kBodyWidth = 1000;
constexpr float kBodyHeight = 1700;
// Has to clear everything above the list: the tab row starts 540 below the card's top and is 100
// high, so it ends at 640 and leaves a gap of 20.
constexpr float kListTop = 660;
constexpr float kCardSpacing = 36;
// Seconds between the starts of two neighbouring cards in AnimateCards.
constexpr float kCardPause = 0.1f;
constexpr engine::Color kInk{0.22f, 0.12f, 0.05f, 1};
constexpr engine::Color kLight{1, 0.97f, 0.9f, 1};

// Looked up afresh on each call and may be null, so callers test the result before using it.
GradientManager* Gradient() { return GameEntry::Gradient(); }

// Sets size and look only; the caller places the node first. field is a reference to the panel's
// own member, so binding here fills LeftArrow or RightArrow directly.
void ArrowButton(UINode& n, const char* glyph, MyButton*& field) {
  n.Size(90, 120).Button().Color({0.45f, 0.3f, 0.18f, 0.9f}).Bind(field).Child("Glyph", [glyph](UINode& g) {
    g.Stretch().Text(glyph, 64).Bold().TextColor(kLight);
  });
}

}  // namespace

// One colour set per tab position, built on the first call and kept. The four colours fill TabArt
// by position, so reordering its fields means reordering every row here.
const std::array<UIGradientRewards::TabArt, UIGradientRewards::kTabs>& UIGradientRewards::Art() {
  static const std::array<TabArt, kTabs> art = {{
      {{0.85f, 0.55f, 0.2f, 1}, {0.99f, 0.93f, 0.8f, 1}, {0.93f, 0.62f, 0.2f, 1}, {0.55f, 0.33f, 0.15f, 1}},
      {{0.45f, 0.7f, 0.35f, 1}, {0.9f, 0.97f, 0.85f, 1}, {0.45f, 0.72f, 0.35f, 1}, {0.25f, 0.45f, 0.2f, 1}},
      {{0.4f, 0.5f, 0.85f, 1}, {0.88f, 0.9f, 1, 1}, {0.42f, 0.52f, 0.88f, 1}, {0.22f, 0.28f, 0.55f, 1}},
  }};
  return art;
}

// The colours from Art()[0] and the empty texts below are starting values; ResetPanelUI replaces
// them for the selected chain.
engine::GameObject* UIGradientRewards::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIGradientRewards>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(kBodyWidth, kBodyHeight)
                                     .At(0, -30)
                                     .Card("Background")
                                     .NoPlate()
                                     .NoTitle()
                                     .NoClose()
                                     .MaskCatcher());
  // One node serves two fields: Mask is what OnInit fades in, Panel is what takes the click that
  // closes the pop-up.
  frame.mask.Bind(panel->Mask).Bind(panel->Panel);
  frame.card.Bind(panel->Background)
      .Child("Bg", [&](UINode& n) { n.Stretch().Image().Color(Art()[0].bg).Bind(panel->Bg); })
      .Child("TopBar",
             [&](UINode& bar) {
               bar.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -16)
                   .Size(968, 150)
                   .Image()
                   .Color(Art()[0].topBar)
                   .NoRaycast()
                   .Bind(panel->TopBar)
                   .Child("TitleName", [&](UINode& t) {
                     // The 170 inset keeps a long title off the close button: the bar's edge is 16
                     // inside the card, so the title stops 186 from the card's edge, while the
                     // button reaches 180.
                     t.Stretch(170, 12, 170, 12)
                         .LocText("", 64)
                         .BestFit(30, 64)
                         .Bold()
                         .TextColor(kInk)
                         .Bind(panel->TitleName);
                   });
             })
      .Child("CloseButton",
             [&](UINode& b) {
               b.Anchor(1, 1)
                   .Pivot(1, 1)
                   .At(-30, -31)
                   .Size(150, 120)
                   .Button()
                   .Color({0.78f, 0.3f, 0.25f, 1})
                   .Bind(panel->CloseButton)
                   .Child("Label", [](UINode& l) {
                     l.Stretch(8, 8, 8, 8).LocText("关闭", 40).BestFit(24, 40).Bold().TextColor(kLight);
                   });
             })
      .Child("NpcImg",
             [&](UINode& n) {
               // The chain's figure: a body with a lighter face.
               n.Anchor(0, 1)
                   .Pivot(0, 1)
                   .At(40, -190)
                   .Size(300, 330)
                   .Image()
                   .Color(Art()[0].npc)
                   .NoRaycast()
                   .Bind(panel->NpcImg)
                   .Child("Face", [](UINode& f) {
                     f.Anchor(0.5f, 1)
                         .Pivot(0.5f, 1)
                         .At(0, -30)
                         .Size(160, 150)
                         .Image()
                         .Color({1, 0.9f, 0.8f, 0.9f})
                         .NoRaycast();
                   });
             })
      .Child("Rebate",
             [&](UINode& badge) {
               badge.Anchor(1, 1)
                   .Pivot(1, 1)
                   .At(-40, -190)
                   .Size(260, 150)
                   .Image()
                   .Color({0.86f, 0.2f, 0.22f, 1})
                   .NoRaycast()
                   .Child("RebateCountText", [&](UINode& t) {
                     t.Stretch(12, 10, 12, 10)
                         .Text("", 80)
                         .BestFit(36, 80)
                         .Bold()
                         .TextColor({1, 0.93f, 0.55f, 1})
                         .Bind(panel->RebateCountText);
                   });
             })
      .Child(
          "TimeContainer",
          [&](UINode& n) {
            // Fits beside the figure: 580 wide and 40 from the right edge of a 1000 card, it
            // starts at 380, and NpcImg ends at 340.
            n.Anchor(1, 1)
                .Pivot(1, 1)
                .At(-40, -380)
                .Size(580, 100)
                .Image()
                .Color(Art()[0].timeContainer)
                .NoRaycast()
                .Bind(panel->TimeContainer)
                .Child("TimeText", [&](UINode& t) {
                  t.Stretch(16, 8, 16, 8).Text("", 56).BestFit(28, 56).Bold().TextColor(kLight).Bind(panel->TimeText);
                });
          })
      .Child("SelectPanel",
             [&](UINode& n) {
               n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -540).Size(820, 100).HLayout(20).KeepChildSizes().Bind(
                   panel->SelectPanel);
               n.Add<engine::ui::ToggleGroup>();
               n.Bind(panel->ToggleGroup);
               // The panel decides which tab is on.
               panel->ToggleGroup->set_allowSwitchOff(true);
             })
      .Child("LeftArrow",
             [&](UINode& n) {
               // Centred on the tab row, whose middle is 540 + 50 = 590 down, and pushed 30
               // outside the card so it stays clear of the 820 wide row. The right arrow mirrors
               // this.
               n.Anchor(0, 1).Pivot(0, 0.5f).At(-30, -590);
               ArrowButton(n, "<", panel->LeftArrow);
             })
      .Child("RightArrow",
             [&](UINode& n) {
               n.Anchor(1, 1).Pivot(1, 0.5f).At(30, -590);
               ArrowButton(n, ">", panel->RightArrow);
             })
      .Child("ScrollView", [&](UINode& sv) {
        sv.Stretch(30, 30, 30, kListTop);
        sv.VerticalScroll([&](UINode& c) {
            c.VLayout(kCardSpacing, engine::ui::TextAnchor::UpperCenter).KeepChildSizes().Bind(panel->Content);
            c.Get<engine::ui::VerticalLayoutGroup>()->set_padding({0, 0, 24, 24});
          }).Bind(panel->ScrollView);
      });
  return root.go();
}

// ------------------------------------------------------------------ opening

void UIGradientRewards::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The chains start again on the first opening of a new day.
  if (GradientManager* gradient = Gradient()) gradient->CheckNewDay();
  // Stored under Mask as the key, which is how OnClose finds the tween again to clear it.
  TweenCacheHelper::AsObjectCache(Util::DoScaleWithMask(Mask, Background, Palette::kMaskAlpha), Mask);
  if (Panel) Panel->AddOnClickEvent([this] { GameEntry::UI()->CloseUI(this); });
  if (CloseButton) CloseButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (LeftArrow)
    LeftArrow->onClick().AddListener([this] {
      // No range check here: ResetPanelUI hides the left arrow on the first chain and the right
      // arrow on the last, which is what keeps the index within the list.
      --selectPanelIndex;
      ReflushUI();
    });
  if (RightArrow)
    RightArrow->onClick().AddListener([this] {
      ++selectPanelIndex;
      ReflushUI();
    });
  // The index must be chosen before the three calls after it, since they all read selectPanelIndex
  // to find the chain, its colours and its tab.
  InitSelectIndex();
  InitToCreateItems();
  ResetPanelUI();
  ReflushSelectPanel();
}

// The routine ends by itself once the object is inactive, so a later show has to start a new one;
// the IsRunning test keeps two from ticking side by side.
void UIGradientRewards::OnShow() {
  UIBaseOf::OnShow();
  if (!timer_.IsRunning()) timer_ = engine::StartRoutine(this, UpdateTimeByRoutine());
}

// Opens on the chain named in the panel data. With None, no manager, or an ID that is not in the
// current list, the index stays at 0.
void UIGradientRewards::InitSelectIndex() {
  selectPanelIndex = 0;
  const GradientPanelID wanted = Data()->GradientPanelID;
  GradientManager* gradient = Gradient();
  if (wanted == GradientPanelID::None || !gradient) return;
  const std::vector<GradientPanelData*> chains = gradient->CurrentPeriodicalPanelList();
  for (std::size_t i = 0; i < chains.size(); ++i)
    if (chains[i]->ID == IdName(wanted)) selectPanelIndex = static_cast<int>(i);
}

// Gives null when there is no manager or the index lies outside the list, which includes index 0
// on an empty list. Callers treat null as nothing to draw.
GradientPanelData* UIGradientRewards::SelectedPanel() const {
  GradientManager* gradient = Gradient();
  if (!gradient) return nullptr;
  const std::vector<GradientPanelData*> chains = gradient->CurrentPeriodicalPanelList();
  if (selectPanelIndex < 0 || selectPanelIndex >= static_cast<int>(chains.size())) return nullptr;
  return chains[static_cast<std::size_t>(selectPanelIndex)];
}

// Appends to cards, so calling it in row order is what makes a card's position equal its row.
// Returns null, with nothing added, if the pool, Content or the new card is missing.
UIGradientRewardsCard* UIGradientRewards::CreatItem(GradientCardData* card) {
  PoolManager* pool = GameEntry::Pool();
  UIGradientRewardsCard* item = pool && Content ? pool->CreateObj<UIGradientRewardsCard>(Content) : nullptr;
  if (!item) return nullptr;
  cards.push_back(item);
  item->SetData(card, selectPanelIndex);
  item->SetAnimationStart();
  return item;
}

// Used for the first fill and expects cards to be empty, since it only appends. Later redraws go
// through ReflushItems, which reuses the cards already there.
void UIGradientRewards::InitToCreateItems() {
  TweenCacheHelper::ClearTypeCache<UIGradientRewards>();
  if (GradientPanelData* chain = SelectedPanel())
    for (GradientCardData* card : chain->CardDataList()) CreatItem(card);
  AnimateCards();
}

// Plays the cards in one after another from a single sequence. Each waits kCardPause after the one
// before, so cards 0, 1 and 2 start at 0.1, 0.2 and 0.3 seconds.
void UIGradientRewards::AnimateCards() {
  engine::Tween sequence = engine::Tweens::Sequence();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    UIGradientRewardsCard* card = cards[i];
    // Every card but the first hangs from the one above it.
    if (card->TallIcon) card->TallIcon->SetActive(i != 0);
    // The callback fires later, when the card may already be destroyed; the weak handle then
    // yields null and the step does nothing.
    engine::Weak<UIGradientRewardsCard> weak(card);
    sequence.AppendInterval(kCardPause).AppendCallback([weak] {
      if (UIGradientRewardsCard* c = weak.Get()) c->DoAnimation();
    });
  }
  // Kept under the panel's type, so the next redraw or OnClose can clear the whole sequence with
  // one call.
  TweenCacheHelper::AsTypeCache<UIGradientRewards>(sequence);
}

// ------------------------------------------------------------------ drawing

void UIGradientRewards::ResetPanelUI() {
  GradientPanelData* chain = SelectedPanel();
  const int n = Gradient() ? static_cast<int>(Gradient()->CurrentPeriodicalPanelList().size()) : 0;
  // Clamped so that an index past the last colour set still gets a colour: anything from kTabs
  // upwards uses the last set.
  const TabArt& art = Art()[static_cast<std::size_t>(std::clamp(selectPanelIndex, 0, static_cast<int>(kTabs) - 1))];
  // chain->Name is a localization key, not finished text, which is why it goes through ChangeKey.
  // Without a chain the key is empty.
  if (TitleName) TitleName->ChangeKey(chain ? chain->Name : std::string());
  if (NpcImg) NpcImg->set_color(art.npc);
  if (TopBar) TopBar->set_color(art.topBar);
  if (TimeContainer) TimeContainer->set_color(art.timeContainer);
  if (Bg) Bg->set_color(art.bg);
  if (RebateCountText) RebateCountText->set_text(chain ? fmt::format("{0}%", chain->Rabate) : std::string());
  // With three chains, index 0 shows only the right arrow, 1 shows both and 2 only the left. With
  // one chain or none, at index 0, both are hidden.
  if (LeftArrow) LeftArrow->gameObject()->SetActive(selectPanelIndex != 0);
  if (RightArrow) RightArrow->gameObject()->SetActive(selectPanelIndex + 1 != n && n > 0);
  SetTimeText();
}

void UIGradientRewards::SetTimeText() {
  if (!TimeText) return;
  // Counts to the coming midnight, the start of tomorrow: at 21:15:30 the text reads 02:44:30.
  const engine::TimeSpan left = engine::Clock::Today().AddDays(1) - engine::Clock::Now();
  TimeText->set_text(fmt::format("{:02}:{:02}:{:02}", left.Hours(), left.Minutes(), left.Seconds()));
}

void UIGradientRewards::ReflushSelectPanel() {
  GradientManager* gradient = Gradient();
  if (!gradient || !SelectPanel) return;
  const std::vector<GradientPanelData*> chains = gradient->CurrentPeriodicalPanelList();
  const int n = static_cast<int>(chains.size());
  if (n < SelectPanel->childCount()) return;
  PoolManager* pool = GameEntry::Pool();
  // Starts from the tabs already present, so a first call with three chains makes three and later
  // calls make none. If the pool fails midway, the next call carries on from there.
  for (int k = SelectPanel->childCount(); k < n && pool; ++k) {
    auto* item = pool->CreateObj<UIGradientRewardsSelectIItem>(SelectPanel);
    if (!item) break;
    item->DoAnimation();
    item->SetData(ToggleGroup);
    selectIItems.push_back(item);
    engine::Weak<UIGradientRewardsSelectIItem> weak(item);
    item->AddClickEvent([this, weak](bool isOn) {
      if (UIGradientRewardsSelectIItem* it = weak.Get()) SelectItemsClickEvent(isOn, it);
    });
  }
  // Tab i stands for chain i. Labels are rewritten on every call, so kept tabs follow a changed
  // chain list.
  for (std::size_t i = 0; i < selectIItems.size() && i < chains.size(); ++i)
    if (selectIItems[i]->Label) selectIItems[i]->Label->ChangeKey(chains[i]->Name);
  if (selectPanelIndex >= 0 && selectPanelIndex < static_cast<int>(selectIItems.size()))
    selectIItems[static_cast<std::size_t>(selectPanelIndex)]->ToSelect();
}

void UIGradientRewards::SelectItemsClickEvent(bool isOn, UIGradientRewardsSelectIItem* item) {
  // Ignores the tab being switched off, so a change of tab is acted on for the newly lit one
  // alone.
  if (!isOn) return;
  // The tab carries no index of its own here; its place in selectIItems is the chain's index.
  for (std::size_t i = 0; i < selectIItems.size(); ++i)
    if (selectIItems[i] == item) selectPanelIndex = static_cast<int>(i);
  ReflushUI();
}

void UIGradientRewards::ReflushUI() {
  ResetPanelUI();
  ReflushSelectPanel();
  ReflushItems();
  // Returns the list to its start, so a new chain is not opened at the scroll position of the last
  // one.
  if (Content) Content->set_anchoredPosition({0, 0});
}

// Matches the cards to the selected chain's rows, reusing what is there. With five cards and three
// rows, cards 0 to 2 get new data and 3 and 4 go back to the pool; with no chain all of them go.
void UIGradientRewards::ReflushItems() {
  // Cleared before any card changes hands, or callbacks still pending would animate cards in the
  // middle of the redraw.
  TweenCacheHelper::ClearTypeCache<UIGradientRewards>();
  GradientPanelData* chain = SelectedPanel();
  const std::vector<GradientCardData*> rows = chain ? chain->CardDataList() : std::vector<GradientCardData*>{};
  PoolManager* pool = GameEntry::Pool();
  for (std::size_t idx = 0; idx < rows.size(); ++idx) {
    // At most one card is missing per step, because each pass adds the one it needs. If none can
    // be had, the remaining rows are left undrawn.
    if (idx == cards.size()) {
      UIGradientRewardsCard* added = pool && Content ? pool->CreateObj<UIGradientRewardsCard>(Content) : nullptr;
      if (!added) break;
      cards.push_back(added);
    }
    UIGradientRewardsCard* card = cards[idx];
    TweenCacheHelper::ClearObjectCache(card);
    card->SetData(rows[idx], selectPanelIndex);
    card->SetAnimationStart();
  }
  // Taken from the back so that the remaining cards keep their positions and still match their
  // rows.
  while (cards.size() > rows.size()) {
    UIGradientRewardsCard* card = cards.back();
    cards.pop_back();
    if (pool && card) pool->Recycle(card->PoolName, card);
  }
  AnimateCards();
}

// ------------------------------------------------------------------ events

void UIGradientRewards::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (!Gradient()) return;
  if (eventID == static_cast<int>(EventID::LanguageChanged)) {
    // The titles follow by themselves; the card labels are worked out anew.
    for (UIGradientRewardsCard* card : cards) card->SetData(card->gradientCardData, selectPanelIndex);
    return;
  }
  if (eventID != static_cast<int>(EventID::GradientNextLevel)) return;
  // Only the card at the manager's index and the one before it are redrawn. With i = 2 and five
  // cards, these are 2 and 1; with i = 5, past the end, only card 4; with i = 0, only card 0.
  const int i = Gradient()->GradientPanelIndex[selectPanelIndex];
  const int n = static_cast<int>(cards.size());
  if (i < n)
    cards[static_cast<std::size_t>(i)]->SetData(cards[static_cast<std::size_t>(i)]->gradientCardData, selectPanelIndex);
  if (i > 0 && n > 0 && i - 1 < n) {
    UIGradientRewardsCard* previous = cards[static_cast<std::size_t>(i - 1)];
    previous->SetData(previous->gradientCardData, selectPanelIndex);
  }
}

engine::Routine UIGradientRewards::UpdateTimeByRoutine() {
  // Starts from the stored date rather than today, so a day change from before the routine began
  // is still noticed on its first pass.
  engine::DateTime opened = Gradient() ? Gradient()->PrevOpenDate().Date() : engine::Clock::Today();
  while (gameObject() && gameObject()->activeInHierarchy()) {
    SetTimeText();
    const engine::DateTime today = engine::Clock::Today();
    // Compares for any difference, so a clock moved back counts as a new day too.
    if (opened != today) {
      if (GradientManager* gradient = Gradient()) {
        // The data must move on before ReflushItems runs, as the cards are redrawn from it.
        gradient->UpdateToNextData();
        gradient->SetPrevOpenDate(today);
      }
      // Remembered even without a manager, so each change of day is handled once and not again
      // every second.
      opened = today;
      // The cards on show start again with their chain.
      ReflushItems();
    }
    co_await engine::WaitRealSeconds(1);
  }
}

// ------------------------------------------------------------------ closing

void UIGradientRewards::OnClose() {
  // Comes before the cards are recycled, so that no pending callback animates a card already back
  // in the pool.
  TweenCacheHelper::ClearTypeCache<UIGradientRewards>();
  if (Mask) {
    TweenCacheHelper::ClearObjectCache(Mask);
    engine::DOKill(Mask);
  }
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::DOKill(CloseButton->transform());
  }
  if (PoolManager* pool = GameEntry::Pool()) {
    for (UIGradientRewardsCard* card : cards)
      if (card) pool->Recycle(card->PoolName, card);
    for (UIGradientRewardsSelectIItem* item : selectIItems)
      if (item) pool->Recycle(item->PoolName, item);
  }
  // Emptied so that no pointer to a recycled object is kept and InitToCreateItems finds an empty
  // list if the panel is opened again.
  cards.clear();
  selectIItems.clear();
  UIBaseOf::OnClose();
  EventManager::Send(EventID::CheckRedPoint);
}

}  // namespace Ostrel
