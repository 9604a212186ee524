// Granting rewards: every branch of AddReward, the owned counts, the
// record's own counter, and that every grant adds again and survives a
// restart of the game on a file-backed store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/kernel/day_text.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/popups/ui_reward.h"
#include "data_test_helpers.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "support/managers.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using R = RewardID;

using testsupport::DM;
using testsupport::GD;

// Reads the stored key directly, so the counter is checked without going through the record's own
// Count().
double Counter(std::string_view id) { return GD().GetDouble("RewardCount" + std::string(id)); }
// The key holds the dungeon number and today's date text, so each day has its own tickets. A day
// with nothing stored reads as 2.
double DungeonTickets(int i) { return GD().GetInt("DungeonTickets_" + std::to_string(i) + "_" + TodayText(), 2); }
// Takes a pointer to a getter, so one helper serves the different wallets. DM() is called at each
// reading, which keeps it valid after the game has been reset.
double Wallet(double (DataManager::*get)() const) { return (DM().*get)(); }

// One grant and the holding it must change. The record is built after the
// game boots (its constructors read the tables).
struct GrantCase {
  const char* name;
  std::function<RewardData()> record;
  // A function rather than a value: it is asked before and after each grant and again after the
  // restart, so it must look its manager up each time and hold no pointer to one.
  std::function<double()> holding;
  // The change that one grant must cause, which need not equal the amount in the record. 0 means
  // that the holding must stay as it is.
  double perGrant;
};

std::vector<GrantCase> GrantCases() {
  std::vector<GrantCase> cases;
  auto table = [&](R id, int amount, std::function<double()> holding, double perGrant) {
    // Id and amount are captured by value because the record is built long after this call has
    // returned. The name is kept as a bare pointer, so the text behind IdName() has to outlive the
    // cases.
    cases.push_back({IdName(id).data(), [id, amount] { return RewardData(id, amount); }, std::move(holding), perGrant});
  };
  auto wallet = [&](R id, double (DataManager::*get)() const) {
    table(
        id, 3, [get] { return Wallet(get); }, 3);
  };
  wallet(R::金币, &DataManager::Coin);
  wallet(R::钻石, &DataManager::Diamond);
  wallet(R::青铜宝箱, &DataManager::BronzeBox);
  wallet(R::白银宝箱, &DataManager::SilverBox);
  wallet(R::黄金宝箱, &DataManager::GoldBox);
  wallet(R::宠物宝箱, &DataManager::PetBox);
  wallet(R::钻石宝箱, &DataManager::DiamondBox);
  wallet(R::装备强化石, &DataManager::EquipmentStone);
  wallet(R::装备图纸, &DataManager::EquipmentDrawing);
  wallet(R::宠物蛋, &DataManager::PetEgg);
  wallet(R::宠物饼干, &DataManager::PetCookie);
  wallet(R::宠物灵石, &DataManager::PetStone);
  wallet(R::普通宝箱钥匙, &DataManager::N_BoxKey);
  wallet(R::稀有宝箱钥匙, &DataManager::S_BoxKey);
  wallet(R::高级宝箱钥匙, &DataManager::SR_BoxKey);
  wallet(R::天外陨铁, &DataManager::IronStone);
  wallet(R::神器锤子, &DataManager::ArtifactHammer);
  wallet(R::坐骑马蹄, &DataManager::MountHooves);
  table(
      R::挑战之塔券, 2, [] { return DM().ChallengeTowerTicket(); }, 2);
  table(
      R::稿子, 5, [] { return testsupport::Manager<MiningManager>()->NowCount(); }, 5);
  table(
      R::广告体力, 4, [] { return DM().CurEnergy(); }, 4);
  table(
      R::七日嘉年华活跃度, 30, [] { return testsupport::Manager<CarnivalManager>()->Activity(); }, 30);
  table(
      R::太阳神庙挑战券, 1, [] { return DungeonTickets(1); }, 1);
  table(
      R::时空裂痕挑战券, 1, [] { return DungeonTickets(2); }, 1);
  table(
      R::火焰岛挑战券, 1, [] { return DungeonTickets(3); }, 1);
  table(
      R::英雄圣殿挑战券, 1, [] { return DungeonTickets(4); }, 1);
  // The generic counter, energy bought with diamonds included.
  for (R id : {R::经验, R::钻石体力, R::自选神器核心, R::黑武士})
    table(
        id, 6, [id] { return Counter(IdName(id)); }, 6);
  // General combine materials have one holding: the forge's stock.
  table(
      R::紫色武器通用合成材料, 6,
      [] { return testsupport::Manager<EquipmentManager>()->GeneralQualityCount(R::紫色武器通用合成材料); }, 6);
  // The second case for this reward: its counter rises by 6 in the loop above, while the energy
  // itself must not move, hence 0.
  table(
      R::钻石体力, 6, [] { return DM().CurEnergy(); }, 0);

  // The record asks for 5, yet a grant gives one item; the 4 is its quality.
  cases.push_back(
      {"equipment (one item per grant)", [] { return RewardData(EquipmentID::树杈, 5, 4); },
       [] { return static_cast<double>(testsupport::Manager<EquipmentManager>()->CurPlayerEquipments().size()); }, 1});
  cases.push_back({"pet", [] { return RewardData(static_cast<PetID>(1), 3); },
                   [] {
                     const PetData* p = DM().GetPetData(static_cast<PetID>(1));
                     // The copy used up by owning the pet is added back, so that each grant counts
                     // in full. For a pet not yet owned, 3 copies give 2 spare + 1, and the next 3
                     // give 5 + 1.
                     return p->SelfCount() + (p->IsGet() ? 1 : 0);
                   },
                   3});
  // The constructor without an amount stands for a copy of the artifact, the one with an amount
  // for its cores; the two are held separately.
  cases.push_back({"artifact copies", [] { return RewardData(static_cast<ArtifactID>(2)); },
                   [] { return DM().GetArtifactData(static_cast<ArtifactID>(2))->SelfCount(); }, 1});
  cases.push_back({"artifact cores", [] { return RewardData(static_cast<ArtifactID>(2), 30); },
                   [] { return DM().GetArtifactData(static_cast<ArtifactID>(2))->PieceCount(); }, 30});
  return cases;
}

class RewardsTest : public testsupport::RegistryFixture {
 protected:
  // What the reward pop-up shows, closed again for the next grant.
  std::vector<RewardData> TakeShown() {
    UIReward* popup = GameEntry::UI()->GetUI<UIReward>();
    if (!popup || !popup->Data()->RewardList) return {};
    // Copied before the pop-up is closed, since the list belongs to the pop-up. The frame stepped
    // afterwards lets the closing finish, so the next call does not find the same pop-up.
    std::vector<RewardData> list = *popup->Data()->RewardList;
    GameEntry::UI()->CloseUI(popup);
    StepFrames(1);
    return list;
  }
};

TEST_F(RewardsTest, EachGrantAddsToItsHoldingEveryTimeAndSurvivesARestart) {
  const std::string path = (std::filesystem::path(SaveFolderForTests()) / "rewards_restart.db").string();
  // A file left by an earlier run would bring its old values into this one.
  std::filesystem::remove(path);
  // The fixture has already booted on its own store. The managers are dropped first and booted
  // again after the file is open, so that what they read and write is the file.
  GameEntry::ResetForTests();
  ASSERT_TRUE(engine::Store::Get().OpenFile(path));
  Boot();

  const auto cases = GrantCases();
  std::vector<double> after;
  for (const GrantCase& c : cases) {
    const double before = c.holding();
    DM().AddReward(c.record());
    EXPECT_DOUBLE_EQ(c.holding(), before + c.perGrant) << c.name;
    // The second grant takes the other way in, through the record itself, and must have the same
    // effect as AddReward.
    c.record().PushItemToPlayer();
    EXPECT_DOUBLE_EQ(c.holding(), before + 2 * c.perGrant) << c.name << " (granted twice)";
  }
  // Collected after all the grants, because cases share holdings: a value noted inside the loop
  // could be changed by a later case, as with the energy.
  for (const GrantCase& c : cases) after.push_back(c.holding());
  // Writes pending changes to the file before the managers go. Switching to the memory store and
  // opening the file again then makes sure that the values come from the disk.
  engine::Store::Get().Flush();

  GameEntry::ResetForTests();
  engine::Store::Get().UseMemory();
  ASSERT_TRUE(engine::Store::Get().OpenFile(path));
  Boot();
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_DOUBLE_EQ(cases[i].holding(), after[i]) << cases[i].name;
  // Lets go of the file, so that later tests do not write to it.
  engine::Store::Get().UseMemory();
}

TEST_F(RewardsTest, EquipmentGrantStoresTheQualityUnderANewGuid) {
  DM().AddReward(RewardData(EquipmentID::树杈, 9, 4));
  // A reference to the manager's live list, so the reload further down shows through it.
  auto& owned = testsupport::Manager<EquipmentManager>()->CurPlayerEquipments();
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0]->ID, IdName(EquipmentID::树杈));
  ASSERT_FALSE(owned[0]->GUID.empty());
  // The default of -1 tells a missing key from a stored quality.
  EXPECT_EQ(GD().GetInt("EquipmentQuality" + owned[0]->GUID, -1), 4);
  // Copied as text, because the reload may replace the objects in the list. Loading again must
  // find the same single item and not append a second one.
  const std::string guid = owned[0]->GUID;
  testsupport::Manager<EquipmentManager>()->LoadOwnedEquipments();
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0]->GUID, guid);
}

TEST_F(RewardsTest, KindFlagsDecideBeforeTheIdentifier) {
  // Pet and equipment both set: a pet only.
  RewardData both(static_cast<PetID>(1), 2);
  both.IsEquipment = true;
  DM().AddReward(both);
  EXPECT_TRUE(DM().GetPetData(static_cast<PetID>(1))->IsGet());
  // One of the two copies is used up by owning the pet, which leaves 1.
  EXPECT_EQ(DM().GetPetData(static_cast<PetID>(1))->SelfCount(), 1);
  EXPECT_TRUE(testsupport::Manager<EquipmentManager>()->CurPlayerEquipments().empty());
}

TEST_F(RewardsTest, AlbumItemUnlocksFirstThenGainsPieces) {
  const auto id = static_cast<CollectionAlbumID>(1);
  CollectionAlbumData* album = DM().GetCollectionAlbumData(id);
  ASSERT_NE(album, nullptr);
  const auto basic = *ParseId<AttributeID>(album->BasicAttributeId);
  const float before = GameEntry::PlayerData()->GetAttributeDataRealData(basic);
  // Records the events in the order they arrive, so both the kind and the sequence can be checked.
  // The subscriptions write into this local list and are therefore removed before the test ends.
  std::vector<EventID> sent;
  std::vector<EventSubscription> subs;
  for (EventID e : {EventID::CollectionUnLock, EventID::RefreshCollection, EventID::ChangePower})
    subs.push_back(
        EventManager::Register(e, [&sent](int v, const EventArgs&) { sent.push_back(static_cast<EventID>(v)); }));

  // The first grant unlocks the album and gives no pieces: its basic stat goes up by the first
  // value, and the power event comes before the unlock event.
  DM().AddReward(RewardData(id));
  EXPECT_TRUE(album->IsUnlock());
  EXPECT_EQ(album->PieceCount(), 0);
  EXPECT_FLOAT_EQ(GameEntry::PlayerData()->GetAttributeDataRealData(basic), before + album->BasicAttributeUp[0]);
  EXPECT_EQ(sent, (std::vector<EventID>{EventID::ChangePower, EventID::CollectionUnLock}));

  sent.clear();
  // Once the album is unlocked, the same record turns into 60 pieces. The basic stat must not be
  // added a second time, so the total is compared with the same value as before.
  RewardData(id).PushItemToPlayer();
  EXPECT_EQ(album->PieceCount(), 60);
  EXPECT_FLOAT_EQ(GameEntry::PlayerData()->GetAttributeDataRealData(basic), before + album->BasicAttributeUp[0]);
  EXPECT_EQ(sent, std::vector<EventID>{EventID::RefreshCollection});
  EXPECT_EQ(RewardData(id).RewardOwnedCount(), 60);
  for (auto& s : subs) EventManager::UnRegister(s);
}

TEST_F(RewardsTest, RandomBoxesPresentTheirDrawAndGrantIt) {
  std::vector<std::vector<RewardData>> shown;
  const double diamonds = DM().Diamond();
  // Three bags give three separate diamond entries, each a multiple of 100 from 100 to 1000. The
  // wallet must grow by the sum that was shown, which ties the display to the grant.
  DM().AddReward(RewardData(R::幸运钻石袋, 3));
  shown.push_back(TakeShown());
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(shown[0].size(), 3u);
  double sum = 0;
  for (const RewardData& r : shown[0]) {
    EXPECT_EQ(r.ID, "钻石");
    EXPECT_TRUE(r.Reward >= 100 && r.Reward <= 1000 && r.Reward % 100 == 0) << r.Reward;
    sum += r.Reward;
  }
  EXPECT_EQ(DM().Diamond(), diamonds + sum);

  // The amount of 7 does not multiply this box: one item is shown and one is owned, both with
  // quality 3.
  DM().AddReward(RewardData(R::s级随机装备箱, 7));
  shown.push_back(TakeShown());
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_EQ(shown[1].size(), 1u);
  EXPECT_TRUE(shown[1][0].IsEquipment);
  EXPECT_EQ(shown[1][0].QualityLv, 3);
  auto& owned = testsupport::Manager<EquipmentManager>()->CurPlayerEquipments();
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0]->IsSSR, 1);
  EXPECT_EQ(GD().GetInt("EquipmentQuality" + owned[0]->GUID), 3);

  for (auto [box, rare] : {std::pair{R::随机传说宠物, 4}, std::pair{R::随机神话宠物, 5}}) {
    shown.clear();
    // As with the equipment box, an amount of 9 still draws one pet. Its rarity is fixed by the
    // kind of box.
    DM().AddReward(RewardData(box, 9));
    shown.push_back(TakeShown());
    ASSERT_EQ(shown.size(), 1u) << IdName(box);
    ASSERT_EQ(shown[0].size(), 1u);
    EXPECT_TRUE(shown[0][0].IsPet);
    const PetData* pet = DM().GetPetData(shown[0][0].ID);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->Rare, rare);
    EXPECT_TRUE(pet->IsGet());
  }
  // The boxes themselves are never counted.
  EXPECT_EQ(Counter("幸运钻石袋"), 0);
}

TEST_F(RewardsTest, RecordsNamingNothingAreReportedAndGrantNothing) {
  struct Case {
    const char* name;
    std::function<void(RewardData&)> shape;
  };
  // The same unknown identifier is tried with each kind flag and with none, since the flags decide
  // which table is searched.
  const Case cases[] = {
      {"pet", [](RewardData& r) { r.IsPet = true; }},
      {"equipment", [](RewardData& r) { r.IsEquipment = true; }},
      {"artifact", [](RewardData& r) { r.IsArtifactSelf = true; }},
      {"album", [](RewardData& r) { r.isCollection = true; }},
      {"plain", [](RewardData&) {}},
  };
  for (const Case& c : cases) {
    RewardData r;
    r.ID = "不存在的东西";
    r.Reward = 5;
    c.shape(r);
    testsupport::ExpectErrors errors;
    DM().AddReward(r);
    EXPECT_EQ(Counter(r.ID), 0) << c.name;
  }
  RewardData notAReward;
  notAReward.ID = "不存在的东西";
  // AddReward reports an unknown identifier and goes on, but asking the record for its RewardID
  // throws.
  EXPECT_THROW(notAReward.GetRewardID(), std::invalid_argument);
}

TEST_F(RewardsTest, OwnedCountsPreferTheCounterThenTheHolding) {
  EXPECT_EQ(DM().GetRewardCount(R::金币), 1500);
  // Until now the wallet's 1500 answered. Once the record has a counter of its own that counter
  // wins, so the answer is 7 although the wallet has not changed.
  RewardData(R::金币, 0).AddCount(7, false);
  EXPECT_EQ(DM().GetRewardCount(R::金币), 7);

  DM().AddEnergy(5);
  EXPECT_EQ(DM().GetRewardCount(R::广告体力), 35);
  EXPECT_EQ(DM().GetRewardCount(R::稿子), 60);
  EXPECT_EQ(DM().GetRewardCount(R::挑战之塔券), 10);
  DM().AddReward(RewardData(R::太阳神庙挑战券, 3));
  // The three tickets just granted do not show here: the count of this reward is not taken from
  // the dungeon's tickets.
  EXPECT_EQ(DM().GetRewardCount(R::太阳神庙挑战券), 0);
  DM().AddIronStoneBox(2.75);
  // The holding can be fractional, and the count drops the fraction: 2.75 gives 2.
  EXPECT_EQ(DM().GetRewardCount(R::天外陨铁), 2);
  EXPECT_EQ(DM().GetRewardCount(R::经验), 0);

  // Pets counted by name among the owned pets, however they were obtained.
  const PetData* ghost = nullptr;
  for (const PetData& p : DM().GetAllPetData())
    if (p.Name == "小幽灵") ghost = &p;
  // The pet is searched by its display name, the link between the reward and the pet; without a
  // match the next lines would use a null pointer.
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(DM().GetRewardCount(R::小幽灵), 0);
  DM().GetPetData(ghost->ID)->AddSelfCount(1);
  EXPECT_EQ(DM().GetRewardCount(R::小幽灵), 1);
  EXPECT_EQ(DM().GetRewardCount(R::极电飞鸟), 0);
}

TEST_F(RewardsTest, CounterAnnouncesWhenAskedAndRefusesBadSpends) {
  RewardData r(R::经验, 0);
  std::vector<EventArgs> got;
  auto sub = EventManager::Register(EventID::RefreshDataUI, [&got](int, const EventArgs& a) { got.push_back(a); });
  // Passing false keeps the change silent; without the argument it is announced.
  r.AddCount(5, false);
  EXPECT_TRUE(got.empty());
  r.AddCount(5);
  ASSERT_EQ(got.size(), 1u);
  // EventArg gives null when there is no argument of that type at that place, so this is checked
  // before it is read.
  ASSERT_NE(EventArg<std::string>(got[0], 0), nullptr);
  EXPECT_EQ(*EventArg<std::string>(got[0], 0), "经验");
  EXPECT_EQ(r.Count(), 10);
  // 11 is more than the 10 held, and 0 and negative amounts are refused as well. A negative spend
  // let through would raise the counter.
  for (double bad : {11.0, 0.0, -2.0}) EXPECT_FALSE(r.UseCount(bad)) << bad;
  EXPECT_EQ(r.Count(), 10);
  EXPECT_TRUE(r.UseCount(10, false));
  EXPECT_EQ(r.Count(), 0);
  EXPECT_EQ(got.size(), 1u);
  // The handler writes into the local `got`, so it must be removed before that goes out of scope.
  EventManager::UnRegister(sub);
}

// A counter edited past any amount the game keeps reads as none, logged
// with its key, and the next grant starts from there.
TEST_F(RewardsTest, ACounterNoPlayerCouldHoldReadsAsNone) {
  RewardData r(R::经验, 0);
  for (const char* text : {"nan", "inf", "-inf", "1e300", "-1e300"}) {
    SCOPED_TRACE(text);
    GD().SetString("RewardCount经验", text);
    // A new capture for each text, so the expected single warning belongs to this round alone.
    engine::log::Capture logs;
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(logs.Count(engine::log::Level::Warning, "RewardCount经验"), 1);
    r.AddCount(4, false);
    // 0 + 4: the unusable text counts as nothing and is replaced by a normal number.
    EXPECT_EQ(r.Count(), 4);
  }
}

TEST_F(RewardsTest, ConstructorsCopyTheirRows) {
  RewardData coin(R::金币, 250);
  EXPECT_EQ(coin.ID, "金币");
  EXPECT_EQ(coin.Reward, 250);
  EXPECT_EQ(coin.IconName, DM().GetRewardData(R::金币)->IconName);
  EXPECT_EQ(coin.RewardType, DM().GetRewardData(R::金币)->RewardType);
  EXPECT_EQ(coin.GetRewardID(), R::金币);

  RewardData equip(EquipmentID::树杈, 1, 6);
  EXPECT_EQ(equip.RewardType, 2);
  EXPECT_EQ(equip.IconFrame, equip.IconName);
  EXPECT_EQ(equip.QualityLv, 6);

  const auto pid = static_cast<PetID>(1);
  RewardData pet(pid, 2);
  EXPECT_EQ(pet.IconName, DM().GetPetData(pid)->IconName);
  GD().SetInt("PetSuperLv" + pet.ID, 1);
  // The super level is read when the record is built, so a new record gets the super icon, while
  // `pet` from above was made with the normal one.
  EXPECT_EQ(RewardData(pid, 2).IconName, DM().GetPetData(pid)->IconSuper);

  const auto aid = static_cast<ArtifactID>(1);
  EXPECT_EQ(RewardData(aid).IconFrame, DM().GetArtifactData(aid)->IconFrame);
  // The amount argument picks the core frame; without it the same artifact shows its own frame.
  EXPECT_EQ(RewardData(aid, 4).IconFrame, DM().GetArtifactData(aid)->CoreIconFrame);
  EXPECT_TRUE(RewardData(aid, 4).IsArtifactPiece);

  RewardData album(static_cast<CollectionAlbumID>(1));
  EXPECT_EQ(album.RewardType, 5);
  EXPECT_EQ(album.IconFrame, "Img_goty_gezi5");  // rarity 1
  EXPECT_TRUE(album.isCollection);
}

}  // namespace
