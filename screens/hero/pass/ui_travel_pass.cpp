/*
 * Shows the travel pass as a track of rows, each with a free and a paid lane, and lets the player
 * claim the rewards reached. On opening, the panel draws its progress, starts the countdown and
 * takes one row from the pool for each pass entry; a row in turn takes its reward items from the
 * pool. Whether an item can be claimed is worked out afresh from the store's claim marks, the
 * purchase state and the passed level, so no claim state is cached. A tap on a claimable item
 * claims across the whole track. A purchase result reaches the panel and the items separately, and
 * each redraws its own part.
 */
#include "screens/hero/pass/ui_travel_pass.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/format/util_format.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/levels/level_data.h"
#include "data/managers/level_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "data/rewards/claim_keys.h"
#include "engine/core/clock.h"
#include "engine/core/datetime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/hero/pass/travel_pass_product.h"
#include "screens/hero/pass/ui_travel_pass_info.h"
#include "screens/hero/role/hero_sprites.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::kRedPoint;
using ScreenHelpers::PassedLevel;

constexpr engine::Color kTopBar{0.2f, 0.24f, 0.42f, 1};
constexpr engine::Color kBarBack{0.08f, 0.09f, 0.16f, 1};
constexpr engine::Color kPassFill{0.98f, 0.7f, 0.2f, 1};
constexpr engine::Color kBattleFill{0.35f, 0.75f, 0.4f, 1};
constexpr engine::Color kFreeLane{0.18f, 0.24f, 0.4f, 1};
constexpr engine::Color kPaidLane{0.36f, 0.26f, 0.12f, 1};
constexpr engine::Color kClaimable{0.45f, 0.95f, 0.4f, 1};
// Lane widths: the chapter target sits between them.
constexpr float kLaneWidth = 400;

// With no purchase manager the pass counts as not bought, which keeps the paid lane locked.
bool PassBought() {
  const IAPManager* iap = GameEntry::IAP();
  return iap && iap->IsPurchased(kPassProduct);
}

// Returns the node unplaced, so the caller chains its own stretch or position onto it.
UINode PassLabel(UINode& parent, const char* name, std::string_view key, float size) {
  UINode n = parent.Child(name);
  n.LocText(key, size).BestFit(18, size).Bold().NoRaycast().TextColor(engine::Color::White());
  return n;
}

// A horizontal bar with a fill; returns the fill.
engine::ui::Image* Bar(UINode& parent, const char* name, float y, float width, float height, engine::Color fill) {
  engine::ui::Image* image = nullptr;
  parent.Child(name, [&](UINode& b) {
    // The fill inside is inset by 4 on each side, so a bar 48 high shows a fill 40 high with the
    // dark back as its rim. The returned image is the fill, whose amount the caller sets between 0
    // and 1.
    b.At(0, y).Size(width, height).Image().Color(kBarBack).NoRaycast();
    b.Child("Fill", [&](UINode& f) {
      f.Stretch(4, 4, 4, 4)
          .Image()
          .Color(fill)
          .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
          .NoRaycast()
          .Bind(image);
    });
  });
  return image;
}

}  // namespace

// ------------------------------------------------------------ a reward

engine::GameObject* UIPassItem::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* item = root.Add<UIPassItem>();
  root.Bind(item->Self);
  // Reaches 8 units past the item on each side, so it shows as a rim around the frame that is
  // built after it.
  root.Child("objSelect",
             [&](UINode& s) { s.Stretch(-8, -8, -8, -8).Image().Color(kClaimable).NoRaycast().Bind(item->objSelect); });
  root.Child("imgFrame", [&](UINode& f) {
    // The frame is the one part that takes taps. The lock, the claimed cover and the dot are all
    // set to ignore them, so a tap on a locked or claimed item still gets to OnClick and can show
    // the reward's bubble.
    f.Stretch().Button().Color(engine::Color::White()).Bind(item->imgFrame).OnClick([item] { item->OnClick(); });
    f.Child("imgIcon", [&](UINode& i) { i.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(item->imgIcon); });
    f.Child("txtCount", [&](UINode& t) {
      t.Anchor(1, 0)
          .Pivot(1, 0)
          .At(-10, 6)
          .Size(150, 50)
          .Text("", 34, engine::ui::TextAnchor::LowerRight)
          .BestFit(18, 34)
          .Bold()
          .NoRaycast()
          .TextColor(engine::Color::White())
          .Bind(item->txtCount);
    });
  });
  root.Child("objLock", [&](UINode& l) {
    l.Stretch().Image().Color({0, 0, 0, 0.6f}).NoRaycast().Bind(item->objLock);
    l.Child("Body", [](UINode& b) {
      b.At(0, -8).Size(60, 50).Image().Color(kMuted).NoRaycast();
      b.Child("Shackle", [](UINode& s) {
        s.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, -2).Size(34, 24).Image().Color(kMuted).NoRaycast();
      });
    });
  });
  root.Child("objComplete", [&](UINode& c) {
    c.Stretch().Image().Color({0, 0, 0, 0.55f}).NoRaycast().Bind(item->objComplete);
    c.Child("Mark", [](UINode& m) { m.Stretch().Text("✔", 96).Bold().NoRaycast().TextColor(kClaimable); });
  });
  root.Child("objRedPoint", [&](UINode& dot) {
    dot.Anchor(1, 1).At(-10, -10).Size(34, 34).Image().Color(kRedPoint).NoRaycast().Bind(item->objRedPoint);
  });
  return root.go();
}

// Index, TargetLv and IsPass together make the claim key, so they must be set before RefreshUI
// looks the mark up. The reward is copied into Data, which leaves the item independent of the
// caller's object.
void UIPassItem::Init(const RewardData& data, bool ispass, int index, int targetLv) {
  Data = data;
  IsPass = ispass;
  Index = index;
  TargetLv = targetLv;
  HeroSprites::Set(imgFrame, data.IconFrame);
  HeroSprites::Set(imgIcon, data.IconName);
  if (txtCount) {
    txtCount->set_text("x" + std::to_string(data.Reward));
    // A single piece shows no count, while 5 pieces read "x5". The label is switched on as well as
    // off, because a pooled item may have hidden it for its previous reward.
    txtCount->gameObject()->SetActive(data.Reward != 1);
  }
  RefreshUI();
}

// Reads the mark from the store on each call, and a missing store reads as unclaimed.
bool UIPassItem::IsComplete() const {
  const GameDataManager* store = GameEntry::GameData();
  return store && store->GetBool(PassClaimKey(Index, TargetLv, IsPass), false);
}

void UIPassItem::SetIsComplete(bool value) const {
  if (GameDataManager* store = GameEntry::GameData()) store->SetBool(PassClaimKey(Index, TargetLv, IsPass), value);
}

// Reaching the target is enough: with TargetLv 5, a passed level of 5 can claim and 4 can't. A
// paid item needs the purchase as well, however far the player has got.
bool UIPassItem::CanClaim() const { return !IsComplete() && (!IsPass || PassBought()) && PassedLevel() >= TargetLv; }

// Sets the lock and the dot first, then lets a claimed mark override: a claimed item shows its
// cover, with neither the glow nor the lock. Must run again after anything that changes the mark
// or the purchase state.
void UIPassItem::RefreshUI() {
  const bool locked = IsPass && !PassBought();
  if (objLock) objLock->SetActive(locked);
  if (objRedPoint) objRedPoint->SetActive(!locked);
  const bool done = IsComplete();
  if (objComplete) objComplete->SetActive(done);
  if (done) {
    if (objSelect) objSelect->SetActive(false);
    if (objLock) objLock->SetActive(false);
    return;
  }
  if (objSelect) objSelect->SetActive(CanClaim());
}

void UIPassItem::OnClick() {
  if (!CanClaim()) {
    // Equipment, pets and collection pieces show no bubble when they can't be claimed.
    if (Data.IsEquipment || Data.IsPet || Data.isCollection) return;
    if (Self) {
      // The point is 0.4 of the item's height above its own origin, turned into world space
      // because the bubble is placed by world position.
      const engine::Vec3 at = Self->TransformPoint({0, 0.4f * Self->rect().height, 0});
      UIOwnedTipBubble::ToShowByWorldPoint(at.x, at.y, Data, Self);
    }
    return;
  }
  UIManager* ui = GameEntry::UI();
  UITravelPass* track = ui ? ui->GetUI<UITravelPass>() : nullptr;
  // One tap claims for the whole open track. Without an open track the list is just this item, so
  // the tap still works.
  std::vector<UIPassItem*> items = track ? track->AllItems() : std::vector<UIPassItem*>{this};
  std::vector<RewardData> claimed;
  for (UIPassItem* item : items) {
    if (!item->CanClaim()) continue;
    // The mark is written before the redraw, since RefreshUI reads it back from the store. It also
    // makes CanClaim false, so a second tap can't collect the same reward.
    item->SetIsComplete(true);
    item->RefreshUI();
    // Rewards with the same ID are merged for the pop-up: 50 from one row and 30 from another show
    // as a single entry of 80, placed where the first was found.
    auto same = std::find_if(claimed.begin(), claimed.end(),
                             [&](const RewardData& r) { return r.ID == item->Data.ID; });
    if (same != claimed.end()) same->Reward += item->Data.Reward;
    else claimed.push_back(item->Data);
  }
  UIReward::ToShowWithGetAllReward(std::move(claimed));
  // Sent after the marks are written, so that whoever answers it reads the new claim state.
  EventManager::Send(EventID::CheckRedPoint);
}

std::span<const EventID> UIPassItem::HandledEvents() const { return EventList<EventID::IAPResultAfter>; }

// A purchase can unlock the paid lane while the track is open, so each item redraws itself and the
// panel needn't walk its rows.
void UIPassItem::DoEvent(int eventID, const EventArgs& args) {
  PoolObj::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::IAPResultAfter)) RefreshUI();
}

// ------------------------------------------------------------ a row

engine::GameObject* PassGroup::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight);
  auto* group = root.Add<PassGroup>();
  // The lanes are pinned to opposite edges at a fixed width, and the target plate stays in the
  // middle between them.
  root.Child("LeftLane", [&](UINode& lane) {
    lane.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(kLaneWidth, kHeight).Image().Color(kFreeLane).NoRaycast();
    lane.Child("Left", [&](UINode& l) { l.Stretch().HLayout(14).KeepChildSizes().Bind(group->Left); });
  });
  root.Child("Target", [&](UINode& t) {
    t.Size(150, 150).Image().Color(kTopBar).NoRaycast();
    t.Child("txtLv", [&](UINode& l) {
      l.Stretch(6, 6, 6, 6).Text("", 60).BestFit(24, 60).Bold().NoRaycast().TextColor(kGold).Bind(group->txtLv);
    });
  });
  root.Child("RightLane", [&](UINode& lane) {
    lane.Anchor(1, 0.5f).Pivot(1, 0.5f).At(0, 0).Size(kLaneWidth, kHeight).Image().Color(kPaidLane).NoRaycast();
    lane.Child("Right", [&](UINode& r) { r.Stretch().HLayout(14).KeepChildSizes().Bind(group->Right); });
  });
  root.Child("objMask", [&](UINode& m) {
    m.Stretch().Image().Color({0.02f, 0.03f, 0.08f, 0.55f}).NoRaycast().Bind(group->objMask);
  });
  return root.go();
}

void PassGroup::AddItem(engine::RectTransform* lane, std::string_view rewardId, int count, bool paid, int index,
                        int targetLv) {
  DataManager* data = GameEntry::Data();
  PoolManager* pool = GameEntry::Pool();
  if (!data || !pool || !lane) return;
  std::shared_ptr<RewardData> reward = data->GetRewardData(rewardId);
  if (!reward) return;
  // The amount comes from the pass row, not from the reward table, and has to be in place before
  // Init copies the reward.
  reward->Reward = count;
  UIPassItem* item = pool->CreateObj<UIPassItem>(lane);
  if (!item) return;
  // Sets the scale outright, because a pooled item may come back with another one after changing
  // parents.
  item->transform()->set_localScale({1, 1, 1});
  item->Init(*reward, paid, index, targetLv);
  Items.push_back(item);
}

// Can be called again on a row in use: the old items go back to the pool first, so a second call
// replaces the rewards and doesn't add to them.
void PassGroup::Init(const PassData& row) {
  RecycleItems();
  if (txtLv) txtLv->set_text(std::to_string(row.TargetLv));
  // IDs and counts are parallel lists, and the shorter one sets the limit: 3 IDs with 2 counts
  // give 2 items, and nothing is read past either end.
  const std::size_t free = std::min(row.FreeRewardId.size(), row.FreeRewardCount.size());
  for (std::size_t i = 0; i < free; ++i)
    AddItem(Left, row.FreeRewardId[i], row.FreeRewardCount[i], false, static_cast<int>(i), row.TargetLv);
  // Positions start at 0 again in the paid lane. The lane flag in the claim key keeps the first
  // free and the first paid reward of a level apart.
  const std::size_t paid = std::min(row.IAPRewardId.size(), row.IAPRewardCount.size());
  for (std::size_t i = 0; i < paid; ++i)
    AddItem(Right, row.IAPRewardId[i], row.IAPRewardCount[i], true, static_cast<int>(i), row.TargetLv);
  // Uses the same limit as CanClaim, so the row's mask lifts at the level where its free rewards
  // open up.
  if (objMask) objMask->SetActive(PassedLevel() < row.TargetLv);
}

// The list is emptied even without a pool, so the row holds no pointers to items it has given up.
void PassGroup::RecycleItems() {
  PoolManager* pool = GameEntry::Pool();
  for (UIPassItem* item : Items)
    if (item && pool) pool->Recycle(UIPassItem::Name, item);
  Items.clear();
}

// The items go back to their own pool before the row does. Left in place, they would sit under a
// pooled row and show up again beside the next row's rewards.
void PassGroup::OnRecycle() {
  RecycleItems();
  PoolObj::OnRecycle();
}

// ------------------------------------------------------------ the track

engine::GameObject* UITravelPass::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UITravelPass>();
  root.Child("TopBar", [&](UINode& bar) {
    bar.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -110).Image().Color(kTopBar).NoRaycast();
    bar.rect()->set_sizeDelta({0, 200});
    bar.Child("Title", [](UINode& t) {
      t.At(0, 24).Size(560, 90).LocText("冒险者通行证", 60).BestFit(28, 60).Bold().NoRaycast().TextColor(kGold);
    });
    bar.Child("txtCd", [&](UINode& t) {
      t.At(0, -50).Size(560, 60).Text("", 38).BestFit(20, 38).NoRaycast().TextColor(kText).Bind(panel->txtCd);
    });
    bar.Child("btnBack", [&](UINode& b) {
      b.Anchor(0, 0.5f).Pivot(0, 0.5f).At(30, 0).Size(200, 120).Button().Color(kClose).Bind(panel->btnBack);
      b.Child("Label", [](UINode& l) {
        l.Stretch(8, 6, 8, 6).LocText("返回", 48).BestFit(22, 48).Bold().NoRaycast().TextColor(engine::Color::White());
      });
    });
  });
  root.Child("Progress", [&](UINode& p) {
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -330).Size(980, 240).Image().Color(kCardInner).NoRaycast();
    p.Child("Chapter", [&](UINode& c) {
      c.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 0).Size(190, 190).Image().Color(kTopBar).NoRaycast();
      c.Child("Label", [](UINode& l) {
        l.Anchor(0.5f, 1)
            .Pivot(0.5f, 1)
            .At(0, -12)
            .Size(170, 50)
            .LocText("关卡", 34)
            .BestFit(18, 34)
            .NoRaycast()
            .TextColor(kMuted);
      });
      c.Child("txtLv", [&](UINode& t) {
        t.Stretch(8, 8, 8, 56).Text("", 72).BestFit(30, 72).Bold().NoRaycast().TextColor(kGold).Bind(panel->txtLv);
      });
    });
    p.Child("Bars", [&](UINode& bars) {
      bars.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(720, 200);
      // The fills are kept as plain image pointers, because OnOpen changes nothing on the bars but
      // the fill amount.
      panel->imgPassProgress = Bar(bars, "imgPassProgress", 50, 720, 48, kPassFill);
      panel->imgBattleProgress = Bar(bars, "imgBattleProgress", -40, 500, 40, kBattleFill);
      bars.Child("txtBattleProgress", [&](UINode& t) {
        t.Anchor(1, 0.5f)
            .Pivot(1, 0.5f)
            .At(0, -40)
            .Size(200, 50)
            .Text("", 34, engine::ui::TextAnchor::MiddleRight)
            .BestFit(18, 34)
            .NoRaycast()
            .TextColor(kText)
            .Bind(panel->txtBattleProgress);
      });
    });
  });
  root.Child("Track", [&](UINode& sv) {
    sv.Stretch(40, 410, 40, 600);
    sv.VerticalScroll([&](UINode& c) {
      // Content holds the fixed heads and the pooled rows together, so a row's place in the layout
      // depends on its sibling index, which OnOpen sets.
      c.VLayout(16).KeepChildSizes().Bind(panel->Content);
      c.Get<engine::ui::VerticalLayoutGroup>()->set_padding({0, 0, 8, 8});
      // The lane heads: the fixed first child of the track.
      c.Child("Heads", [&](UINode& h) {
        h.Size(PassGroup::kWidth, 80);
        h.Child("Free", [&](UINode& f) {
          f.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(kLaneWidth, 80).Image().Color(kFreeLane).NoRaycast();
          PassLabel(f, "Label", "免费", 40).Stretch(8, 4, 8, 4);
        });
        h.Child("Paid", [&](UINode& f) {
          f.Anchor(1, 0.5f).Pivot(1, 0.5f).Size(kLaneWidth, 80).Image().Color(kPaidLane).NoRaycast();
          PassLabel(f, "Label", "冒险者通行证", 40).Stretch(8, 4, 8, 4);
        });
      });
    });
  });
  root.Child("btnActive", [&](UINode& b) {
    // Clear of the tab bar, which stays on show under the track.
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 240).Size(460, 140).Button().Color(kButton).Bind(panel->btnActive);
    b.Child("txtActive", [&](UINode& l) {
      l.Stretch(10, 8, 10, 8)
          .LocText("未激活", 52)
          .BestFit(24, 52)
          .Bold()
          .NoRaycast()
          .TextColor(engine::Color::White());
      l.Bind(panel->txtActive);
    });
  });
  return root.go();
}

long long UITravelPass::RemainingSeconds() {
  // The first start's date as GameManager::InitDate keeps it, read from the
  // store itself: the screen needs no manager of the flow for it.
  const GameDataManager* store = GameEntry::GameData();
  const double initDate = store ? store->GetOADate(kInitDateKey, 0) : 0;
  // The pass runs for kDays from the stored start date, so changing that date moves the end for
  // the countdown and for IsOnOffer alike.
  const engine::DateTime end = engine::DateTime::FromOADate(initDate).AddDays(kDays);
  const double left = (end - engine::Clock::Now()).TotalSeconds();
  // Part seconds are dropped and a passed end gives 0: 90.7 seconds left returns 90, and -5
  // returns 0. Callers can therefore test for an end with a plain comparison to 0.
  return left > 0 ? static_cast<long long>(std::floor(left)) : 0;
}

// Needs at least one passed level as well as time left, so a new player isn't offered the pass
// yet.
bool UITravelPass::IsOnOffer() { return PassedLevel() > 0 && RemainingSeconds() > 0; }

std::span<const EventID> UITravelPass::HandledEvents() const { return EventList<EventID::IAPResultAfter>; }

// Updates just the button's label; the items listen for the same event and redraw their own locks.
void UITravelPass::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::IAPResultAfter)) RefreshActive();
}

void UITravelPass::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // A listener id of 0 means not attached. The check stops a repeated OnInit from adding a second
  // listener, which would run the action twice for one tap.
  if (btnBack && !backListener_)
    backListener_ = btnBack->onClick().AddListener([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  if (btnActive && !activeListener_) activeListener_ = btnActive->onClick().AddListener([this] { OnActiveClick(); });
}

void UITravelPass::RefreshActive() {
  if (txtActive) txtActive->ChangeKey(PassBought() ? LocKey("已激活") : LocKey("未激活"));
}

// Redraws everything that may have changed since the last opening, then rebuilds the rows from
// scratch. The header and countdown are set before the check for tables and pool, so they still
// work when no rows can be made.
void UITravelPass::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  RefreshActive();
  // The pass bar maps 0 to 30 passed levels onto the range from kProgressStart to full, so 15
  // passed levels fill it to halfway between the two.
  const int passed = PassedLevel();
  // Single precision, as the bar has always been drawn.
  if (imgPassProgress)
    imgPassProgress->set_fillAmount(static_cast<float>(passed) / 30.0f * (1.0f - kProgressStart) + kProgressStart);
  // Shows the level after the last one passed: 4 passed reads "5".
  if (txtLv) txtLv->set_text(std::to_string(passed + 1));
  LevelManager* levels = GameEntry::Level();
  const int best = levels ? levels->GetLevelMaxDay(passed) : 0;
  const LevelData* level = levels ? levels->GetLevelData(passed) : nullptr;
  // A level that isn't found counts as 0 days, and the bar then stays empty, which avoids a
  // division by zero. A best of 3 out of 5 days fills 0.6 and reads "3/5" before the unit.
  const int days = level ? static_cast<int>(level->Days.size()) : 0;
  if (imgBattleProgress) imgBattleProgress->set_fillAmount(days > 0 ? static_cast<float>(best) / days : 0);
  if (txtBattleProgress)
    txtBattleProgress->set_text(std::to_string(best) + "/" + std::to_string(days) + " " +
                                UtilExtension::AsLocalization("天"));
  // The old countdown is stopped first, or opening the panel again would leave two routines
  // writing the same label.
  cd_.Stop();
  cd_ = engine::StartRoutine(this, RefreshCd());
  // Runs before the check below, so rows from an earlier opening are gone even when new ones can't
  // be made.
  RecycleGroups();
  DataManager* tables = GameEntry::Data();
  PoolManager* pool = GameEntry::Pool();
  if (!tables || !pool || !Content) return;
  for (const PassData& row : tables->GetAllPassData()) {
    PassGroup* group = pool->CreateObj<PassGroup>(Content);
    if (!group) continue;
    group->transform()->set_localScale({1, 1, 1});
    // Index 0 belongs to the lane heads, so the first row gets 0 + 1 = 1 and the next 2. A pooled
    // row carries no dependable place of its own, which is why the index is set each time.
    group->transform()->SetSiblingIndex(static_cast<int>(Items.size()) + 1);
    group->Init(row);
    Items.push_back(group);
  }
}

// Works the time left out from the clock on each pass and doesn't count down a stored number, so
// late ticks don't add up to an error.
engine::Routine UITravelPass::RefreshCd() {
  while (true) {
    const long long left = RemainingSeconds();
    // Capped at 2^30 = 1073741824 before the cast, which keeps the value within a 32-bit int
    // however far off the end date is.
    if (txtCd) txtCd->set_text(UtilFormat::Second2DH(static_cast<int>(std::min<long long>(left, 1LL << 30))));
    // Once the days are over the countdown rests at zero.
    if (left <= 0) co_return;
    co_await engine::WaitRealSeconds(1);
  }
}

// Before the purchase the button leads to the pass pop-up; afterwards it just tells the player
// that the pass is already active.
void UITravelPass::OnActiveClick() {
  if (!PassBought()) {
    if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UITravelPassInfo>(UILevel::PopUI);
    return;
  }
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("已激活"));
}

// Lists items row by row, free lane before paid, which is also the order of the claimed rewards in
// the pop-up. The pointers belong to the pool and are good until the rows are recycled, so callers
// shouldn't keep them.
std::vector<UIPassItem*> UITravelPass::AllItems() const {
  std::vector<UIPassItem*> all;
  for (PassGroup* group : Items)
    if (group)
      for (UIPassItem* item : group->Items)
        if (item) all.push_back(item);
  return all;
}

// Hands back whole rows; each row returns its own items in PassGroup::OnRecycle.
void UITravelPass::RecycleGroups() {
  PoolManager* pool = GameEntry::Pool();
  for (PassGroup* group : Items)
    if (group && pool) pool->Recycle(PassGroup::Name, group);
  Items.clear();
}

void UITravelPass::OnClose() {
  UIBaseOf::OnClose();
  // Removes by id, so listeners that others put on the same buttons stay. The ids are then zeroed,
  // which lets the next OnInit attach again.
  if (btnBack && backListener_) btnBack->onClick().RemoveListener(backListener_);
  if (btnActive && activeListener_) btnActive->onClick().RemoveListener(activeListener_);
  backListener_ = activeListener_ = 0;
  RecycleGroups();
  // Without this the routine could go on writing to the label of a closed panel until the time ran
  // out.
  cd_.Stop();
}

}  // namespace Ostrel
