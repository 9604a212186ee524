// DataManager::AddReward and GetRewardCount: one record becomes a change of
// the player's holdings, and one identifier an owned amount.
#include <string>
#include <utility>
#include <vector>

#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/pet_manager.h"
#include "data/popups/ui_reward.h"
#include "data/rewards/reward_numbers.h"
#include "data/rewards/reward_presenter.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

// Today's tickets of dungeon index (1..4); two while none are stored.
std::string DungeonTicketKey(int index) { return "DungeonTickets_" + std::to_string(index) + "_" + TodayText(); }
// A key with nothing stored reads as 2, so the first grant of 3 stores 5, not 3. The default here
// must match the one used wherever tickets are read.
void AddDungeonTickets(int index, int amount) {
  auto& store = *GameEntry::GameData();
  const std::string key = DungeonTicketKey(index);
  store.SetInt(key, store.GetInt(key, 2) + amount);
}

// Only logs; the caller still has to leave its branch without granting. kind is the word for the
// table that was searched.
void MissingRow(const RewardData& data, const char* kind) {
  engine::log::Errorf("发放奖励失败:找不到{}“{}”", kind, data.ID);
}

}  // namespace

// An empty list opens nothing, so callers may pass whatever they built without checking it first.
void ShowWithGetAllReward(std::vector<RewardData> rewards) {
  if (!rewards.empty()) UIReward::ToShowWithGetAllReward(std::move(rewards));
}

// The kind flags decide first, in this order; only a plain record is
// granted by its RewardID. A record naming a row that does not exist is
// reported and grants nothing.
void DataManager::AddReward(const RewardData& data) {
  if (data.IsPet) {
    if (PetData* pet = GetPetData(data.ID)) pet->AddSelfCount(data.Reward);
    else MissingRow(data, "宠物");
    return;
  }
  if (data.IsEquipment) {
    // One item per grant, whatever the amount.
    if (auto row = GetEquipmentData(data.ID)) GameEntry::Equipment()->GetNewEquipment(*row, data.QualityLv);
    else MissingRow(data, "装备");
    return;
  }
  // Both flags share one lookup by ID. IsArtifactSelf is tested first, so a record carrying both
  // flags adds copies and no pieces.
  if (data.IsArtifactSelf || data.IsArtifactPiece) {
    ArtifactData* artifact = GetArtifactData(data.ID);
    if (!artifact) MissingRow(data, "神器");
    else if (data.IsArtifactSelf) artifact->SetSelfCount(artifact->SelfCount() + data.Reward);
    else artifact->AddPieceCount(data.Reward);
    return;
  }
  // The first grant of an album unlocks it. A later grant finds it unlocked and adds a fixed 60
  // pieces instead.
  if (data.isCollection) {
    CollectionAlbumData* album = GetCollectionAlbumData(data.ID);
    if (!album) MissingRow(data, "藏品");
    else if (!album->IsUnlock()) album->DoUnlock();
    else album->AddPiece(60);
    return;
  }

  // From here on data.ID must name a RewardID. Text that does not parse is logged and grants
  // nothing.
  const auto id = ParseId<RewardID>(data.ID);
  if (!id) {
    engine::log::Errorf("发放奖励失败:“{}”不是RewardID", data.ID);
    return;
  }
  const double amount = data.Reward;
  // General combine materials have one holding: the forge's stock.
  if (EquipmentManager::IsGeneralCombineRes(*id)) {
    // Has to return before the switch: these ids have no case there, so they would reach the
    // default and be added to the record's own count, while GetRewardCount reads them from the
    // forge's stock.
    GameEntry::Equipment()->AddGeneralQuality(RewardData(*id, data.Reward));
    return;
  }
  using R = RewardID;
  // Cases passing amount use the holding's own Add method. Tower tickets, 稿子 and carnival activity
  // are read, increased by data.Reward and written back.
  switch (*id) {
    case R::金币: AddCoin(amount, true); break;
    case R::钻石: AddDiamond(amount, true); break;
    case R::青铜宝箱: AddBronzeBox(amount, false); break;
    case R::白银宝箱: AddSilverBox(amount, false); break;
    case R::黄金宝箱: AddGoldBox(amount, false); break;
    case R::宠物宝箱: AddPetBox(amount, false); break;
    case R::钻石宝箱: AddDiamondBox(amount, false); break;
    case R::装备强化石: AddEquipmentStone(amount, false); break;
    case R::装备图纸: AddEquipmentDrawing(amount, false); break;
    case R::宠物蛋: AddPetEgg(amount, false); break;
    case R::宠物饼干: AddPetCookie(amount, false); break;
    case R::宠物灵石: AddPetStone(amount, false); break;
    case R::普通宝箱钥匙: AddN_BoxKey(amount, false); break;
    case R::稀有宝箱钥匙: AddS_BoxKey(amount, false); break;
    case R::高级宝箱钥匙: AddSR_BoxKey(amount, false); break;
    case R::天外陨铁: AddIronStoneBox(amount, false); break;
    case R::神器锤子: AddArtifactHammer(amount, false); break;
    case R::坐骑马蹄: AddMountHooves(amount, false); break;
    case R::挑战之塔券: SetChallengeTowerTicket(ChallengeTowerTicket() + data.Reward); break;
    case R::稿子: {
      MiningManager* mining = GameEntry::Mining();
      mining->SetNowCount(mining->NowCount() + data.Reward);
      break;
    }
    case R::广告体力: AddEnergy(data.Reward); break;
    case R::七日嘉年华活跃度: {
      CarnivalManager* carnival = GameEntry::Carnival();
      carnival->SetActivity(carnival->Activity() + data.Reward);
      break;
    }
    // The first argument is the dungeon index that becomes part of the ticket key, so it must stay
    // tied to the same ticket id.
    case R::太阳神庙挑战券: AddDungeonTickets(1, data.Reward); break;
    case R::时空裂痕挑战券: AddDungeonTickets(2, data.Reward); break;
    case R::火焰岛挑战券: AddDungeonTickets(3, data.Reward); break;
    case R::英雄圣殿挑战券: AddDungeonTickets(4, data.Reward); break;
    case R::幸运钻石袋: {
      std::vector<RewardData> bags;
      // The clamp matters for a negative Reward, which would turn into a huge size_t and make
      // reserve throw. The loop then runs zero times and the empty list shows nothing.
      bags.reserve(static_cast<std::size_t>(std::max(data.Reward, 0)));
      // Each bag rolls on its own and becomes its own record. Range leaves out its upper bound, as
      // GetRandomSEquipment relies on for its index, so a bag holds 100 to 1000 diamonds in steps
      // of 100; a roll of 7 gives 700.
      for (int i = 0; i < data.Reward; ++i) bags.emplace_back(R::钻石, 100 * engine::Random::Range(1, 11));
      ShowWithGetAllReward(std::move(bags));
      break;
    }
    case R::s级随机装备箱: {
      const EquipmentData* row = GameEntry::Equipment()->GetRandomSEquipment();
      // A null row and an ID that is not an EquipmentID both leave eid empty, so the one check
      // below covers both failures.
      const auto eid = row ? ParseId<EquipmentID>(row->ID) : std::nullopt;
      if (!eid) {
        engine::log::Errorf("发放奖励失败:{}没有可发放的S级装备", data.ID);
        break;
      }
      ShowWithGetAllReward({RewardData(*eid, 1, 3)});
      break;
    }
    case R::随机传说宠物:
    case R::随机神话宠物: {
      // The two ids share all but the rarity: 随机传说宠物 draws from rarity 4, 随机神话宠物 from 5. Another
      // id added to this case would also get 5 unless this line changes.
      const int rare = *id == R::随机传说宠物 ? 4 : 5;
      const PetData* pet = GameEntry::Pet()->GetRandomPetDataByRare(rare);
      const auto pid = pet ? ParseId<PetID>(pet->ID) : std::nullopt;
      if (!pid) {
        engine::log::Errorf("发放奖励失败:{}没有稀有度为{}的宠物", data.ID, rare);
        break;
      }
      ShowWithGetAllReward({RewardData(*pid, 1)});
      break;
    }
    // An id without a case is kept on the record's own count, which GetRewardCount reads back
    // through the reward row.
    default: data.AddCount(amount, false); break;
  }
}

// Looks in three places in order: the forge's stock, the reward row's count, then the holding that
// belongs to the id. A positive row count ends the search, so a row holding 7 returns 7 and the
// switch is not consulted. A count of zero or less falls through to it.
int DataManager::GetRewardCount(RewardID id) {
  if (EquipmentManager::IsGeneralCombineRes(id)) return GameEntry::Equipment()->GeneralQualityCount(id);
  if (auto row = GetRewardData(id)) {
    const int counted = ToWholeCount(row->Count());
    if (counted > 0) return counted;
  }
  using R = RewardID;
  switch (id) {
    case R::金币: return ToWholeCount(Coin());
    case R::青铜宝箱: return ToWholeCount(BronzeBox());
    case R::白银宝箱: return ToWholeCount(SilverBox());
    case R::黄金宝箱: return ToWholeCount(GoldBox());
    case R::宠物宝箱: return ToWholeCount(PetBox());
    case R::钻石宝箱: return ToWholeCount(DiamondBox());
    case R::装备强化石: return ToWholeCount(EquipmentStone());
    case R::装备图纸: return ToWholeCount(EquipmentDrawing());
    case R::宠物蛋: return ToWholeCount(PetEgg());
    case R::宠物饼干: return ToWholeCount(PetCookie());
    case R::宠物灵石: return ToWholeCount(PetStone());
    case R::普通宝箱钥匙: return ToWholeCount(N_BoxKey());
    case R::稀有宝箱钥匙: return ToWholeCount(S_BoxKey());
    case R::高级宝箱钥匙: return ToWholeCount(SR_BoxKey());
    case R::天外陨铁: return ToWholeCount(IronStone());
    case R::钻石: return ToWholeCount(Diamond());
    case R::神器锤子: return ToWholeCount(ArtifactHammer());
    case R::坐骑马蹄: return ToWholeCount(MountHooves());
    case R::挑战之塔券: return ChallengeTowerTicket();
    case R::稿子: return GameEntry::Mining()->NowCount();
    case R::广告体力: return CurEnergy();
    case R::七日嘉年华活跃度: return GameEntry::Carnival()->Activity();
    case R::小幽灵:
    case R::极电飞鸟:
    case R::神话小宝:
    case R::泡泡蝾螈:
    case R::寒冰雪宝:
    case R::招财猫:
    case R::舞狮小猪:
    case R::火焰火宝: {
      // A pet id counts as 1 when owned and 0 when not, however many copies there are. The match
      // is on the pet's Name against the identifier's name, so the two spellings must stay equal.
      const std::string_view name = IdName(id);
      for (const PetData* pet : GameEntry::Pet()->CurPlayerPets())
        if (pet->Name == name) return 1;
      return 0;
    }
    default: return 0;
  }
}

}  // namespace Ostrel
