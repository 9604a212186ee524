#pragma once
// One message card of the run screen's card list (also the travel screen's):
// a day header, a message and reward lines that pop in one after another.
// Some lines apply their effect to the hero (attack, defence, maximum health,
// healing); the lines of a battle result only show what the kills already
// granted. A lucky day is rolled by the card itself against its own copy of
// the lucky table, which a big win re-tunes.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class CharacterBase;
class MyText;
class UIBattleScene;
struct DailyData;
struct SkillData;

enum class LuckyEventType { Normal = 0, BadLuck = 1, MinorWin = 2, BigWin = 3 };

// One row of the lucky table: a cumulative threshold on a 1..100 roll and the
// message keys of its outcomes.
struct LuckyEventData {
  LuckyEventType Type = LuckyEventType::Normal;
  float Probability = 0;
  std::vector<std::string> ExpKeys, AtkKeys, HpKeys, DefKeys, RecoveryHpKeys, GetSkillKeys;
};

// The card template's lucky table, read once from its data file (rows in
// type order); an unreadable file is reported and gives an empty table.
const std::vector<LuckyEventData>& DefaultLuckyEventDatas();
// Reads a lucky table from JSON text; errors name the source and the row.
std::optional<std::vector<LuckyEventData>> ParseLuckyEventDatas(std::string_view text, std::string_view source);

// One reward line of a card.
class UILevelEventRewardItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UILevelEventRewardItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::shared_ptr<::Ostrel::RewardData> RewardData;
  MyText* txtReward = nullptr;
  engine::ui::Image* imgIcon = nullptr;

  // Shows msg at scale 0 and grows it to 1 over scaleTime after delay.
  void Init(std::shared_ptr<::Ostrel::RewardData> reward, const std::string& msg, float scaleTime, float delay);
};

class UILevelEventInfo : public PoolObj {
 public:
  static constexpr std::string_view Name = "UILevelEventInfo";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kWidth = 960;
  static constexpr float kLineHeight = 56;

  engine::GameObject* objDay = nullptr;
  MyText* txtDay = nullptr;
  engine::GameObject* objLine = nullptr;
  engine::ui::Image* imgBg = nullptr;
  MyText* txtMsg = nullptr;
  engine::RectTransform* objReward = nullptr;
  float _scaleTime = 0.25f;
  float _delayTime = 0.25f;
  engine::RectTransform *transBigWin = nullptr, *transMinorWin = nullptr, *transBadLuck = nullptr;
  std::vector<LuckyEventData> LuckyEventDatas;
  std::array<int, 3> ExpPool{10, 20, 30};
  CharacterBase* _player = nullptr;
  std::vector<UILevelEventRewardItem*> _rewardItems;

  // ---- reward makers: fresh copies of the reward rows with the amount set
  static std::shared_ptr<::Ostrel::RewardData> ExpReward(int n);
  static std::shared_ptr<::Ostrel::RewardData> AtkReward(int n);
  static std::shared_ptr<::Ostrel::RewardData> DefReward(int n);
  static std::shared_ptr<::Ostrel::RewardData> HpReward(int n);
  static std::shared_ptr<::Ostrel::RewardData> RecoveryHpReward(int n);
  // The gold of a lucky day: the event coin value with the account's bonus.
  static std::shared_ptr<::Ostrel::RewardData> GoldReward();
  // The text of a change line ("攻击+x" with "7%"); the amount is a percent.
  static std::string ChangeLineText(RewardID id, int amount);

  // ---- line makers
  void AddExp(std::shared_ptr<::Ostrel::RewardData> reward, float delay, bool needSend);
  // needAdd announces the gold (AddBattleGold); grant also adds it to the
  // wallet (the gold of a lucky day, which no kill granted).
  void AddGold(std::shared_ptr<::Ostrel::RewardData> reward, float delay, bool needAdd, bool grant = false);
  void AddAtk(std::shared_ptr<::Ostrel::RewardData> reward, float delay);
  void AddDef(std::shared_ptr<::Ostrel::RewardData> reward, float delay);
  void AddMaxHp(std::shared_ptr<::Ostrel::RewardData> reward, float delay);
  void AddHp(std::shared_ptr<::Ostrel::RewardData> reward, float delay);
  UILevelEventRewardItem* CreateRewardItem(float delay);

  // ---- card kinds
  void JustShowMsgInfo(const std::string& msg);
  // day 0 or less shows no header.
  void ShowMsgInfo(int day, const std::string& msg, float scale = 1);
  void ShowGetSkillInfo(const SkillData& skill);
  void ShowLevelUpInfo(int level);
  // apply false: the lines only tell a change made elsewhere (the merchant's wheel).
  void ShowChangeAttributeInfo(const std::string& msg, std::vector<std::shared_ptr<::Ostrel::RewardData>> rewards,
                               bool apply = true);
  // The result of a won fight: the experience the hero gains and a line for
  // the gold, each chest and the treasure coins the kills granted.
  void ShowBattleResultRewad(UIBattleScene* ui, int exp, std::vector<std::shared_ptr<::Ostrel::RewardData>> rewards,
                             float scale);
  void ShowBattleResultRewadByTravel(const std::vector<std::shared_ptr<::Ostrel::RewardData>>& rewards);
  void ShowBigWinMsg(const std::string& msg, std::shared_ptr<::Ostrel::RewardData> reward, float scale);
  // Rolls and shows a lucky day; bigWinAction receives a mini-game's reward
  // and 1 (lucky treasure) or 2 (dig).
  LuckyEventType ShowLuckyInfo(int day, int luckyTimes, int digTimes,
                               std::function<void(std::shared_ptr<::Ostrel::RewardData>, int)> bigWinAction);
  // One day of an automatic trip, told step by step; action receives each
  // reward with its kind (0 lucky gold, 1 lucky treasure, 2 dig, 3 battle),
  // luckyAction the lucky-treasure and dig counts to add.
  engine::Routine ShowTravelMsg(int luckyTimes, int digTimes, int day, const DailyData* data,
                                std::function<void(std::shared_ptr<::Ostrel::RewardData>, int)> action, int multiple,
                                std::function<void(int, int)> luckyAction);

  // ---- the lucky table
  std::string GetMsg(const std::vector<std::string>& keys) const;
  LuckyEventData* GetLuckyEventData(LuckyEventType type);
  // The first row whose threshold holds roll (1..100); null above every threshold.
  const LuckyEventData* RollLuckyEvent(int roll) const;
  // A big win's re-tune of this card's table, keyed on the minor win's threshold.
  void ReTuneAfterBigWin();

  void Reset();
  void OnRecycle() override;

  // The message on show (for the run's log and tests).
  const std::string& Message() const { return message_; }
  // Lines created on this card, in order.
  const std::vector<UILevelEventRewardItem*>& RewardItems() const { return _rewardItems; }

 protected:
  void OnCreated() override;

 private:
  void SetBackground(int index);
  void SetMessage(const std::string& msg);
  // The card grows to scale; then runs settled.
  void Grow(float from, float scale, std::function<void()> settled = {});
  void ShowStamp(engine::RectTransform* stamp);
  void FitHeight();
  void AddChangeLine(std::shared_ptr<::Ostrel::RewardData> reward, float delay, RewardID id);
  void AddChestLine(const ::Ostrel::RewardData& reward, float delay);
  void ShowBadLuck(const LuckyEventData& row);
  void ShowMinorWin(const LuckyEventData& row);
  void ShowBigWin(const LuckyEventData& row, int luckyTimes, int digTimes,
                  std::function<void(std::shared_ptr<::Ostrel::RewardData>, int)> bigWinAction);

  std::string message_;
};

}  // namespace Ostrel
