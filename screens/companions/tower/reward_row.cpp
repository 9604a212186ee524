/*
 * Turns parallel id and amount lists into reward rows and shows them as pooled cells, which the
 * row holds until Clear gives them back.
 */
#include "screens/companions/tower/reward_row.h"

#include <algorithm>

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward_item.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

std::vector<RewardData> RewardsOf(const std::vector<std::string>& ids, const std::vector<int>& counts,
                                  std::size_t limit) {
  std::vector<RewardData> out;
  DataManager* data = GameEntry::Data();
  // The shortest of the three decides: three ids, two amounts and a limit of 5 give two rewards at
  // most.
  const std::size_t n = std::min({ids.size(), counts.size(), limit});
  for (std::size_t i = 0; i < n && data; ++i) {
    std::shared_ptr<RewardData> row = data->GetRewardData(ids[i]);
    if (!row) continue;
    row->Reward = counts[i];
    out.push_back(*row);
  }
  return out;
}

void RewardRow::Show(const std::vector<RewardData>& rewards) {
  // Old cells go back first, even when no new ones can be made, so repeated shows don't pile up.
  Clear();
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !parent) return;
  for (const RewardData& reward : rewards) {
    auto* cell = pool->CreateObj<UIRewardItem>(parent);
    if (!cell) continue;
    cell->Init(reward, cellScale);
    cell->transform()->set_localScale(engine::Vec3(cellScale, cellScale, 1));
    cells_.push_back(cell);
  }
}

void RewardRow::Clear() {
  for (UIRewardItem* cell : cells_)
    if (cell) cell->RecycleSelf();
  cells_.clear();
}

}  // namespace Ostrel
