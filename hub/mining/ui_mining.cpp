/*
 * Builds the mine screen's widget tree and plays one level on it. OnInit binds the buttons and
 * starts two routines: one ticks pickaxe recovery each second, the other creates the grid cell by
 * cell. Taps on walls, bombs and rewards arrive through callbacks set during that build, while the
 * chest and then the stairs lead on to the next level. The widget lists, cell locks, blast count
 * and grid serial are shared by these paths. ToRecycling has to run before a rebuild, because the
 * build clears the lists that hold the old widgets.
 */
#include "hub/mining/ui_mining.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>

#include "battle/hud/fighter_templates.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "hub/mining/mining_play.h"
#include "hub/mining/ui_mining_end_reward.h"
#include "hub/mining/ui_mining_rule.h"

namespace Ostrel {

namespace {

using UI::UIMining::kCellSize;
using UI::UIMining::kCellSpacing;

constexpr int kPickaxesForAdvert = 20;
constexpr int kBombReward = static_cast<int>(MiningRewardID::雷管);
constexpr float kGridWidth = MiningManager::N * kCellSize + (MiningManager::N - 1) * kCellSpacing;
constexpr float kGridHeight = MiningManager::M * kCellSize + (MiningManager::M - 1) * kCellSpacing;
constexpr engine::Color kChest{0.42f, 0.24f, 0.1f, 1};

// Chest areas by EndRewardType: rows x columns.
constexpr int kChestRows[] = {1, 2, 3};
// Read with the rows above at the same index: type 2 is three rows by two columns. The chest's
// rect is sized from these, so they have to match the area the manager reports for the type.
constexpr int kChestCols[] = {1, 2, 2};
constexpr const char* kChestNames[] = {"EndSmellReward", "EndMidReward", "EndBigReward"};

// May be null. OnInit then returns before binding buttons or starting routines, so the handlers
// those reach use the result unchecked.
MiningManager* MiningOrNull() { return GameEntry::Mining(); }

// Length of a run of cells with the gaps inside it: Span(1) is one cell, Span(3) is three cells
// and two gaps.
float Span(int cells) { return cells * kCellSize + (cells - 1) * kCellSpacing; }

void TopButton(UINode& root, const char* name, float x, std::string_view key, engine::Color color, MyButton*& field) {
  root.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(x, 60).Size(380, 120).Button().Color(color).Bind(field);
    b.Child("Label", [&](UINode& l) {
      l.Stretch(8, 8, 8, 8).LocText(key, 48).BestFit(24, 48).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
  });
}

}  // namespace

// The panel component is added first, so the Bind calls can store widgets in its fields as the
// tree grows. Sibling order matters: later children draw over earlier ones, which hides chests and
// stairs under the walls.
engine::GameObject* UIMining::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color({0.13f, 0.1f, 0.09f, 1});
  auto* panel = root.Add<UIMining>();
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -190).Size(700, 100).LocText("挖矿", 70).BestFit(36, 70).Bold();
    t.TextColor(Palette::kGold).NoRaycast();
  });
  root.Child("UndergroundText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -290).Size(560, 66).Text("", 44).BestFit(22, 44).TextColor(Palette::kText);
    t.NoRaycast().Bind(panel->UndergroundText);
  });
  root.Child("TipButton", [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(400, -285).Size(90, 90).Button().Color(Palette::kTabOn).Bind(panel->TipButton);
    b.Child("Label", [](UINode& l) { l.Stretch().Text("?", 56).Bold().TextColor(engine::Color::White()).NoRaycast(); });
  });
  root.Child("ProgressBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(-190, -380)
        .Size(460, 80)
        .Image()
        .Color(Palette::kCard)
        .Bind(panel->ProgressBar);
    bar.Child("Pickaxe", [](UINode& l) {
      l.Anchor(0, 0.5f)
          .Pivot(0, 0.5f)
          .At(10, 0)
          .Size(150, 60)
          .LocText("矿镐", 36)
          .BestFit(18, 36)
          .TextColor(Palette::kMuted);
      l.NoRaycast();
    });
    bar.Child("ValueCountText", [&](UINode& t) {
      t.Stretch(160, 6, 10, 6)
          .Text("", 44)
          .BestFit(22, 44)
          .TextColor(Palette::kGold)
          .NoRaycast()
          .Bind(panel->ValueCountText);
    });
  });
  root.Child("TimeContainer", [&](UINode& c) {
    c.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(250, -380)
        .Size(280, 80)
        .Image()
        .Color(Palette::kCard)
        .Bind(panel->TimeContainer);
    c.Child("TimeCountText", [&](UINode& t) {
      t.Stretch(10, 6, 10, 6)
          .Text("", 44)
          .BestFit(22, 44)
          .TextColor(Palette::kMuted)
          .NoRaycast()
          .Bind(panel->TimeCountText);
    });
  });
  root.Child("AdvButton", [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -370).Size(460, 100).Button().Color({0.2f, 0.6f, 0.3f, 1});
    b.Bind(panel->AdvButton).Active(false);
    b.Child("Label", [](UINode& l) {
      l.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -4).Size(440, 56).LocText("看广告", 40).BestFit(20, 40).Bold();
      l.TextColor(Palette::kText).NoRaycast();
    });
    b.Child("AdbCountText", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 4).Size(440, 40).Text("", 30).BestFit(16, 30).TextColor(Palette::kText);
      t.NoRaycast().Bind(panel->AdbCountText);
    });
  });
  root.Child("MiningContainer", [&](UINode& box) {
    box.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -490).Size(kGridWidth, kGridHeight).Bind(panel->MiningContainer);
    for (std::size_t t = 0; t < panel->EndRewards.size(); ++t)
      box.Child(kChestNames[t], [&](UINode& chest) {
        const float w = Span(kChestCols[t]), h = Span(kChestRows[t]);
        // The pivot sits on the centre of the chest's top-left cell, so SetPosition can place the
        // chest by that cell and it spreads right and down from there. A one-cell chest gives
        // (0.5, 0.5); with two columns the x pivot is 0.25 or a little less, depending on the gap.
        chest.Anchor(0, 1).Pivot(kCellSize / 2 / w, 1 - kCellSize / 2 / h).Size(w, h).Bind(panel->EndRewards[t]);
        chest.Active(false);
        chest.Child(std::string(kChestNames[t]) + "Item", [&](UINode& b) {
          b.Stretch(6, 6, 6, 6).Button().Color(kChest).Bind(panel->EndRewardItems[t]);
          // No caption: the walls over it would cover the text; a lid and a lock band read as a chest.
          b.Child("Lid", [](UINode& l) {
            l.Anchors({0.08f, 0.55f}, {0.92f, 0.92f}).Do([](UINode& n) {
              n.rect()->set_sizeDelta({0, 0});
              n.rect()->set_anchoredPosition({0, 0});
            });
            l.Image().Color({0.6f, 0.36f, 0.14f, 1}).NoRaycast();
          });
          b.Child("Lock",
                  [](UINode& l) { l.Anchor(0.5f, 0.55f).Size(40, 50).Image().Color(Palette::kGold).NoRaycast(); });
        });
      });
    box.Child("Stairs", [&](UINode& s) {
      s.Anchor(0, 1).Pivot(0.5f, 0.5f).Size(kCellSize, kCellSize).Bind(panel->Stairs).Active(false);
      s.Child("StairsButton", [&](UINode& b) {
        b.Stretch(4, 4, 4, 4).Button().Color({0.55f, 0.35f, 0.8f, 1}).Bind(panel->StairsButton);
        b.Child("Label", [](UINode& l) {
          l.Stretch(6, 6, 6, 6).LocText("下一层", 38).BestFit(16, 38).Bold().TextColor(engine::Color::White());
          l.NoRaycast();
        });
      });
    });
    box.Child("MiningGrids", [&](UINode& grid) {
      grid.Stretch().Grid({kCellSize, kCellSize}, {kCellSpacing, kCellSpacing}).Bind(panel->MiningGrids);
      auto* layout = grid.Get<engine::ui::GridLayoutGroup>();
      // With N columns fixed, the wall created n-th, counting from zero, lands in row n / N,
      // column n % N. The build relies on this and creates walls row by row without placing them.
      layout->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
      layout->set_constraintCount(MiningManager::N);
    });
    // Added after MiningGrids so the swing draws over the walls. Its active state also marks a
    // running swing, which ItemEvent tests.
    box.Child("PickaxeContainer", [&](UINode& c) {
      c.Anchor(0, 1).Pivot(0.5f, 0.5f).Size(kCellSize, kCellSize).Bind(panel->PickaxeContainer).Active(false);
      c.Child("Pickaxe", [&](UINode& f) {
        f.Anchor(0.5f, 0.5f).Pivot(0.5f, 0.5f).At(40, 30).Size(120, 120);
        panel->Pickaxe = BuildFigure(f, "UIMiningPickaxe", FigureKind::Hero, "矿镐", false);
        f.Do([](UINode& n) {
          // The figure would otherwise catch taps meant for the walls beneath it.
          if (auto* g = n.Get<engine::ui::Graphic>()) g->set_raycastTarget(false);
        });
      });
    });
  });
  TopButton(root, "BackButton", 0, "返回", {0.2f, 0.55f, 0.9f, 1}, panel->BackButton);
  // Last child, full size and transparent: while active it lies over the grid and the buttons,
  // BackButton included, and takes their taps.
  root.Child("NoClickMask", [&](UINode& m) {
    m.Stretch().Image().Color({0, 0, 0, 0}).Bind(panel->NoClickMask).Active(false);
  });
  return root.go();
}

void UIMining::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (!MiningOrNull()) return;
  UpdateCountText();
  UpdateLevelText();
  InitButtonClickEvent();
  engine::StartRoutine(this, LoopToUpdateTimeByRoutine());
  InitItems();
}

void UIMining::OnOpen(const UIPanelDataPtr& data) {
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowPower);
  UIBaseOf::OnOpen(data);
}

void UIMining::OnClose() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  // Blasts, delayed hits and the build stop where they are; what broke is saved.
  engine::StopAllRoutines(this);
  if (MiningManager* mine = MiningOrNull()) mine->SaveMap();
  ClearButton();
  // Follows StopAllRoutines, since a build or blast that resumed later would work on widgets
  // already handed back to their pools.
  ToRecycling();
  TweenCacheHelper::ClearTypeCache<UIMining>();
  EventManager::Send(EventID::RefreshUIEvents);
  UIBaseOf::OnClose();
}

std::span<const EventID> UIMining::HandledEvents() const { return EventList<EventID::RefreshDataUI>; }

void UIMining::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) UpdateCountText();
}

void UIMining::InitButtonClickEvent() {
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  for (MyButton* chest : EndRewardItems)
    if (chest) chest->onClick().AddListener([this] { EndRewardItemEvent(); });
  if (StairsButton) StairsButton->onClick().AddListener([this] { StairsButtonClickEvent(); });
  if (TipButton)
    TipButton->onClick().AddListener([] {
      if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIMiningRule>(UILevel::PopUI);
    });
  if (AdvButton) AdvButton->onClick().AddListener([this] { ShowAdvert(); });
}

void UIMining::ClearButton() {
  for (MyButton* b : {BackButton, TipButton, StairsButton, EndRewardItems[0], EndRewardItems[1], EndRewardItems[2]}) {
    if (!b) continue;
    b->onClick().RemoveAllListeners();
    engine::DOKill(b->transform());
  }
}

void UIMining::ShowAdvert() {
  AdsManager* ads = GameEntry::Ads();
  if (!ads) return;
  // The callbacks hold no pointer to the panel, because it may be closed while the advert or the
  // reward popup is up. It is looked up again by type, and if it is gone just the redraw is
  // skipped.
  ads->ShowAds(AdsID::挖矿, [](bool success) {
    if (!success) return;
    UIReward::ToShowWithGetAllReward(RewardData(RewardID::稿子, kPickaxesForAdvert), {}, [] {
      UIMining* open = GameEntry::UI() ? GameEntry::UI()->GetUI<UIMining>() : nullptr;
      if (!open) return;
      open->UpdateCountText();
      open->ResetAdvButton();
    });
  });
}

void UIMining::UpdateCountText() {
  if (ValueCountText)
    ValueCountText->set_text(fmt::format("{}/{}", MiningOrNull()->NowCount(), MiningOrNull()->MaxCount()));
}

void UIMining::UpdateLevelText() {
  // The level on show: generated first on a fresh save, so that the number
  // reads the same before and after the first grid exists.
  MiningOrNull()->Map();
  if (UndergroundText)
    UndergroundText->set_text(fmt::format("{}: {}", UtilExtension::AsLocalization("关卡"), MiningOrNull()->Level()));
}

// Rows grow during the build, so x is also checked against the row's present length. A cell not
// yet created gives null, as does one outside the grid, and callers have to test for it.
UIMining::UIMiningItem* UIMining::WallAt(int y, int x) const {
  if (!MiningManager::InGrid(y, x)) return nullptr;
  const auto& row = _wallItems[static_cast<std::size_t>(y)];
  return static_cast<std::size_t>(x) < row.size() ? row[static_cast<std::size_t>(x)] : nullptr;
}

// Counts blasts instead of asking for the mask: when two overlap, the first to end hides the mask
// while _blasts still holds 1.
bool UIMining::IsIdle() const { return !_building && _blasts == 0; }

void UIMining::ShowMask(bool on) {
  if (NoClickMask) NoClickMask->SetActive(on);
}

// Puts the rect's pivot on the centre of cell (y, x), measured from the parent's top-left corner;
// y is negated because rows go down. If a cell were 100 wide with gaps of 10, row 1, column 2
// would give 50 + 110 * 2 = 270 and -(50 + 110) = -160.
void UIMining::SetPosition(engine::RectTransform* rect, int y, int x) {
  if (!rect) return;
  rect->set_anchorMin({0, 1});
  rect->set_anchorMax({0, 1});
  rect->set_anchoredPosition({kCellSize / 2 + (kCellSize + kCellSpacing) * static_cast<float>(x),
                              -(kCellSize / 2 + (kCellSize + kCellSpacing) * static_cast<float>(y))});
}

// Grows from nothing to the scale found at the call, so the transform has to be at its resting
// scale by then. Called halfway through an earlier growth, it would take the partial size as its
// target.
void UIMining::DoItemAnimation(engine::RectTransform* t) {
  if (!t) return;
  const engine::Vec3 scale = t->localScale();
  t->set_localScale(engine::Vec3{0, 0, 1});
  TweenCacheHelper::AsTypeCache<UIMining>(engine::DOScale(t, scale, 0.2f));
}

void UIMining::InitItems() {
  // An unfinished build has to stop first, or two would push into the same lists.
  _startRoutine.Stop();
  _startRoutine = engine::StartRoutine(this, InitToItemsByRoutine());
}

// Creates one cell per frame, so the 30 cells of a level take 30 frames. Meanwhile the mask takes
// the taps and _building keeps IsIdle false; both are released once chest and stairs are in place.
engine::Routine UIMining::InitToItemsByRoutine() {
  _building = true;
  ShowMask(true);
  MiningManager* mine = MiningOrNull();
  mine->Map();
  PoolManager* pool = GameEntry::Pool();
  for (auto& row : _wallItems) row.clear();
  _rewardItems.clear();
  _tntItems.clear();
  int stairsY = 0, stairsX = 0;
  for (int y = 0; y < MiningManager::M; ++y) {
    for (int x = 0; x < MiningManager::N; ++x) {
      if (mine->IsStairs(y, x)) stairsY = y, stairsX = x;
      UIMiningItem* wall = pool->CreateObj<UIMiningItem>(MiningGrids);
      // Pushed even when null, so that the index in the row stays the column number WallAt uses.
      _wallItems[static_cast<std::size_t>(y)].push_back(wall);
      const int rewardId = mine->GetRewardId(y, x);
      UIMiningRewardItem* reward = nullptr;
      UIMiningTnt* tnt = nullptr;
      // A cell without content comes as 0 or as 空 and gets no widget. Bombs have their own branch
      // below, so a cell never has both a reward and a bomb.
      if (rewardId != 0 && rewardId != static_cast<int>(MiningRewardID::空) && rewardId != kBombReward) {
        reward = pool->CreateObj<UIMiningRewardItem>(MiningContainer);
        if (reward) {
          reward->SetData(rewardId, y, x);
          // First sibling in MiningContainer means below MiningGrids, so the wall covers the
          // reward until it is broken.
          reward->transform()->SetAsFirstSibling();
          reward->AddClickEvent([this](UIMiningRewardItem* r) { RewardItemEvent(r); });
          SetPosition(reward->transform(), y, x);
          _rewardItems.push_back(reward);
        }
      }
      if (rewardId == kBombReward) {
        tnt = pool->CreateObj<UIMiningTnt>(MiningContainer);
        if (tnt) {
          tnt->SetData(y, x);
          tnt->transform()->SetAsFirstSibling();
          SetPosition(tnt->transform(), y, x);
          tnt->AddClickEvent([this, tnt] { TntEvent(tnt); });
          _tntItems.push_back(tnt);
        }
      }
      if (wall) {
        wall->SetData(mine->GetWallID(y, x), y, x, reward, tnt);
        wall->AddClickEvent([this](UIMiningItem* w) { ItemEvent(w); });
        wall->DoAnimation();
      }
      co_await engine::NextFrame();
    }
  }
  // Decides whether the level shows its chest or its stairs. An unopened chest keeps the stairs
  // hidden until EndRewardItemEvent; a level entered again after its chest was taken starts with
  // the stairs.
  const bool received = mine->IsEndRewardReceive();
  if (!received) {
    // Keeps the index within the three chest slots: a type of 5 becomes 2, -1 becomes 0.
    const std::size_t type = static_cast<std::size_t>(std::clamp(mine->EndRewardType(), 0, 2));
    if (engine::RectTransform* chest = EndRewards[type]) {
      chest->gameObject()->SetActive(true);
      const MiningManager::Point at = mine->EndRewardPoint();
      SetPosition(chest, at.Y, at.X);
      chest->SetAsFirstSibling();
      if (EndRewardItems[type]) DoItemAnimation(EndRewardItems[type]->transform());
    }
  }
  SetPosition(Stairs, stairsY, stairsX);
  if (Stairs) {
    Stairs->gameObject()->SetActive(received);
    if (received) DoItemAnimation(Stairs);
  }
  ShowMask(false);
  _building = false;
}

// The first tap starts a swing whose hit lands kSwingHit, 0.5 s, later, and locks that cell until
// the animation completes. Taps on other cells during the swing hit at once, without an animation
// of their own. A tap on the locked cell is dropped, so one wall can't be hit again under its own
// swing.
void UIMining::ItemEvent(UIMiningItem* item) {
  if (!item) return;
  MiningManager* mine = MiningOrNull();
  if (mine->NowCount() <= 0) {
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("镐头数量不足"));
    return;
  }
  const int y = item->y, x = item->x;
  bool& locked = _lockMap[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  if (locked) return;
  BehaviourExtend::WaitToPlayByRoutine(
      this,
      [] {
        if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_Miningstone");
      },
      kSwingHit);
  if (PickaxeContainer && PickaxeContainer->gameObject()->activeSelf()) {
    // Another swing is playing: this hit lands at once.
    item->TryToNextState(false);
  } else if (PickaxeContainer && Pickaxe) {
    locked = true;
    PickaxeContainer->gameObject()->SetActive(true);
    SetPosition(PickaxeContainer, y, x);
    PickaxeContainer->SetAsLastSibling();
    engine::Weak<UIMiningItem> target(item);
    BehaviourExtend::WaitToPlayByRoutine(
        this,
        [this, target, grid = _gridSerial] {
          // After a descent meanwhile the widget may stand on the next level's grid.
          if (UIMiningItem* w = target.Get(); w && grid == _gridSerial) w->TryToNextState(false);
          UpdateCountText();
        },
        kSwingHit);
    // Played once without looping, so Complete marks the end of the swing. It hides the container,
    // which lets the next tap swing again, and frees the cell. The weak pointer covers a track
    // that completes after the panel is gone.
    engine::anim::TrackEntryPtr entry = Pickaxe->state().SetAnimation(0, "animation", false);
    engine::Weak<UIMining> self(this);
    auto done = [self, y, x](engine::anim::TrackEntry&) {
      UIMining* panel = self.Get();
      if (!panel) return;
      if (panel->PickaxeContainer) panel->PickaxeContainer->gameObject()->SetActive(false);
      panel->_lockMap[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = false;
    };
    if (entry) entry->Complete += done;
  } else {
    item->TryToNextState(false);
  }
  UpdateCountText();
}

// A bomb that is no longer armed is ignored. The blast runs as a routine of its own, so several
// can overlap, and the manager is told at once instead of when the blast ends.
void UIMining::TntEvent(UIMiningTnt* tnt) {
  if (!tnt || !tnt->IsArmed()) return;
  tnt->PlayEffect();
  engine::StartRoutine(this, StartTntByRoutine(tnt->y, tnt->x));
  MiningOrNull()->UseReward(tnt->y, tnt->x);
}

// Spreads the blast outwards: step k is applied k * kBlastStep after the start, so step 1 comes at
// 0.1 s and step 3 at 0.3 s. The loop has no bound of its own, so BlastStep must return an empty
// list once the distance has left the grid.
engine::Routine UIMining::StartTntByRoutine(int cy, int cx) {
  ++_blasts;
  ShowMask(true);
  co_await engine::WaitSeconds(kBlastStep);
  for (int step = 1;; ++step) {
    const auto cells = MiningPlay::BlastStep(cy, cx, step);
    if (cells.empty()) break;
    for (const auto& cell : cells) {
      UIMiningItem* wall = WallAt(cell[0], cell[1]);
      if (!wall) continue;
      // An uncovered bomb on the way goes off in turn.
      if (wall->IsDug() && wall->tntItem) wall->tntItem->Invoke();
      // Comes after the bomb check, which therefore sees the wall as it was before this hit: a
      // bomb that this very hit uncovers is not set off by that check.
      wall->TryToNextState(true);
    }
    co_await engine::WaitSeconds(kBlastStep);
  }
  ShowMask(false);
  --_blasts;
}

void UIMining::RewardItemEvent(UIMiningRewardItem*) { GetAllRewards(); }

// Each reward is pushed to the player first and then gathered for one shared popup, so what the
// popup lists has already been granted. With nothing gathered, no popup opens.
void UIMining::GetAllRewards() {
  std::vector<RewardData> granted;
  for (UIMiningRewardItem* reward : _rewardItems) {
    UIMiningItem* wall = reward ? WallAt(reward->y, reward->x) : nullptr;
    if (!wall || !wall->IsDug() || reward->IsTaken()) continue;
    RewardData r = reward->Parse();
    // A reward that parses to no id is neither granted nor shown.
    if (r.ID.empty()) continue;
    r.PushItemToPlayer();
    granted.push_back(std::move(r));
  }
  UpdateCountText();
  if (!granted.empty()) UIReward::ToShow(std::move(granted));
}

// Applies the same test as GetAllRewards, broken and not taken. StairsButtonClickEvent uses it to
// choose between collecting and descending, so the two tests have to change together.
int UIMining::FindRewardCount() const {
  int n = 0;
  for (UIMiningRewardItem* reward : _rewardItems) {
    UIMiningItem* wall = reward ? WallAt(reward->y, reward->x) : nullptr;
    if (wall && wall->IsDug() && !reward->IsTaken()) ++n;
  }
  return n;
}

void UIMining::EndRewardItemEvent() {
  // Cells are stored as row * N + column, so division gives the row and the remainder the column:
  // 2 * N + 1 is row 2, column 1. One unbroken or missing wall over the chest makes the tap do
  // nothing.
  for (int i : MiningOrNull()->EndRewardArea()) {
    UIMiningItem* wall = WallAt(i / MiningManager::N, i % MiningManager::N);
    if (!wall || !wall->IsDug()) return;
  }
  // A negative stage means the chest was not opened, and the screen stays as it is. Otherwise the
  // popup starts its rolls from this stage.
  const int stage = MiningPlay::OpenChest();
  if (stage < 0) return;
  auto record = std::make_shared<UIMiningEndRewardData>();
  record->Stage = stage;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIMiningEndReward>(UILevel::PopUI, record);
  for (engine::RectTransform* chest : EndRewards)
    if (chest) chest->gameObject()->SetActive(false);
  if (Stairs) {
    Stairs->gameObject()->SetActive(true);
    DoItemAnimation(Stairs);
  }
}

void UIMining::StairsButtonClickEvent() {
  if (FindRewardCount() > 0) {
    // The first tap takes what is left on the level; the next one descends.
    GetAllRewards();
    return;
  }
  ToReset();
}

// If Descend refuses, the current level stays untouched. Otherwise recycling has to come before
// InitItems, whose routine clears the lists and would lose the pointers.
void UIMining::ToReset() {
  if (!MiningPlay::Descend()) return;
  if (Stairs) Stairs->gameObject()->SetActive(false);
  ToRecycling();
  InitItems();
  UpdateLevelText();
}

// Besides handing the widgets back, this cuts what is still tied to the old grid. The raised
// serial tells a delayed hit that its grid is gone, the locks are cleared for the new cells, and
// hiding the container keeps the next tap from being taken for one during a swing.
void UIMining::ToRecycling() {
  ++_gridSerial;
  for (auto& row : _wallItems) {
    for (UIMiningItem* wall : row)
      if (wall && wall->IsActive) wall->RecycleSelf();
    row.clear();
  }
  for (UIMiningRewardItem* reward : _rewardItems)
    if (reward && reward->IsActive) reward->RecycleSelf();
  _rewardItems.clear();
  for (UIMiningTnt* tnt : _tntItems)
    if (tnt && tnt->IsActive) tnt->RecycleSelf();
  _tntItems.clear();
  for (auto& row : _lockMap) row.fill(false);
  if (PickaxeContainer) PickaxeContainer->gameObject()->SetActive(false);
}

void UIMining::ResetAdvButton() {
  AdsManager* ads = GameEntry::Ads();
  const AdsData* row = ads ? ads->GetAdsData(AdsID::挖矿) : nullptr;
  if (AdbCountText)
    AdbCountText->set_text(fmt::format("({}/{})", ads ? ads->GetAdsLimit(AdsID::挖矿) : 0, row ? row->Limit : 0));
}

engine::Routine UIMining::LoopToUpdateTimeByRoutine() {
  _isRun = true;
  if (TimeContainer) TimeContainer->SetActive(false);
  while (true) {
    MiningManager* mine = MiningOrNull();
    // Called before NowCount, so the count read below is the one after this tick.
    const engine::TimeSpan left = mine->RecoverTick();
    const int count = mine->NowCount();
    AdsManager* ads = GameEntry::Ads();
    // The advert is offered with no pickaxe left and adverts still available. It takes the place
    // of the pickaxe bar and the countdown; once the count is above zero, the next pass, at most
    // about a second later, brings the bar back.
    const bool advert = count <= 0 && ads && ads->GetAdsLimit(AdsID::挖矿) > 0;
    if (AdvButton) AdvButton->gameObject()->SetActive(advert);
    if (advert) ResetAdvButton();
    if (ProgressBar) ProgressBar->SetActive(!advert);
    const bool counting = !advert && count < mine->MaxCount() && left > engine::TimeSpan{};
    if (TimeContainer) TimeContainer->SetActive(counting);
    if (TimeCountText) TimeCountText->set_text(fmt::format("{:02}:{:02}", left.Minutes(), left.Seconds()));
    UpdateCountText();
    co_await engine::WaitSeconds(1);
  }
}

}  // namespace Ostrel
