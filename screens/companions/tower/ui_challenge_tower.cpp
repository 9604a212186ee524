/*
 * Shows the player's current tower floor and leads to the battle or the reward box. OnOpen calls
 * ShowFloor, which reads the floor from DataManager and picks one of three views: the finished
 * card, the box of a cleared floor, or the fight preview with pooled monsters and rewards.
 * OnTrialClick spends a ticket and swaps this panel for the battle. OnBoxClick moves the floor on,
 * grants the rewards and leads to Reload, which reopens the panel on the new floor.
 * ChallengeTowerData caches the row between these steps, and pooled objects go back before a
 * refill and on close.
 */
#include "screens/companions/tower/ui_challenge_tower.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/fight_setup.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/ui/ui_splash.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_buy_reward.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/level_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/companions/tower/tower_top.h"
#include "screens/companions/tower/ui_challenge_tower_battle.h"

namespace Ostrel {

namespace {

using namespace Palette;

constexpr engine::Color kBoxColor{0.55f, 0.32f, 0.16f, 1};
// Ten rungs of one step each. The fill and the marker in ShowFloor both rely on this: on floor 4
// of a block the fill is 0.3 of the height, three steps, which is where the marker's lower edge
// sits.
constexpr float kLadderHeight = 10 * UIChallengeTower::kLadderStep;

void ButtonLabel(UINode& node, std::string_view key, float size) {
  node.Child("Label", [&](UINode& l) {
    l.Stretch(8, 4, 8, 4).LocText(key, size).BestFit(20, size).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

}  // namespace

// Creates the node tree and binds its parts to the panel's fields. Click handlers copy the panel
// pointer, because they run after this function has returned.
engine::GameObject* UIChallengeTower::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UIChallengeTower>();
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -190).Size(900, 100).LocText("挑战之塔", 72).BestFit(36, 72).Bold();
    t.TextColor(kGold);
  });
  // The block ladder: ten rungs, the fill of the floors behind, the marker of this one.
  root.Child("Ladder", [&](UINode& l) {
    l.Anchor(0, 0.5f).Pivot(0, 0.5f).At(30, -40).Size(200, kLadderHeight).Image().Color(kCardInner).NoRaycast();
    l.Child("imgProgress", [&](UINode& f) {
      f.Anchor(0, 0).Pivot(0, 0).At(30, 0).Size(40, kLadderHeight).Image().Color(kGold);
      f.Filled(engine::ui::Image::FillMethod::Vertical, 0).NoRaycast().Bind(panel->imgProgress);
    });
    l.Child("FloorTips", [&](UINode& m) {
      m.Anchor(0, 0).Pivot(1, 0).Size(110, 60).Image().Color(kButton).NoRaycast().Bind(panel->FloorTips);
      m.Child("txtFloorTips", [&](UINode& t) {
        t.Stretch(4, 2, 4, 2).Text("", 34).BestFit(18, 34).Bold().NoRaycast().Bind(panel->txtFloorTips);
      });
    });
  });
  root.Child("Battle", [&](UINode& b) {
    b.Anchor(0.5f, 0.5f).At(110, 130).Size(820, 1000).Image().Color(kCard).NoRaycast().Bind(panel->Battle);
    b.Child("txtName", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -20).Size(700, 80).Text("", 54).BestFit(26, 54).Bold().TextColor(kText);
      t.Bind(panel->txtName);
    });
    b.Child("txtFloor", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -100).Size(700, 60).Text("", 42).BestFit(22, 42).TextColor(kMuted);
      t.Bind(panel->txtFloor);
    });
    // Both badges share one corner, and ShowFloor switches on one of them. The tuple carries the
    // address of the field to bind.
    for (auto [name, key, color, field] :
         {std::tuple{"Normal", "普通", engine::Color{0.25f, 0.45f, 0.7f, 1}, &panel->Normal},
          std::tuple{"Boss", "首领", engine::Color{0.7f, 0.2f, 0.2f, 1}, &panel->Boss}})
      b.Child(name, [&](UINode& n) {
        n.Anchor(1, 1).Pivot(1, 1).At(-20, -20).Size(200, 60).Image().Color(color).NoRaycast().Bind(*field);
        n.Child("Text", [&](UINode& t) {
          t.Stretch().LocText(key, 38).BestFit(20, 38).Bold().TextColor(engine::Color::White()).NoRaycast();
        });
      });
    // Two fighter spots, 190 left and right of the middle, with a power label 60 below each. The
    // same index ties spot, label group and text together.
    for (int i = 0; i < 2; ++i) {
      const float x = i == 0 ? -190.0f : 190.0f;
      b.Child("objMonsterPos" + std::to_string(i),
              [&](UINode& p) { p.At(x, -120).Size(0, 0).Bind(panel->objMonsterPos[static_cast<std::size_t>(i)]); });
      b.Child("Power" + std::to_string(i), [&](UINode& g) {
        g.At(x, -180)
            .Size(330, 60)
            .Image()
            .Color(kCardInner)
            .NoRaycast()
            .Bind(panel->PowerGroups[static_cast<std::size_t>(i)]);
        g.Child("txtPower", [&](UINode& t) {
          t.Stretch(6, 2, 6, 2)
              .Text("", 36)
              .BestFit(18, 36)
              .TextColor(kGold)
              .NoRaycast()
              .Bind(panel->txtPower[static_cast<std::size_t>(i)]);
        });
      });
    }
    b.Child("Rewards", [&](UINode& r) {
      // This node becomes the parent of RewardItems; without it RewardRow::Show makes no cells.
      r.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 30).Size(700, 190).HLayout(30).KeepChildSizes().Bind(
          panel->RewardItems.parent);
    });
  });
  root.Child("RewardBox", [&](UINode& box) {
    box.Anchor(0.5f, 0.5f).At(110, 130).Size(600, 600).Bind(panel->RewardBox);
    box.Child("SpBox", [&](UINode& s) {
      s.At(0, 60).Size(0, 0);
      panel->SpBox = BuildFigure(s, "TowerBox", FigureKind::Elite, "宝箱", false);
    });
    box.Child("btnBox", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 20).Size(360, 120).Button().Color(kBoxColor).Bind(panel->btnBox);
      b.OnClick([panel] { panel->OnBoxClick(); });
      ButtonLabel(b, "打开", 48);
    });
  });
  root.Child("Completed", [&](UINode& c) {
    c.Anchor(0.5f, 0.5f).At(110, 130).Size(760, 300).Image().Color(kCard).NoRaycast().Bind(panel->Completed);
    c.Child("Text", [](UINode& t) {
      t.Stretch(30, 20, 30, 20).LocText("挑战之塔已全部通关", 52).BestFit(26, 52).Bold().TextColor(kGold).NoRaycast();
    });
  });
  root.Child("AutoNextFloor", [&](UINode& n) {
    // An invisible image that still takes taps, so the whole row works as the toggle and not just
    // the box.
    n.Anchor(0.5f, 0).At(110, 470).Size(560, 80).Image().Color({0, 0, 0, 0});
    n.Add<engine::ui::Toggle>();
    n.Bind(panel->AutoNextFloor);
    engine::ui::Toggle* toggle = panel->AutoNextFloor;
    n.Child("Box", [&](UINode& box) {
       box.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(70, 70).Image().Color(kMuted).NoRaycast().Child(
           "Checkmark", [&](UINode& c) {
             c.Stretch(10, 10, 10, 10).Image().Color(kGold).NoRaycast();
             toggle->set_graphic(c.Get<engine::ui::Image>());
           });
     }).Child("Label", [](UINode& l) {
      l.Stretch(90, 0, 0, 0).LocText("自动下一层", 40).BestFit(20, 40).TextColor(kText).NoRaycast();
    });
    // A player's tap is stored at once. ShowFloor sets the toggle without notifying, so loading
    // the value doesn't write it back through here.
    toggle->onValueChanged().AddListener([](bool on) {
      if (DataManager* data = GameEntry::Data()) data->SetIsAutoNextFloor(on);
    });
  });
  root.Child("btnBack", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(-300, 300).Size(300, 130).Button().Color(kTabOn).Bind(panel->btnBack);
    b.OnClick([panel] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
    });
    ButtonLabel(b, "返回", 48);
  });
  root.Child("btnTrial", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(180, 300).Size(440, 130).Button().Color(kButton).Bind(panel->btnTrial);
    b.OnClick([panel] { panel->OnTrialClick(); });
    b.Child("Label", [](UINode& l) {
      l.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -6).Size(420, 64).LocText("挑战", 48).BestFit(22, 48).Bold().NoRaycast();
    });
    b.Child("Cost", [&](UINode& c) {
      c.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 6).Size(300, 50).HLayout(10).KeepChildSizes();
      c.Child("Icon", [](UINode& i) { i.Size(44, 44).Image().Color(kGold).NoRaycast(); });
      c.Child("txtTicket", [&](UINode& t) { t.Size(120, 50).Text("1", 38).Bold().NoRaycast().Bind(panel->txtTicket); });
    });
  });
  // Sits exactly where btnTrial does and starts hidden, since the two would overlap. Reload is
  // static, so the handler needs no panel.
  root.Child("btnNextFloor", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(180, 300).Size(440, 130).Button().Color({0.2f, 0.6f, 0.3f, 1});
    b.Bind(panel->btnNextFloor).OnClick(&UIChallengeTower::Reload).Active(false);
    ButtonLabel(b, "下一层", 48);
  });
  return root.go();
}

void UIChallengeTower::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  // Lets a box be opened again; after a box, Reload gets here by reopening the panel.
  _opening = false;
  ShowTicket();
  ShowFloor();
  // Paired with ExitUI in OnClose.
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowTower);
}

void UIChallengeTower::OnClose() {
  UIBaseOf::OnClose();
  // Monsters and reward cells belong to pools, so they are handed back when the panel closes.
  ReleaseMonsters();
  RewardItems.Clear();
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  EventManager::Send(EventID::RefreshUIEvents, EventArgs{});
}

void UIChallengeTower::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  // Just the ticket is redrawn. Rebuilding the floor here would respawn the monsters and, while a
  // box is opening, could show the next floor too early.
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) ShowTicket();
}

void UIChallengeTower::ShowTicket() {
  if (!txtTicket) return;
  DataManager* data = GameEntry::Data();
  // A trial costs one ticket, so the text stays at 1 and its colour tells whether the player can
  // pay. Missing data counts as no ticket.
  const bool none = !data || data->ChallengeTowerTicket() <= 0;
  txtTicket->set_text(none ? ColorHelper::ToColorText("1", ColorHelper::EColorType::DangerousText) : std::string("1"));
}

void UIChallengeTower::ReleaseMonsters() {
  for (MonsterBase* monster : Monsters)
    if (monster) monster->RecycleSelf(true);
  // Emptied so that a second call, such as OnClose after ShowFloor, doesn't recycle the same
  // monsters twice.
  Monsters.clear();
}

// ShowFloor has already given back the monsters and reward cells when it calls this, so hiding the
// groups is enough.
void UIChallengeTower::ShowCompleted() {
  for (engine::GameObject* part : {Battle, RewardBox})
    if (part) part->SetActive(false);
  for (MyButton* button : {btnTrial, btnNextFloor})
    if (button) button->gameObject()->SetActive(false);
  if (Completed) Completed->SetActive(true);
  // ShowFloor fills the ladder to 0.9 at most, on the tenth rung, so the full ladder is set here.
  if (imgProgress) imgProgress->set_fillAmount(1);
}

void UIChallengeTower::ShowFloor() {
  DataManager* data = GameEntry::Data();
  if (!data) return;
  if (AutoNextFloor) AutoNextFloor->SetIsOnWithoutNotify(data->IsAutoNextFloor());
  // Given back before the view is chosen, so the finished and box views keep no fighters or cells
  // from an earlier preview.
  ReleaseMonsters();
  RewardItems.Clear();
  ChallengeTowerData = data->CurChallengeTowerData();
  // Maps the running floor, counted from 1, to its rung from 1 to 10: floor 10 gives 10, 11 gives
  // 1 and 27 gives 7. Without the shift by one, floor 10 would land on 0.
  CurFloorIndex = (data->FloorIndex() - 1) % 10 + 1;
  if (txtFloorTips) txtFloorTips->set_text(fmt::format("{}/10", CurFloorIndex));
  if (FloorTips) FloorTips->set_anchoredPosition({kLadderX, (CurFloorIndex - 1) * kLadderStep});
  // Past the last floor's box there is no row left to show.
  if (TowerTop::IsReached() || !ChallengeTowerData) {
    // Tested ahead of IsClearFloor, so a finished tower shows this card even if its last floor
    // still counts as cleared.
    ShowCompleted();
    return;
  }
  if (Completed) Completed->SetActive(false);
  if (data->IsClearFloor()) {
    // A cleared floor offers its box in place of the fight. The method returns before any monster
    // is spawned, and OnTrialClick refuses while this state lasts.
    if (SpBox) SpBox->state().SetAnimation(0, "idle", true);
    if (Battle) Battle->SetActive(false);
    if (btnTrial) btnTrial->gameObject()->SetActive(false);
    if (RewardBox) RewardBox->SetActive(true);
    return;
  }
  if (Battle) Battle->SetActive(true);
  if (btnTrial) btnTrial->gameObject()->SetActive(true);
  if (RewardBox) RewardBox->SetActive(false);
  if (btnNextFloor) btnNextFloor->gameObject()->SetActive(false);
  // The tenth floor of a block is the boss floor, so floors 10, 20 and 30 show the Boss badge.
  const bool boss = CurFloorIndex == 10;
  if (Normal) Normal->SetActive(!boss);
  if (Boss) Boss->SetActive(boss);
  // The type needs its full name here because the panel's member of the same name hides it.
  const ::Ostrel::ChallengeTowerData& row = *ChallengeTowerData;
  if (txtName) txtName->set_text(UtilExtension::AsLocalization(row.Name));
  // Shows the rung within the block, not the running floor: floor 27 reads as 7.
  if (txtFloor) txtFloor->set_text(UtilExtension::AsLocalization("层数") + " " + std::to_string(CurFloorIndex));
  // Counts the floors behind and not this one: rung 1 leaves the ladder empty, rung 10 fills it to
  // 0.9.
  if (imgProgress) imgProgress->set_fillAmount(static_cast<float>(CurFloorIndex - 1) / 10.0f);
  if (objMonsterPos[1]) objMonsterPos[1]->gameObject()->SetActive(row.MonsterIds.size() > 1);
  // Labels start hidden and come back for monsters that did spawn, so a failed spawn leaves no
  // label under an empty spot.
  for (engine::GameObject* group : PowerGroups)
    if (group) group->SetActive(false);
  // The preview lists the first two rewards at most; the box rewards in OnBoxClick have no such
  // limit.
  RewardItems.Show(RewardsOf(row.RewardId, row.RewardCount, 2));
  RegisterFighterTemplates();
  // Health and attack factors come from the row; the other fields keep their defaults.
  const MonsterHardness display{.hp = row.HpHardness, .atk = row.AtkHardness};
  for (std::size_t i = 0; i < row.MonsterIds.size() && i < objMonsterPos.size(); ++i) {
    // Spawned without a hero, since this is a preview and nothing here starts a fight.
    MonsterBase* monster = SpawnMonster(objMonsterPos[i], row.MonsterIds[i], nullptr, display);
    if (!monster) continue;
    monster->transform()->set_localPosition(engine::Vec3::Zero());
    monster->transform()->set_localScale(engine::Vec3(kPreviewScale, kPreviewScale, 1));
    if (PowerGroups[i]) PowerGroups[i]->SetActive(true);
    if (txtPower[i]) txtPower[i]->set_text(UtilExtension::float2String(monster->DMGCalculator.MonsterPower()));
    // The index i names the spot, not the place in Monsters: if the first spawn fails, the second
    // monster is entry 0 of the list but still uses spot and label 1.
    Monsters.push_back(monster);
  }
}

void UIChallengeTower::OnTrialClick() {
  DataManager* data = GameEntry::Data();
  if (!data || !ChallengeTowerData || data->IsClearFloor() || TowerTop::IsReached()) return;
  // Without a ticket the purchase pop-up opens on top and the method stops, leaving the tower
  // panel as it is.
  if (data->ChallengeTowerTicket() <= 0) {
    auto record = std::make_shared<UIBuyRewardData>();
    record->RewardID = RewardID::挑战之塔券;
    record->Price = kTicketPrice;
    OpenPanel(PanelID::UIBuyReward, UILevel::PopUI, record);
    return;
  }
  // Paid after the checks have passed and before the splash leads to the battle.
  data->SetChallengeTowerTicket(data->ChallengeTowerTicket() - 1);
  ::Ostrel::ChallengeTowerData* row = ChallengeTowerData;
  // The callback closes this panel itself, so it captures the row pointer and not the panel.
  ShowSplash([row] {
    UIManager* ui = GameEntry::UI();
    if (!ui) return;
    ui->CloseUI<UIChallengeTower>();
    auto record = std::make_shared<UIChallengeTowerBattleData>();
    record->ChallengeTowerData = row;
    ui->OpenUI<UIChallengeTowerBattle>(UILevel::PopUI, record);
  });
}

void UIChallengeTower::OnBoxClick() {
  DataManager* data = GameEntry::Data();
  // Once per box: a second tap while it opens finds the floor moved on.
  if (!data || _opening || !data->IsClearFloor() || TowerTop::IsReached() || !ChallengeTowerData) return;
  _opening = true;
  // Taken from the row that ShowFloor cached, so the rewards remain those of this box after
  // ToNextFloor has moved the floor on.
  const ::Ostrel::ChallengeTowerData& row = *ChallengeTowerData;
  // The last floor has no next one: the tower is finished instead.
  if (!data->ToNextFloor()) TowerTop::SetReached(true);
  std::vector<RewardData> granted = RewardsOf(row.CompleteRewardId, row.CompleteRewardCount);
  // Granted before the animation starts, so the rewards don't depend on it finishing or on the
  // panel staying open.
  for (const RewardData& reward : granted) data->AddReward(reward);
  // Holds its own copy of the list, since it can run after this method has returned. Reload goes
  // along as the pop-up's callback.
  auto show = [granted] { UIReward::ToShow(granted, {}, &UIChallengeTower::Reload); };
  engine::anim::TrackEntryPtr entry = SpBox ? SpBox->state().SetAnimation(0, "idle2", false) : nullptr;
  // With no figure or no animation there is no completion to wait for, so the pop-up opens at
  // once; otherwise the player would be left at the box.
  if (!entry) {
    show();
    return;
  }
  // The panel can be gone when idle2 completes, so the figure is held weakly. If it still exists
  // it moves on to idle3; the rewards are shown either way.
  engine::Weak<engine::anim::SkeletonFigure> box(SpBox);
  entry->Complete += [box, show](engine::anim::TrackEntry&) {
    if (engine::anim::SkeletonFigure* figure = box.Get()) figure->state().SetAnimation(0, "idle3", false);
    show();
  };
}

// Closing and reopening runs OnClose and OnOpen, which gives back the pooled objects, resets
// _opening and reads the new floor. Being static and capturing nothing, it works as a callback
// even after the panel that passed it on is gone.
void UIChallengeTower::Reload() {
  ShowSplash([] {
    UIManager* ui = GameEntry::UI();
    if (!ui) return;
    ui->CloseUI<UIChallengeTower>();
    ui->OpenUI<UIChallengeTower>(UILevel::PopUI);
  });
}

}  // namespace Ostrel
