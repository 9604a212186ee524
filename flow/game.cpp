#include "flow/game.h"

#include <memory>
#include <utility>

#include "battle/hud/battle_hud.h"
#include "battle/sim/character_base.h"
#include "core/guide/guide_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/reward_manager.h"
#include "data/popups/ui_reward.h"
#include "data/rewards/reward_presenter.h"
#include "flow/game_managers.h"
#include "flow/game_shell.h"
#include "flow/standins/ui_home.h"
#include "flow/start/ui_splash.h"
#include "hub/black_market/ui_black_market_tip.h"
#include "hub/gradient/ui_gradient_rewards.h"
#include "hub/popups/ui_buy_energy.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "hub/popups/ui_get_diamond_by_ads.h"
#include "flow/live_places.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/run_templates.h"
#include "run/events/ui_level_event_info.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run/screen/ui_battle_scene.h"
#include "run/settlement/run_splash.h"
#include "run/settlement/ui_revive.h"
#include "screens/companions/album/ui_collectible_item_detail.h"

namespace Ostrel {

namespace {

template <class Panel>
void OpenPopup() {
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<Panel>(UILevel::PopUI);
}

void OpenShortfall(DataManager::Shortfall what) {
  switch (what) {
    case DataManager::Shortfall::Energy: OpenPopup<UIBuyEnergy>(); break;
    case DataManager::Shortfall::Coin: OpenPopup<UIGetCoinByAds>(); break;
    case DataManager::Shortfall::Diamond: OpenPopup<UIGetDiamondByAds>(); break;
  }
}

void OpenRunScreen(int level) {
  auto record = std::make_shared<UIBattleSceneData>();
  record->Level = level;
  UIManager* ui = GameEntry::UI();
  if (!ui) return;
  // Whichever screen started the run (home, the star challenge), home is not on show behind it.
  if (UIHome* home = ui->GetUI<UIHome>(); home && home->IsShow) ui->HideUI<UIHome>();
  ui->OpenUI<UIBattleScene>(UILevel::PopUI, std::move(record));
}

// The run hid the home screen as it began; its end comes back there.
void BackHome() {
  if (UIManager* ui = GameEntry::UI())
    if (UIHome* home = ui->GetUI<UIHome>(); home && !home->IsShow) ui->OpenUI<UIHome>(UILevel::Common);
}

GuideScreens MakeGuideScreens() {
  GuideScreens screens;
  screens.homeShown = [] {
    UIManager* ui = GameEntry::UI();
    const UIHome* home = ui ? ui->GetUI<UIHome>() : nullptr;
    return home && home->IsShow;
  };
  screens.openGradientRewards = [](int panel) {
    auto record = std::make_shared<UIGradientRewardsData>();
    record->GradientPanelID = static_cast<GradientPanelID>(panel);
    if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIGradientRewards>(UILevel::PopUI, std::move(record));
  };
  return screens;
}

}  // namespace

void InstallGame() {
  RegisterGameManagers();
  InstallShell();
  RegisterBattleHudTemplates();
  RegisterRunTemplates();
  UIBattleScene::SetOnRunEnded(&BackHome);
  SetRunSplash(&ShowSplash);
  CharacterBase::SetReviveOffer(&UIRevive::Offer);
  UIAdvTreasure::InstallAsRunChest();
  DataManager::SetShortfallHook(&OpenShortfall);
  InstallLivePlaces();
  LevelManager::SetRunScreens({&ShowSplash, &OpenRunScreen});
  GuideManager::SetScreens(MakeGuideScreens());
  BlackMarketManager::SetTipHook(&UIBlackMarketTip::ShowBuyTip);
  RewardManager::SetAlbumDetailHook(&UICollectibleItemDetail::ShowAlbumReward);
  // Rewards the game grants by itself (the random boxes) are shown as they are granted.
  SetRewardPresenter([](std::vector<RewardData> rewards) { UIReward::ToShowWithGetAllReward(std::move(rewards)); });
  // What a big win of a lucky day or a trip opens.
  UILevelEventInfo::LuckyPanels luckyPanels;
  luckyPanels.openLuckyTreasure = &UIAdvLuckyTreasure::OpenFor;
  luckyPanels.openDig = &UIAdvTreasureDig::OpenFor;
  UILevelEventInfo::SetLuckyPanels(std::move(luckyPanels));
}

}  // namespace Ostrel
