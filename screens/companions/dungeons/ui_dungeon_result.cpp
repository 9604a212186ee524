/*
 * Settles a finished dungeon fight and shows its outcome. OnInit does the settling: on a win it
 * takes the ticket, raises the highest level, reports it and grants the rewards, then it shows the
 * matching half of the shared ResultParts and animates it in. The buttons lead out through a
 * splash whose callback closes both this panel and the battle beneath it. Because the payout sits
 * in OnInit, each run of it with a winning record pays again.
 */
#include "screens/companions/dungeons/ui_dungeon_result.h"

#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/ui/ui_splash.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/level_tables.h"
#include "engine/app/app.h"
#include "screens/companions/dungeons/ui_dungeon_battle.h"

namespace Ostrel {

namespace {

// Ordered by dungeon index, 1 to 4, so OnInit reads entry index - 1.
constexpr DataPointID kLevelPoints[] = {DataPointID::太阳神庙等级, DataPointID::时空裂痕等级, DataPointID::火焰岛等级,
                                        DataPointID::英雄圣殿等级};

void PlayMainMusic() {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlayMusic("YX_mainbgm", true);
}

void CloseResultAndBattle() {
  if (UIManager* ui = GameEntry::UI()) {
    ui->CloseUI<UIDungeonResult>();
    ui->CloseUI<UIDungeonBattle>();
  }
}

}  // namespace

engine::GameObject* UIDungeonResult::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIDungeonResult>();
  panel->Parts.Build(root, false);
  // Must follow Parts.Build, which creates the content node the reward row fills.
  panel->RewardItems.parent = panel->Parts.RewardContent;
  return root.go();
}

void UIDungeonResult::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Puts time back to normal speed, whatever rate the fight was running at.
  engine::Time::set_timeScale(1);
  const ::Ostrel::DungeonData* row = Data()->DungeonData;
  if (Parts.txtName) Parts.txtName->set_text(row ? UtilExtension::AsLocalization(row->Name) : std::string());
  RewardItems.Clear();
  // A win without a row has nothing to pay, so it is shown as a defeat.
  const bool win = Data()->IsWin && row;
  if (win) {
    row->SetTicket(row->Ticket() - 1);
    // Raises the level and never lowers it: beating level 3 with 5 already won leaves 5.
    if (row->DungeonLv() < row->Lv) row->SetDungeonLv(row->Lv);
    // Read after the level was raised, so the event reports the new highest level. An index
    // outside 1 to 4 has no event and is skipped.
    const int index = row->Index();
    if (SDKManager* sdk = GameEntry::SDK(); sdk && index >= 1 && index <= 4)
      sdk->SendEvent(kLevelPoints[index - 1], {row->DungeonLv()});
    std::vector<RewardData> rewards = RewardsOf(row->RewardIds, row->RewardCount);
    RewardItems.Show(rewards);
    if (DataManager* tables = GameEntry::Data())
      for (const RewardData& reward : rewards) tables->AddReward(reward);
  }
  if (Parts.Victory) Parts.Victory->SetActive(win);
  if (Parts.Fail) Parts.Fail->SetActive(!win);
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(win ? "YX_Fightwin" : "YX_Lose");
  // Passes a missing button on as a null transform instead of dereferencing it.
  auto t = [](MyButton* b) { return b ? b->transform() : nullptr; };
  // The handle is kept so that OnClose and the button handlers can stop the pop-in before its
  // parts go away.
  sequence_ = engine::StartRoutine(
      this, win ? ResultParts::PopInOneByOne({Parts.Win, Parts.Reward, t(Parts.btnConfirm)})
                : ResultParts::PopInOneByOne(
                      {Parts.Defeat, Parts.GrowUp, t(Parts.btnEquipment), t(Parts.btnTalents), t(Parts.btnClose)}));
  if (Parts.btnConfirm) Parts.btnConfirm->onClick().AddListener([this] { OnConfirmClick(); });
  if (Parts.btnEquipment)
    Parts.btnEquipment->onClick().AddListener([this] { OnGrowClick(static_cast<int>(ENavigationBar::Equipment)); });
  if (Parts.btnTalents)
    Parts.btnTalents->onClick().AddListener([this] { OnGrowClick(static_cast<int>(ENavigationBar::Talent)); });
  if (Parts.btnClose) Parts.btnClose->onClick().AddListener([this] { OnFailCloseClick(); });
}

void UIDungeonResult::OnClose() {
  // The hero's sanctuary ends with its offer, at most once a day.
  if (const ::Ostrel::DungeonData* row = Data()->DungeonData; row && row->Name == "英雄圣殿")
    if (GameManager* gm = GameEntry::GM()) gm->ShowGradientUI(GradientPanelID::冒险者);
  UIBaseOf::OnClose();
  sequence_.Stop();
  RewardItems.Clear();
  for (MyButton* b : {Parts.btnConfirm, Parts.btnEquipment, Parts.btnTalents, Parts.btnClose})
    if (b) b->onClick().RemoveAllListeners();
}

void UIDungeonResult::OnConfirmClick() {
  sequence_.Stop();
  // The callback captures nothing from the panel, as it closes the panel while running.
  ShowSplash([] {
    PlayMainMusic();
    CloseResultAndBattle();
  });
}

// Leaves the dungeon for a tab of the navigation bar; tab is an ENavigationBar value cast to int.
// The result, the battle and the events hub are closed before the layout changes, so that none of
// them is left over the new tab.
void UIDungeonResult::OnGrowClick(int tab) {
  sequence_.Stop();
  ShowSplash([tab] {
    PlayMainMusic();
    CloseResultAndBattle();
    ClosePanel(PanelID::UIEvents);
    if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ChangeLayout(tab);
  });
}

void UIDungeonResult::OnFailCloseClick() {
  sequence_.Stop();
  ShowSplash([] { CloseResultAndBattle(); });
}

}  // namespace Ostrel
