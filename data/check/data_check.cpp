#include "data/check/data_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "data/check/check_sprites.h"
#include "data/check/check_texts.h"
#include "data/skills/skill_check.h"
#include "engine/assets/data_folder.h"

namespace Ostrel::DataCheck {

namespace {

// The deed kinds an album achievement may count (CollectionAchievement).
constexpr std::string_view kAchievementKinds[] = {
    "游历", "消耗金币", "消耗灵石", "消耗镐头", "获得金币", "小吉事件", "大吉事件", "击败精英首领", "获得恶魔技能",
    "获得天使技能", "挑战塔", "奇遇", "宠物升级", "获得紫色装备", "获得宝藏最高奖励", "挖矿层数", "宠物培育出至宝属性",
    "黑市购买"};
constexpr std::string_view kDungeonNames[] = {"太阳神庙", "时空裂痕", "火焰岛", "英雄圣殿"};

class Checker {
 public:
  Checker(const TableSet& t, std::vector<DataProblem>& out) : t_(t), out_(out) {}

  void LoadSkillCatalogue(const std::string& folder) {
    std::string text;
    if (!ReadDataFile(folder + "/JsonData/SkillData.json", text)) return;  // checked by its own loader
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) return;
    haveSkills_ = true;
    for (const auto& s : doc)
      if (s.is_object()) {
        if (auto it = s.find("ID"); it != s.end() && it->is_string()) skills_.insert(it->get<std::string>());
        try {
          skillRows_.push_back(s.get<SkillData>());
        } catch (const nlohmann::json::exception&) {
          // a malformed skill is reported by the catalogue check
        }
      }
  }

  template <class Row, class Id>
  void Structure(std::string_view name, const std::vector<Row>& rows, const TableIndex& index) {
    const std::string file = fmt::format("JsonData/{}.json", name);
    if (rows.empty()) return;  // unreadable file, already reported
    if (static_cast<int>(rows.size()) != IdCount<Id>())
      Add(file, 0, {}, {}, fmt::format("有{}行, 应为{}行({}的值数)", rows.size(), IdCount<Id>(), IdTraits<Id>::kTypeName));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      const std::string& id = rows[i].ID;
      if (id.empty()) {
        Add(file, i + 1, {}, "ID", "缺少ID");
        continue;
      }
      auto v = ParseId<Id>(id);
      if (!v || *v == Id::None) Add(file, i + 1, id, "ID", fmt::format("不是{}的值", IdTraits<Id>::kTypeName));
      const int first = index.byText.at(id);
      if (first != i) Add(file, i + 1, id, "ID", fmt::format("与第{}行重复", first + 1));
    }
    for (int v = 1; v <= IdCount<Id>(); ++v)
      if (index.byValue[static_cast<std::size_t>(v)] < 0)
        Add(file, 0, {}, {}, fmt::format("缺少ID为{}的行", IdTraits<Id>::kNames[v]));
  }

  void Add(std::string file, int row, std::string id, std::string field, std::string message) {
    out_.push_back({std::move(file), row, std::move(id), std::move(field), std::move(message)});
  }

  // A located reference check on one row.
  struct At {
    Checker& c;
    std::string file;
    int row;
    const std::string& id;

    void Problem(std::string_view field, std::string message) const {
      c.Add(file, row, id, std::string(field), std::move(message));
    }
    void Ref(std::string_view field, const std::string& value, const TableIndex& target, std::string_view table,
             bool optional = false) const {
      if (value.empty()) {
        if (!optional) Problem(field, "不能为空");
        return;
      }
      // A table that did not load is reported once, not again from every row naming it.
      if (target.byText.empty()) return;
      if (!target.byText.contains(value)) Problem(field, fmt::format("{}表中没有ID为{}的行", table, value));
    }
    void Refs(std::string_view field, const std::vector<std::string>& values, const TableIndex& target,
              std::string_view table) const {
      for (std::size_t i = 0; i < values.size(); ++i) Ref(fmt::format("{}[{}]", field, i), values[i], target, table);
    }
    void Skill(std::string_view field, const std::string& value, bool optional = false) const {
      if (value.empty()) {
        if (!optional) Problem(field, "不能为空");
        return;
      }
      if (c.haveSkills_ && !c.skills_.contains(value)) Problem(field, fmt::format("技能表中没有ID为{}的技能", value));
    }
    void Skills(std::string_view field, const std::vector<std::string>& values) const {
      for (std::size_t i = 0; i < values.size(); ++i) Skill(fmt::format("{}[{}]", field, i), values[i]);
    }
    template <class A, class B>
    void Paired(std::string_view a, const std::vector<A>& va, std::string_view b, const std::vector<B>& vb) const {
      if (va.size() != vb.size())
        Problem(a, fmt::format("{}有{}项而{}有{}项, 应一一对应", a, va.size(), b, vb.size()));
    }
    template <class V>
    void Size(std::string_view field, const std::vector<V>& v, std::size_t n, bool allowEmpty = false) const {
      if (v.size() != n && !(allowEmpty && v.empty())) Problem(field, fmt::format("有{}项, 应为{}项", v.size(), n));
    }
    void Rewards(std::string_view idField, const std::vector<std::string>& ids, std::string_view countField,
                 const std::vector<int>& counts) const {
      Refs(idField, ids, c.t_._RewardIndex, "Reward");
      Paired(idField, ids, countField, counts);
    }
    void Attribute(std::string_view field, const std::string& value, bool optional = false) const {
      Ref(field, value, c.t_._AttributeIndex, "Attribute", optional);
    }
    void Theme(std::string_view field, const std::vector<std::string>& themes) const {
      if (themes.empty()) Problem(field, "不能为空");
      for (std::size_t i = 0; i < themes.size(); ++i)
        if (themes[i] != "ALL" && !c.t_._LevelThemeIndex.byText.contains(themes[i]))
          Problem(fmt::format("{}[{}]", field, i), fmt::format("{}既不是关卡主题也不是ALL", themes[i]));
    }
  };

  template <class Row, class F>
  void Each(std::string_view name, const std::vector<Row>& rows, F&& f) {
    const std::string file = fmt::format("JsonData/{}.json", name);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) f(At{*this, file, i + 1, rows[i].ID}, rows[i]);
  }

  void Whole(std::string_view name, std::string message) { Add(fmt::format("JsonData/{}.json", name), 0, {}, {}, std::move(message)); }

  void References();

  const TableSet& t_;
  std::vector<DataProblem>& out_;
  bool haveSkills_ = false;
  std::unordered_set<std::string> skills_;
  std::vector<SkillData> skillRows_;
};

void Checker::References() {
  const TableSet& t = t_;
  Each("AdventureEvent", t._AdventureEventDatas, [&](const At& at, const AdventureEventData& r) {
    at.Theme("ThemeIDs", r.ThemeIDs);
    if (r.Des.empty()) at.Problem("Des", "不能为空");
  });
  for (const auto& theme : t._LevelThemeDatas) {
    const bool covered = std::any_of(t._AdventureEventDatas.begin(), t._AdventureEventDatas.end(), [&](const auto& e) {
      return std::any_of(e.ThemeIDs.begin(), e.ThemeIDs.end(), [&](const auto& x) { return x == "ALL" || x == theme.ID; });
    });
    if (!covered) Whole("AdventureEvent", fmt::format("没有奇遇事件可用于主题{}", theme.ID));
  }
  Each("Artifact", t._ArtifactDatas, [&](const At& at, const ArtifactData& r) {
    at.Ref("CoreID", r.CoreID, t._RewardIndex, "Reward");
    at.Ref("SkillId", r.SkillId, t._ArtifactSkillIndex, "ArtifactSkill");
    at.Skill("SkillId", r.SkillId);
    for (int k = 1; k <= 5; ++k) at.Skill("UltimateId", r.UltimateId + std::to_string(k));
    at.Attribute("AttributeId", r.AttributeId);
  });
  if (!t._ArtifactDatas.empty() &&
      std::none_of(t._ArtifactDatas.begin(), t._ArtifactDatas.end(), [](const auto& a) { return a.CanStarUp == 0; }))
    Whole("Artifact", "至少要有一个CanStarUp为0的神器");
  int trackRows = 0;
  Each("ArtifactLv", t._ArtifactLvDatas, [&](const At& at, const ArtifactLvData& r) {
    at.Attribute("AttributeId", r.AttributeId);
    if (r.Cost <= 0) at.Problem("Cost", "应大于0");
    if (r.Type == "神器") ++trackRows;
  });
  if (trackRows % 10 != 0) Whole("ArtifactLv", fmt::format("神器行数{}应为10的倍数", trackRows));
  Each("ArtifactSkill", t._ArtifactSkillDatas, [&](const At& at, const ArtifactSkillData& r) {
    at.Size("UltimateDes", r.UltimateDes, 5);
    if (r.SkillDes.empty()) at.Problem("SkillDes", "不能为空");
  });
  Each("Attribute", t._AttributeDatas, [&](const At& at, const AttributeData& r) {
    at.Ref("Type", r.Type, t._AttributeTypeIndex, "AttributeType");
  });
  Each("BlackMarket", t._BlackMarketDatas, [&](const At& at, const BlackMarketData& r) {
    at.Ref("RewardID", r.RewardID, t._RewardIndex, "Reward");
    if (r.RewardCount.empty()) at.Problem("RewardCount", "不能为空");
    if (r.Type < 1 || r.Type > 3) at.Problem("Type", fmt::format("{}不是1、2或3", r.Type));
    if (r.Type == 3) at.Ref("AdsId", r.AdsId, t._AdsIndex, "Ads");
  });
  Each("BlackMarketSuit", t._BlackMarketSuitDatas, [&](const At& at, const BlackMarketSuitData& r) {
    at.Refs("ItemRewardList", r.ItemRewardList, t._BlackMarketIndex, "BlackMarket");
  });
  Each("BlackShop", t._BlackShopDatas, [&](const At& at, const BlackShopData& r) {
    at.Ref("RewardId", r.RewardId, t._RewardIndex, "Reward", true);
  });
  Each("CarnivalCard", t._CarnivalCardDatas, [&](const At& at, const CarnivalCardData& r) {
    at.Rewards("RewardIdList", r.RewardIdList, "RewardCountList", r.RewardCountList);
    at.Ref("CarnivalTaskId", r.CarnivalTaskId, t._CarnivalTaskIndex, "CarnivalTask");
    if (r.TaskNeedCount <= 0) at.Problem("TaskNeedCount", "应大于0");
  });
  Each("CarnivalDay", t._CarnivalDayDatas, [&](const At& at, const CarnivalDayData& r) {
    at.Refs("CardIDList", r.CardIDList, t._CarnivalCardIndex, "CarnivalCard");
  });
  Each("CarnivalProgressBar", t._CarnivalProgressBarDatas, [&](const At& at, const CarnivalProgressBarData& r) {
    at.Ref("RewardId", r.RewardId, t._RewardIndex, "Reward");
  });
  Each("ChallengeTower", t._ChallengeTowerDatas, [&](const At& at, const ChallengeTowerData& r) {
    if (r.MonsterIds.empty() || r.MonsterIds.size() > 2) at.Problem("MonsterIds", "应有1或2个怪物");
    at.Refs("MonsterIds", r.MonsterIds, t._MonsterIndex, "Monster");
    at.Rewards("RewardId", r.RewardId, "RewardCount", r.RewardCount);
    at.Rewards("CompleteRewardId", r.CompleteRewardId, "CompleteRewardCount", r.CompleteRewardCount);
  });
  Each("CollectionAchievement", t._CollectionAchievementDatas, [&](const At& at, const CollectionAchievementData& r) {
    at.Attribute("AttributeId", r.AttributeId);
    if (std::find(std::begin(kAchievementKinds), std::end(kAchievementKinds), r.Type) == std::end(kAchievementKinds))
      at.Problem("Type", fmt::format("{}不是藏品成就类型", r.Type));
    at.Size("AttributeUp", r.AttributeUp, 11);
    at.Size("UpperLimit", r.UpperLimit, 11);
    if (r.TargetCount <= 0) at.Problem("TargetCount", "应大于0");
    const auto n = std::count_if(t._CollectionAlbumDatas.begin(), t._CollectionAlbumDatas.end(),
                                 [&](const auto& a) { return a.AchievementId == r.ID; });
    if (n != 1) at.Problem("ID", fmt::format("应恰好被一个藏品的AchievementId引用, 实为{}个", n));
  });
  std::set<int> albumRares;
  Each("CollectionAlbum", t._CollectionAlbumDatas, [&](const At& at, const CollectionAlbumData& r) {
    albumRares.insert(r.Rare);
    if (r.Rare < 1 || r.Rare > 5) at.Problem("Rare", fmt::format("{}不在1-5之间", r.Rare));
    at.Attribute("BasicAttributeId", r.BasicAttributeId);
    at.Size("BasicAttributeUp", r.BasicAttributeUp, 11);
    at.Attribute("AttributeId", r.AttributeId, true);
    if (!r.AttributeId.empty()) at.Size("AttributeUp", r.AttributeUp, 11);
    at.Ref("AchievementId", r.AchievementId, t._CollectionAchievementIndex, "CollectionAchievement", true);
    at.Ref("PetId", r.PetId, t._PetIndex, "Pet", true);
    if (!r.WeaponId.empty() && std::none_of(t._EquipmentDatas.begin(), t._EquipmentDatas.end(),
                                            [&](const auto& e) { return e.Name == r.WeaponId; }))
      at.Problem("WeaponId", fmt::format("没有Name为{}的装备", r.WeaponId));
    if (r.WeaponId.empty() && r.PetId.empty()) {
      const bool inSuit = std::any_of(t._CollectionSuitDatas.begin(), t._CollectionSuitDatas.end(), [&](const auto& s) {
        return std::find(s.CollectionID.begin(), s.CollectionID.end(), r.ID) != s.CollectionID.end();
      });
      if (!inSuit) at.Problem("ID", "普通藏品应属于某个套装");
    }
  });
  for (int rare = 1; rare <= 5 && !t._CollectionAlbumDatas.empty(); ++rare)
    if (!albumRares.contains(rare)) Whole("CollectionAlbum", fmt::format("没有稀有度为{}的藏品", rare));
  Each("CollectionSuit", t._CollectionSuitDatas, [&](const At& at, const CollectionSuitData& r) {
    at.Refs("CollectionID", r.CollectionID, t._CollectionAlbumIndex, "CollectionAlbum");
    at.Attribute("AttributeId", r.AttributeId);
    at.Size("AttributeUp", r.AttributeUp, 4);
  });
  Each("DailyReward", t._DailyRewardDatas, [&](const At& at, const DailyRewardData& r) {
    at.Rewards("FirstRoundRewardId", r.FirstRoundRewardId, "FirstRoundRewardCount", r.FirstRoundRewardCount);
    at.Rewards("RoundRewardId", r.RoundRewardId, "RoundRewardCount", r.RoundRewardCount);
  });
  Each("Dungeon", t._DungeonDatas, [&](const At& at, const DungeonData& r) {
    if (std::find(std::begin(kDungeonNames), std::end(kDungeonNames), r.Name) == std::end(kDungeonNames))
      at.Problem("Name", fmt::format("{}不是副本名", r.Name));
    at.Ref("MonsterId", r.MonsterId, t._MonsterIndex, "Monster");
    at.Rewards("RewardIds", r.RewardIds, "RewardCount", r.RewardCount);
  });
  bool anySsr = false;
  std::set<int> plainParts;
  Each("Equipment", t._EquipmentDatas, [&](const At& at, const EquipmentData& r) {
    if (r.PartId < 1 || r.PartId > 4) at.Problem("PartId", fmt::format("{}不在1-4之间", r.PartId));
    if (r.IsSSR == 1) anySsr = true;
    else plainParts.insert(r.PartId);
    if (r.PartId == 1) {
      at.Ref("RageSkillID", r.RageSkillID, t._EquipmentRageSkillIndex, "EquipmentRageSkill");
      at.Skill("RageSkillID", r.RageSkillID);
    }
    at.Skill("GreenSkillID", r.GreenSkillID, true);
    at.Skill("BlueSkillID", r.BlueSkillID, true);
    at.Skill("PurpleSkillID", r.PurpleSkillID, true);
    at.Skill("GoldSkillID", r.GoldSkillID, true);
    at.Skill("RedSkillID", r.RedSkillID, true);
    at.Size("AtkUp", r.AtkUp, 10, true);
    at.Size("DefUp", r.DefUp, 10, true);
    at.Size("HpUp", r.HpUp, 10, true);
  });
  if (!t._EquipmentDatas.empty()) {
    if (!anySsr) Whole("Equipment", "至少要有一件IsSSR为1的装备");
    for (int part = 1; part <= 4; ++part)
      if (!plainParts.contains(part)) Whole("Equipment", fmt::format("部位{}没有非S级装备", part));
  }
  Each("EquipmentExtract", t._EquipmentExtractDatas, [&](const At& at, const EquipmentExtractData& r) {
    if (r.Equipments.empty()) at.Problem("Equipments", "不能为空");
    at.Refs("Equipments", r.Equipments, t._EquipmentIndex, "Equipment");
  });
  Each("GachaBundle", t._GachaBundleDatas, [&](const At& at, const GachaBundleData& r) {
    if (r.Type == 0) at.Ref("AdId", r.AdId, t._AdsIndex, "Ads");
  });
  Each("GachaCountReward", t._GachaCountRewardDatas, [&](const At& at, const GachaCountRewardData& r) {
    at.Ref("RewardId", r.RewardId, t._RewardIndex, "Reward");
    if (r.NeedCount > 300) at.Problem("NeedCount", "不应超过300");
  });
  Each("GachaEvent", t._GachaEventDatas, [&](const At& at, const GachaEventData& r) {
    at.Ref("GachaEventTaskId", r.GachaEventTaskId, t._GachaEventTaskIndex, "GachaEventTask");
  });
  Each("GachaExchange", t._GachaExchangeDatas, [&](const At& at, const GachaExchangeData& r) {
    if (r.RewardType == 0) at.Ref("RewardId", r.RewardId, t._PetIndex, "Pet");
    else if (r.RewardType == 1) at.Ref("RewardId", r.RewardId, t._ArtifactIndex, "Artifact");
    else at.Problem("RewardType", fmt::format("{}不是0或1", r.RewardType));
  });
  Each("GachaPrizePool", t._GachaPrizePoolDatas, [&](const At& at, const GachaPrizePoolData& r) {
    at.Ref("RewardId", r.RewardId, t._RewardIndex, "Reward");
  });
  {
    const auto& pool = t._GachaPrizePoolDatas;
    const std::size_t n = std::min<std::size_t>(pool.size(), 14);
    if (!pool.empty() && std::none_of(pool.begin(), pool.begin() + static_cast<long>(n), [](const auto& p) { return p.Limit <= 0; }))
      Whole("GachaPrizePool", "前14个奖品中至少要有一个不限量(Limit<=0)");
  }
  Each("GMShop", t._GMShopDatas, [&](const At& at, const GMShopData& r) {
    at.Rewards("RewardID", r.RewardID, "RewardCount", r.RewardCount);
    at.Paired("RewardID", r.RewardID, "BuyCount", r.BuyCount);
    at.Ref("StageReward", r.StageReward, t._RewardIndex, "Reward");
  });
  Each("GradientCard", t._GradientCardDatas, [&](const At& at, const GradientCardData& r) {
    at.Rewards("RewardIdList", r.RewardIdList, "CountList", r.CountList);
    if (r.UnlockType == 1) at.Ref("AdsId", r.AdsId, t._AdsIndex, "Ads");
    else if (r.UnlockType == 2) at.Ref("IapId", r.IapId, t._MyIAPIndex, "MyIAP");
    else if (r.UnlockType != 0) at.Problem("UnlockType", fmt::format("{}不是0、1或2", r.UnlockType));
  });
  Each("GradientPanel", t._GradientPanelDatas, [&](const At& at, const GradientPanelData& r) {
    at.Refs("CardIdList", r.CardIdList, t._GradientCardIndex, "GradientCard");
  });
  Each("GradientPeriodical", t._GradientPeriodicalDatas, [&](const At& at, const GradientPeriodicalData& r) {
    at.Refs("PanelIdList", r.PanelIdList, t._GradientPanelIndex, "GradientPanel");
  });
  std::set<int> miningTiers;
  Each("MiningEndReward", t._MiningEndRewardDatas, [&](const At& at, const MiningEndRewardData& r) {
    at.Ref("RewardID", r.RewardID, t._RewardIndex, "Reward");
    miningTiers.insert(r.Rare);
  });
  for (int tier = 0; tier <= 5 && !t._MiningEndRewardDatas.empty(); ++tier)
    if (!miningTiers.contains(tier)) Whole("MiningEndReward", fmt::format("没有等级为{}的奖励", tier));
  std::set<std::string> coveredWalls;
  Each("MiningReward", t._MiningRewardDatas, [&](const At& at, const MiningRewardData& r) {
    at.Ref("RewardID", r.RewardID, t._RewardIndex, "Reward", true);  // the empty cell and the detonator grant nothing
    if (r.Count.empty()) at.Problem("Count", "不能为空");
    at.Refs("WallID", r.WallID, t._MiningWallIndex, "MiningWall");
    coveredWalls.insert(r.WallID.begin(), r.WallID.end());
  });
  for (const auto& w : t._MiningWallDatas)
    if (!coveredWalls.contains(w.ID)) Whole("MiningReward", fmt::format("没有奖励可藏在墙{}中", w.ID));
  std::set<int> monsterRares;
  Each("Monster", t._MonsterDatas, [&](const At& at, const MonsterData& r) {
    at.Theme("ThemeIDs", r.ThemeIDs);
    at.Skills("SkillIDs", r.SkillIDs);
    monsterRares.insert(r.Rare);
  });
  for (int rare : monsterRares)
    for (const auto& theme : t._LevelThemeDatas) {
      const bool any = std::any_of(t._MonsterDatas.begin(), t._MonsterDatas.end(), [&](const auto& m) {
        return m.Rare == rare && std::any_of(m.ThemeIDs.begin(), m.ThemeIDs.end(),
                                             [&](const auto& x) { return x == "ALL" || x == theme.ID; });
      });
      if (!any) Whole("Monster", fmt::format("主题{}没有稀有度为{}的怪物", theme.ID, rare));
    }
  std::unordered_set<std::string> products;
  Each("MyIAP", t._MyIAPDatas, [&](const At& at, const MyIAPData& r) {
    at.Rewards("RewardID", r.RewardID, "Count", r.Count);
    if (r.ProductID.empty()) at.Problem("ProductID", "不能为空");
    else if (!products.insert(r.ProductID).second) at.Problem("ProductID", fmt::format("{}重复", r.ProductID));
  });
  Each("Pass", t._PassDatas, [&](const At& at, const PassData& r) {
    at.Rewards("FreeRewardId", r.FreeRewardId, "FreeRewardCount", r.FreeRewardCount);
    at.Rewards("IAPRewardId", r.IAPRewardId, "IAPRewardCount", r.IAPRewardCount);
  });
  std::set<int> petRares;
  Each("Pet", t._PetDatas, [&](const At& at, const PetData& r) {
    at.Ref("PetSkill", r.PetSkill, t._PetSkillIndex, "PetSkill");
    at.Skill("PetSkill", r.PetSkill);
    if (r.Rare < 0 || r.Rare > 6) at.Problem("Rare", fmt::format("{}不在0-6之间", r.Rare));
    petRares.insert(r.Rare);
  });
  Each("PetEggProbability", t._PetEggProbabilityDatas, [&](const At& at, const PetEggProbabilityData& r) {
    if (r.PetEgg <= 0) at.Problem("PetEgg", "应大于0");
    const auto weights = r.ToArray();
    for (int rare = 0; rare < static_cast<int>(weights.size()); ++rare)
      if (weights[rare] > 0 && !petRares.contains(rare) && !t._PetDatas.empty())
        at.Problem("ToArray", fmt::format("稀有度{}的权重大于0却没有该稀有度的宠物", rare));
  });
  Each("PetCultivation", t._PetCultivationDatas, [&](const At& at, const PetCultivationData& r) {
    at.Attribute("AttributeId", r.AttributeId);
    for (const auto* range : {&r.NUp, &r.RUp, &r.SUp, &r.SRUp, &r.SSRUp, &r.URUp, &r.MRUp, &r.ZBUp})
      if (range->size() != 2) at.Problem("NUp..ZBUp", "每个范围应有2项");
  });
  Each("PetUpgrade", t._PetUpgradeDatas, [&](const At& at, const PetUpgradeData& r) {
    for (const auto* list : {&r.NPet, &r.RPet, &r.SPet, &r.SRPet, &r.SSRPet, &r.URPet, &r.MRPet})
      if (list->size() != 5) at.Problem("NPet..MRPet", "每个稀有度应有5项");
  });
  if (!t._RewardDatas.empty() && std::none_of(t._RewardDatas.begin(), t._RewardDatas.end(), [](const auto& r) {
        return r.RewardType == 1 && r.Weights > 0;
      }))
    Whole("Reward", "击杀奖励池为空(没有RewardType为1且Weights大于0的行)");
  Each("SkillLifecycle", t._SkillLifecycleDatas, [&](const At& at, const SkillLifecycleData& r) {
    for (std::size_t i = 0; i < r.SkillAffixEffectDatas.size(); ++i)
      if (r.SkillAffixEffectDatas[i])
        at.Ref(fmt::format("SkillAffixEffectDatas[{}].ID", i), r.SkillAffixEffectDatas[i]->ID, t._SkillAffixEffectIndex,
               "SkillAffixEffect");
  });
  Each("Talent", t._TalentDatas, [&](const At& at, const TalentData& r) {
    at.Ref("EffectId", r.EffectId, t._TalentEffectIndex, "TalentEffect");
    if (r.UpgradeCount < 3 || r.UpgradeCount % 3 != 0) at.Problem("UpgradeCount", "应为3的正倍数");
  });
  Each("TaskReward", t._TaskRewardDatas, [&](const At& at, const TaskRewardData& r) {
    at.Ref("DailyRewardId", r.DailyRewardId, t._RewardIndex, "Reward");
    at.Ref("WeekRewardId", r.WeekRewardId, t._RewardIndex, "Reward");
  });
  Each("Traveler", t._TravelerDatas, [&](const At& at, const TravelerData& r) {
    at.Ref("PieceId", r.PieceId, t._RewardIndex, "Reward");
    at.Size("HP", r.HP, 100);
    at.Size("ATK", r.ATK, 100);
    at.Size("DEF", r.DEF, 100);
    at.Size("UpgradeCost", r.UpgradeCost, 99);
    at.Size("Skills", r.Skills, 7);
    at.Skills("Skills", r.Skills);
    at.Skill("OldSkillId", r.OldSkillId);
    at.Skill("NewSkillId", r.NewSkillId);
    at.Size("NewSkillPreviewDes", r.NewSkillPreviewDes, 5);
    at.Size("SkillName", r.SkillName, 3);
    at.Size("SkillIcon", r.SkillIcon, 3);
  });
}

}  // namespace

void CheckTables(const TableSet& tables, const std::string& folder, std::vector<DataProblem>& problems) {
  Checker c(tables, problems);
  c.LoadSkillCatalogue(folder);
#define OSTREL_CHECK_STRUCTURE(Name) c.Structure<Name##Data, Name##ID>(#Name, tables._##Name##Datas, tables._##Name##Index);
  OSTREL_TABLES(OSTREL_CHECK_STRUCTURE)
#undef OSTREL_CHECK_STRUCTURE
  c.References();
  CheckSkillCatalogue(tables, folder, problems);
  CheckNamedAssets(tables, c.skillRows_, folder, problems);
}

void CheckNamedAssets(const TableSet& tables, const std::vector<SkillData>& skills, const std::string& folder,
                      std::vector<DataProblem>& problems) {
  // At start the localization table is loaded already; a data folder of its own is read here.
  const LocalizationManager* loaded = GameEntry::Localization();
  if (loaded != nullptr && loaded->RowCount() > 0 && folder == engine::DataFolder::Root()) {
    CheckTexts(TableKeys(tables, skills), [loaded](std::string_view key) { return loaded->FindRow(key); }, problems);
  } else {
    TextRows texts;
    if (ReadTextRows(folder, texts, problems)) CheckTexts(TableKeys(tables, skills), texts, problems);
  }
  AtlasSprites atlases;
  ReadAtlases(folder, atlases, problems);
  CheckSprites(TableSprites(tables, skills), atlases, problems);
}

bool RunOn(const std::string& folder, std::vector<std::string>& problems) {
  auto tables = std::make_unique<TableSet>();
  std::vector<DataProblem> found;
  tables->LoadAll(folder, found);
  CheckTables(*tables, folder, found);
  for (const auto& p : found) problems.push_back(p.Text());
  return found.empty();
}

bool Run(std::vector<std::string>& problems) { return RunOn(engine::DataFolder::Root(), problems); }

std::string Report(const std::vector<std::string>& problems) {
  if (problems.empty()) return "数据检查通过";
  std::string s = fmt::format("数据检查发现{}个问题:", problems.size());
  for (const auto& p : problems) {
    s += "\n  ";
    s += p;
  }
  return s;
}

}  // namespace Ostrel::DataCheck
