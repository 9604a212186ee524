/*
 * Shows how a tower attempt ended, pays the rewards of a win, and leads the player on. OnInit
 * starts the matching pop-in sequence and wires the buttons; the sequence of a win also stores the
 * tower's progress and may go on to the next floor by itself. The ways out stop sequence_ and then
 * close this panel and the battle under it from a splash callback, before the next screen is asked
 * for.
 */
#include "screens/companions/tower/ui_challenge_tower_result.h"

#include <memory>

#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/ui/ui_splash.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_buy_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/level_tables.h"
#include "engine/app/app.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/selectable.h"
#include "screens/companions/tower/result_parts.h"
#include "screens/companions/tower/ui_challenge_tower.h"
#include "screens/companions/tower/ui_challenge_tower_battle.h"

namespace Ostrel {

engine::GameObject* UIChallengeTowerResult::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIChallengeTowerResult>();
  panel->Parts.Build(root, true);
  panel->RewardItems.parent = panel->Parts.RewardContent;
  return root.go();
}

void UIChallengeTowerResult::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  DataManager* tables = GameEntry::Data();
  const bool win = Data()->IsWin;
  // Sent before a victory sequence can raise the stored index, so it carries the floor just
  // fought; 0 stands in when there are no tables.
  if (SDKManager* sdk = GameEntry::SDK())
    sdk->SendEvent(win ? DataPointID::挑战之塔胜利 : DataPointID::挑战之塔失败, {tables ? tables->FloorIndex() : 0});
  engine::Time::set_timeScale(1);
  // Kept in a field because VictorySequence changes the stored index; the boss test and the next
  // floor are both worked out from this copy.
  floor = tables ? tables->FloorIndex() : 1;
  if (Parts.Victory) Parts.Victory->SetActive(win);
  if (Parts.Fail) Parts.Fail->SetActive(!win);
  if (win) {
    std::vector<RewardData> rewards;
    if (const ChallengeTowerData* row = Data()->ChallengeTowerData)
      rewards = RewardsOf(row->RewardId, row->RewardCount, 2);
    RewardItems.Show(rewards);
    // Rewards are paid here and not at the end of the pop-in, so leaving early by a button doesn't
    // lose them.
    if (tables)
      for (const RewardData& reward : rewards) tables->AddReward(reward);
    // Sets the toggle without firing onValueChanged, so showing the saved choice doesn't write it
    // back.
    if (Parts.AutoNextFloor && tables) Parts.AutoNextFloor->SetIsOnWithoutNotify(tables->IsAutoNextFloor());
    // The last floor ends like a boss floor even off a block's end: there is no floor after it.
    const bool last = tables && floor >= static_cast<int>(tables->GetAllChallengeTowerData().size());
    // Floor 20 counts as a boss floor because 20 % 10 is 0; with 25 rows in the table, floor 25
    // does too because 25 >= 25.
    sequence_ = engine::StartRoutine(this, VictorySequence(floor % 10 == 0 || last));
  } else {
    sequence_ = engine::StartRoutine(this, DefeatSequence());
  }
  GreyNextFloor();
  if (Parts.btnConfirm) Parts.btnConfirm->onClick().AddListener([this] { OnConfirmClick(); });
  if (Parts.btnNextFloor) Parts.btnNextFloor->onClick().AddListener([this] { OnNextFloorClick(); });
  if (Parts.AutoNextFloor)
    Parts.AutoNextFloor->onValueChanged().AddListener([](bool on) {
      if (DataManager* d = GameEntry::Data()) d->SetIsAutoNextFloor(on);
    });
  if (Parts.btnEquipment)
    Parts.btnEquipment->onClick().AddListener([this] { OnGrowClick(static_cast<int>(ENavigationBar::Equipment)); });
  if (Parts.btnTalents)
    Parts.btnTalents->onClick().AddListener([this] { OnGrowClick(static_cast<int>(ENavigationBar::Talent)); });
  if (Parts.btnClose) Parts.btnClose->onClick().AddListener([this] { OnFailCloseClick(); });
}

void UIChallengeTowerResult::OnClose() {
  UIBaseOf::OnClose();
  sequence_.Stop();
  RewardItems.Clear();
  // OnInit adds these listeners, so they must go here; otherwise a reopened panel could run a
  // handler twice for one tap and, on the next-floor button, take two tickets.
  for (MyButton* b : {Parts.btnConfirm, Parts.btnNextFloor, Parts.btnEquipment, Parts.btnTalents, Parts.btnClose})
    if (b) b->onClick().RemoveAllListeners();
  if (Parts.AutoNextFloor) Parts.AutoNextFloor->onValueChanged().RemoveAllListeners();
}

void UIChallengeTowerResult::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) GreyNextFloor();
}

// Greys the button at zero tickets but leaves its listener in place; OnNextFloorClick does its own
// ticket check and offers a purchase. Runs again on RefreshDataUI, so the look follows a changed
// count.
void UIChallengeTowerResult::GreyNextFloor() {
  if (!Parts.btnNextFloor) return;
  DataManager* tables = GameEntry::Data();
  if (tables && tables->ChallengeTowerTicket() <= 0) UtilExtension::SetGray(Parts.btnNextFloor, true);
  else UtilExtension::Reset(Parts.btnNextFloor, true);
}

engine::Routine UIChallengeTowerResult::VictorySequence(bool boss) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_Fightwin");
  engine::RectTransform* next = Parts.btnNextFloor ? Parts.btnNextFloor->transform() : nullptr;
  engine::RectTransform* confirm = Parts.btnConfirm ? Parts.btnConfirm->transform() : nullptr;
  for (engine::RectTransform* t : {Parts.Win, Parts.Reward, confirm, next})
    if (t) t->set_localScale(engine::Vec3(0, 0, 1));
  if (DataManager* tables = GameEntry::Data()) {
    // Progress is stored before the first wait, so stopping the sequence during the pop-in doesn't
    // undo it. Floor 7 stores 8; a boss floor such as 10 keeps its index and sets the clear flag
    // instead.
    if (!boss) {
      tables->SetFloorIndex(floor + 1);
    } else {
      tables->SetIsClearFloor(true);
      if (Parts.btnNextFloor) Parts.btnNextFloor->gameObject()->SetActive(false);
    }
  }
  for (engine::RectTransform* t : {Parts.Win, Parts.Reward, confirm}) {
    if (t) engine::DOScale(t, 1.0f, ResultParts::kPopSeconds).SetEase(engine::Ease::OutBack);
    co_await engine::WaitSeconds(ResultParts::kStepSeconds);
  }
  if (boss) co_return;
  if (next) engine::DOScale(next, 1.0f, ResultParts::kPopSeconds).SetEase(engine::Ease::OutBack);
  co_await engine::WaitSeconds(ResultParts::kStepSeconds);
  co_await engine::WaitSeconds(ResultParts::kAutoNextSeconds);
  DataManager* tables = GameEntry::Data();
  // The setting is read after the pause, so switching the toggle while waiting still counts. The
  // automatic move takes the same path as a tap, ticket check included.
  if (tables && tables->IsAutoNextFloor()) OnNextFloorClick();
}

// A plain function, not a coroutine: the sound plays at the call, and the routine handed back is
// the one PopInOneByOne makes.
engine::Routine UIChallengeTowerResult::DefeatSequence() {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_Lose");
  return ResultParts::PopInOneByOne({Parts.Defeat, Parts.GrowUp,
                                     Parts.btnEquipment ? Parts.btnEquipment->transform() : nullptr,
                                     Parts.btnTalents ? Parts.btnTalents->transform() : nullptr,
                                     Parts.btnClose ? Parts.btnClose->transform() : nullptr});
}

void UIChallengeTowerResult::OnNextFloorClick() {
  DataManager* tables = GameEntry::Data();
  if (!tables) return;
  if (tables->ChallengeTowerTicket() <= 0) {
    auto record = std::make_shared<UIBuyRewardData>();
    record->RewardID = RewardID::挑战之塔券;
    record->Price = kTicketPrice;
    OpenPanel(PanelID::UIBuyReward, UILevel::PopUI, record);
    return;
  }
  // The ticket is taken before the splash, and the sequence is stopped so that its automatic move
  // can't follow the tap and take a second one.
  tables->SetChallengeTowerTicket(tables->ChallengeTowerTicket() - 1);
  sequence_.Stop();
  ShowSplash([] {
    UIManager* ui = GameEntry::UI();
    DataManager* data = GameEntry::Data();
    if (!ui || !data) return;
    ui->CloseUI<UIChallengeTowerResult>();
    ui->CloseUI<UIChallengeTowerBattle>();
    auto record = std::make_shared<UIChallengeTowerBattleData>();
    // Looked up here, after VictorySequence stored the raised index, and not taken from Data(),
    // which holds the row just fought.
    record->ChallengeTowerData = data->CurChallengeTowerData();
    ui->OpenUI<UIChallengeTowerBattle>(UILevel::PopUI, record);
  });
}

void UIChallengeTowerResult::OnConfirmClick() {
  sequence_.Stop();
  ShowSplash([] {
    if (AudioManager* audio = GameEntry::Audio()) audio->PlayMusic("YX_mainbgm", true);
    UIManager* ui = GameEntry::UI();
    if (!ui) return;
    ui->CloseUI<UIChallengeTowerResult>();
    ui->CloseUI<UIChallengeTowerBattle>();
    ui->OpenUI<UIChallengeTower>(UILevel::PopUI);
  });
}

void UIChallengeTowerResult::OnGrowClick(int tab) {
  sequence_.Stop();
  // tab is captured by value, as the callback may run after OnGrowClick has returned.
  ShowSplash([tab] {
    if (AudioManager* audio = GameEntry::Audio()) audio->PlayMusic("YX_mainbgm", true);
    if (UIManager* ui = GameEntry::UI()) {
      ui->CloseUI<UIChallengeTowerResult>();
      ui->CloseUI<UIChallengeTowerBattle>();
    }
    ClosePanel(PanelID::UIEvents);
    if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ChangeLayout(tab);
  });
}

void UIChallengeTowerResult::OnFailCloseClick() {
  sequence_.Stop();
  ShowSplash([] {
    UIManager* ui = GameEntry::UI();
    if (!ui) return;
    ui->CloseUI<UIChallengeTowerResult>();
    ui->CloseUI<UIChallengeTowerBattle>();
    ui->OpenUI<UIChallengeTower>(UILevel::PopUI);
  });
}

}  // namespace Ostrel
