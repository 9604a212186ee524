#include "data/managers/reward_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/talent_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward_box.h"
#include "data/tables/reward_tables.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/rect_transform.h"
#include "data/tables/level_tables.h"
#include "data/tables/traveler_tables.h"

namespace Ostrel {

namespace {

RewardManager::AlbumDetail& AlbumHook() {
  static RewardManager::AlbumDetail hook;
  return hook;
}

}  // namespace

std::shared_ptr<RewardData> RewardManager::GetReward() {
  DataManager* data = GameEntry::Data();
  if (!data) return nullptr;
  LevelManager* levels = GameEntry::Level();
  if (levels && levels->PassedLevel() < 2) return data->GetRewardData(RewardID::金币);
  int total = 0;
  for (const RewardData& row : data->GetAllRewardData())
    if (row.RewardType == 1) total += row.Weights;
  int r = total > 0 ? engine::Random::Range(0, total) : 0;
  for (const RewardData& row : data->GetAllRewardData()) {
    if (row.RewardType != 1) continue;
    if (row.Weights >= r) return data->GetRewardData(row.ID);
    r -= row.Weights;
  }
  engine::log::Error("无法获取杀敌奖励,请检查代码");
  return nullptr;
}

std::shared_ptr<RewardData> RewardManager::GetRewardByKillMonster(const MonsterData& monster) {
  std::shared_ptr<RewardData> reward = GetReward();
  if (!reward) return nullptr;
  if (reward->GetRewardID() == RewardID::金币) {
    TalentManager* talents = GameEntry::Talent();
    const TalentData* stage = talents ? talents->CurTalentData() : nullptr;
    const float price = std::min(stage ? stage->UpgradePrice : 0.0f, 40800.0f);
    float bonus = 0;
    if (PlayerDataManager* player = GameEntry::PlayerData())
      if (const AttributeData* row = player->Sheet().Find(AttributeID::战斗金币获取额)) bonus = row->RealData();
    reward->Reward = static_cast<int>(price * monster.Gold * (1.0f + bonus / 100.0f));
  }
  if (DataManager* data = GameEntry::Data()) data->AddReward(*reward);
  return reward;
}

void RewardManager::SetAlbumDetailHook(AlbumDetail hook) { AlbumHook() = std::move(hook); }

void RewardManager::ShowRewardInfo(const RewardData& data, engine::RectTransform* rect) {
  if (data.isCollection) {
    if (AlbumHook()) AlbumHook()(data);
    return;
  }
  switch (data.RewardType) {
    case 4:
    case 5:
    case 6: {
      auto record = std::make_shared<UIRewardBoxData>();
      record->RewardData = data;
      GameEntry::UI()->OpenUI<UIRewardBox>(UILevel::PopUI, record);
      return;
    }
    case 0:
    case 1:
    case 7: {
      if (!rect) return;
      // 0.4 of the rectangle's height above its pivot, along its own up.
      const engine::Vec3 world = rect->TransformPoint({0, 0.4f * rect->rect().height, 0});
      UIOwnedTipBubble::ToShowByWorldPoint(world.x, world.y, data, rect);
      return;
    }
    default: return;
  }
}

}  // namespace Ostrel
