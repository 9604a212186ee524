#include "hub/mining/ui_mining.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "hub/mining/mining_play.h"

namespace Ostrel {

namespace {

using Palette::kGold;
using Palette::kMuted;
using Palette::kText;

// Wall colours by MiningWallID (0: dug out).
constexpr engine::Color kWalls[] = {{0.12f, 0.1f, 0.09f, 1}, {0.5f, 0.45f, 0.42f, 1}, {0.72f, 0.6f, 0.3f, 1},
                                    {0.9f, 0.75f, 0.2f, 1},  {0.55f, 0.5f, 0.35f, 1}, {0.85f, 0.7f, 0.3f, 1}};
constexpr engine::Color kChest{0.55f, 0.32f, 0.16f, 1};
// The stones over the chest show where it lies.
constexpr engine::Color kChestStone{0.62f, 0.46f, 0.36f, 1};
constexpr int kPickaxesForAdvert = 20;

MiningManager* Mine() { return GameEntry::Mining(); }

bool InChest(int y, int x) {
  if (Mine()->IsEndRewardReceive()) return false;
  for (int i : Mine()->EndRewardArea())
    if (i == y * MiningManager::N + x) return true;
  return false;
}

}  // namespace

void UI::UIMining::Cell::SetUI() {
  MiningManager* mine = Mine();
  const int wall = mine->GetWallID(y, x);
  std::string label;
  engine::Color color = kWalls[wall >= 0 && wall <= 5 ? wall : 1];
  if (wall != 0 && InChest(y, x)) color = kChestStone;
  if (wall == 0) {
    const int reward = mine->GetRewardId(y, x);
    if (InChest(y, x)) {
      color = kChest;
      label = UtilExtension::AsLocalization("宝箱");
    } else if (reward == static_cast<int>(MiningRewardID::雷管)) {
      label = UtilExtension::AsLocalization("雷管");
    } else if (MiningPlay::HasRevealedReward(y, x)) {
      label = fmt::format("{}\nx{}", UtilExtension::AsLocalization(IdName(static_cast<MiningRewardID>(reward))),
                          UtilExtension::int2String(mine->GetCount(y, x)));
    }
  }
  if (Bg) Bg->set_color(color);
  if (Label) Label->set_text(label);
}

engine::GameObject* UIMining::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(Palette::kScreen);
  auto* panel = root.Add<UIMining>();
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -200)
        .Size(900, 110)
        .LocText("挖矿", 76)
        .BestFit(40, 76)
        .Bold()
        .TextColor(kGold);
  });
  root.Child("UndergroundText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -320).Size(600, 70).Text("", 46).BestFit(24, 46).TextColor(kText).Bind(
        panel->UndergroundText);
  });
  root.Child("ProgressBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1).Pivot(0.5f, 1).At(-200, -410).Size(460, 80).Image().Color(Palette::kCard);
    bar.Child("ValueCountText", [&](UINode& t) {
      t.Stretch(10, 6, 10, 6).Text("", 44).BestFit(22, 44).TextColor(kGold).NoRaycast().Bind(panel->ValueCountText);
    });
  });
  root.Child("TimeContainer", [&](UINode& c) {
    c.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(250, -410)
        .Size(300, 80)
        .Image()
        .Color(Palette::kCard)
        .Bind(panel->TimeContainer);
    c.Child("TimeCountText", [&](UINode& t) {
      t.Stretch(10, 6, 10, 6).Text("", 44).BestFit(22, 44).TextColor(kMuted).NoRaycast().Bind(panel->TimeCountText);
    });
  });
  root.Child("AdvButton", [&](UINode& b) {
    b.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(250, -400)
        .Size(300, 100)
        .Button()
        .Color({0.2f, 0.6f, 0.3f, 1})
        .Bind(panel->AdvButton);
    b.Child("Label", [](UINode& l) {
       l.Anchor(0.5f, 1)
           .Pivot(0.5f, 1)
           .At(0, -4)
           .Size(280, 56)
           .LocText("看广告", 40)
           .BestFit(20, 40)
           .Bold()
           .TextColor(kText);
     }).Child("AdbCountText", [&](UINode& t) {
      t.Anchor(0.5f, 0)
          .Pivot(0.5f, 0)
          .At(0, 4)
          .Size(280, 40)
          .Text("", 30)
          .BestFit(16, 30)
          .TextColor(kText)
          .NoRaycast()
          .Bind(panel->AdbCountText);
    });
  });
  root.Child("MiningGrids", [&](UINode& grid) {
    grid.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -530).Size(5 * 180 + 4 * 12, 6 * 180 + 5 * 12).Grid({180, 180}, {12, 12});
    auto* layout = grid.Get<engine::ui::GridLayoutGroup>();
    layout->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->set_constraintCount(MiningManager::N);
    for (int i = 0; i < MiningManager::CellCount; ++i) {
      grid.Child("Cell" + std::to_string(i), [&](UINode& c) {
        auto* cell = c.Add<Cell>();
        cell->y = i / MiningManager::N;
        cell->x = i % MiningManager::N;
        c.Size(180, 180)
            .Image()
            .Color(kWalls[1])
            .Bind(cell->Bg)
            .Button()
            .Bind(cell->Button)
            .Child("Label", [&](UINode& l) {
              l.Stretch(6, 6, 6, 6).Text("", 32).BestFit(16, 32).TextColor(kText).NoRaycast().Bind(cell->Label);
            });
        c.Bind(panel->cells[static_cast<std::size_t>(i)]);
      });
    }
  });
  root.Child("Stairs", [&](UINode& b) {
    b.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(230, 60)
        .Size(380, 120)
        .Button()
        .Color({0.55f, 0.35f, 0.8f, 1})
        .Bind(panel->Stairs);
    b.Child("Label", [](UINode& l) {
      l.Stretch(8, 8, 8, 8).LocText("下一层", 48).BestFit(24, 48).Bold().TextColor(engine::Color::White());
    });
  });
  root.Child("BackButton", [&](UINode& b) {
    b.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(-230, 60)
        .Size(380, 120)
        .Button()
        .Color({0.2f, 0.55f, 0.9f, 1})
        .Bind(panel->BackButton);
    b.Child("Label", [](UINode& l) {
      l.Stretch(8, 8, 8, 8).LocText("返回", 48).BestFit(24, 48).Bold().TextColor(engine::Color::White());
    });
  });
  return root.go();
}

void UIMining::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (!Mine()) return;
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (Stairs) Stairs->onClick().AddListener([this] { StairsButtonClickEvent(); });
  if (AdvButton)
    AdvButton->onClick().AddListener([] {
      if (AdsManager* ads = GameEntry::Ads())
        ads->ShowAds(AdsID::挖矿, [](bool success) {
          if (!success) return;
          UIReward::ToShowWithGetAllReward(RewardData(RewardID::稿子, kPickaxesForAdvert));
          if (UIMining* open = GameEntry::UI()->GetUI<UIMining>()) open->UpdateCountText();
        });
    });
  for (Cell* cell : cells)
    if (cell && cell->Button) cell->Button->onClick().AddListener([this, cell] { ItemEvent(cell); });
  UpdateCountText();
  UpdateLevelText();
  DrawCells();
}

void UIMining::OnOpen(const UIPanelDataPtr& data) {
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowPower);
  UIBaseOf::OnOpen(data);
  if (!loop_.IsRunning()) loop_ = engine::StartRoutine(this, LoopToUpdateTimeByRoutine());
}

void UIMining::OnClose() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  loop_.Stop();
  if (MiningManager* mine = Mine()) mine->SaveMap();
  EventManager::Send(EventID::RefreshUIEvents);
  UIBaseOf::OnClose();
}

std::span<const EventID> UIMining::HandledEvents() const { return EventList<EventID::RefreshDataUI>; }

void UIMining::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) UpdateCountText();
}

void UIMining::UpdateCountText() {
  if (ValueCountText) ValueCountText->set_text(fmt::format("{}/{}", Mine()->NowCount(), Mine()->MaxCount()));
}

void UIMining::UpdateLevelText() {
  // The level on show: generated first on a fresh save, so that the number
  // reads the same before and after the first grid exists.
  Mine()->Map();
  if (UndergroundText)
    UndergroundText->set_text(fmt::format("{}: {}", UtilExtension::AsLocalization("关卡"), Mine()->Level()));
}

void UIMining::DrawCells() {
  Mine()->Map();
  for (Cell* cell : cells)
    if (cell) cell->SetUI();
  if (Stairs) Stairs->gameObject()->SetActive(Mine()->IsEndRewardReceive());
}

void UIMining::ShowRewards(std::vector<RewardData> rewards) {
  UpdateCountText();
  if (!rewards.empty()) UIReward::ToShow(std::move(rewards));
}

void UIMining::ItemEvent(Cell* cell) {
  if (!cell) return;
  MiningManager* mine = Mine();
  if (mine->GetWallID(cell->y, cell->x) != 0) {
    if (MiningPlay::Strike(cell->y, cell->x) == MiningPlay::Hit::NoPickaxe) {
      if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("镐头数量不足"));
      return;
    }
  } else if (InChest(cell->y, cell->x)) {
    if (MiningPlay::CanOpenChest()) ShowRewards(MiningPlay::OpenChest());
  } else if (!MiningPlay::Detonate(cell->y, cell->x) && MiningPlay::HasRevealedReward(cell->y, cell->x)) {
    ShowRewards(MiningPlay::CollectRevealed());
  }
  UpdateCountText();
  DrawCells();
}

void UIMining::StairsButtonClickEvent() {
  if (MiningPlay::RevealedRewardCount() > 0) {
    // The first tap takes what is left on the level; the next one descends.
    ShowRewards(MiningPlay::CollectRevealed());
    DrawCells();
    return;
  }
  if (!MiningPlay::Descend()) return;
  UpdateLevelText();
  DrawCells();
}

void UIMining::ResetAdvButton() {
  AdsManager* ads = GameEntry::Ads();
  const AdsData* row = ads ? ads->GetAdsData(AdsID::挖矿) : nullptr;
  if (AdbCountText)
    AdbCountText->set_text(fmt::format("({}/{})", ads ? ads->GetAdsLimit(AdsID::挖矿) : 0, row ? row->Limit : 0));
}

engine::Routine UIMining::LoopToUpdateTimeByRoutine() {
  while (gameObject() && gameObject()->activeInHierarchy()) {
    MiningManager* mine = Mine();
    const engine::TimeSpan left = mine->RecoverTick();
    const int count = mine->NowCount();
    AdsManager* ads = GameEntry::Ads();
    const bool advert = count <= 0 && ads && ads->GetAdsLimit(AdsID::挖矿) > 0;
    if (AdvButton) AdvButton->gameObject()->SetActive(advert);
    if (advert) ResetAdvButton();
    const bool counting = !advert && count < mine->MaxCount() && left > engine::TimeSpan{};
    if (TimeContainer) TimeContainer->SetActive(counting);
    if (TimeCountText) TimeCountText->set_text(fmt::format("{:02}:{:02}", left.Minutes(), left.Seconds()));
    UpdateCountText();
    co_await engine::WaitSeconds(1);
  }
}

}  // namespace Ostrel
