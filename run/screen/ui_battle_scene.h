#pragma once
// The run screen: one level played day by day. It draws every day's type
// once when it opens, keeps a strip of day icons and a list of message
// cards, walks the hero through a scrolling scene and, on each press of the
// next-day button, plays one day: a lucky roll, a story, a fight or an
// adventure event. A run ends in its settlement, whose close goes home
// (RunEnded). The members are defined by feature: ui_battle_scene.cpp (the
// day loop), _layout, _fights, _events, _adventures and _lucky.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/levels/level_data.h"
#include "data/open_records.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "run/screen/battle_data.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui
namespace engine::anim {
class SkeletonFigure;
}
namespace engine::fx {
class ParticleEffect;
}

namespace Ostrel {

class BgMoveControl;
class ChangeSpeedItem;
class EventButton;
class MonsterBase;
class MyButton;
class MyText;
class LevelManager;
class LocalizationText;
class PlayerInBattle;
class UIAdventureEventBase;
class UIDailyIconInfo;
class UILevelEventInfo;
class UISkillIconItem;
struct SkillData;
namespace UI::UILuckyCounter {
class LuckyCounterEnter;
}

class UIBattleScene : public UIBaseOf<UIBattleSceneData> {
 public:
  static constexpr std::string_view Name = "UIBattleScene";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr int kMaxRound = 30;
  static constexpr int kMaxActors = 2;
  static constexpr float kEncounterAhead = 1500;
  static constexpr double kHintSeconds = 3;
  // Where the hero stands in the scene: from its left edge, and below its middle.
  static constexpr float kHeroX = 300;
  static constexpr float kGroundY = -250;

  // ---- state
  int CurDay = 1;
  bool _inMoving = false;
  bool _isReady2GetBox = false;
  int _nextStatDay = 0;
  engine::Tween _expTweeener, _hpTweeener, _atkTweener, _defTweener;
  LevelData* CurLevelData = nullptr;
  std::vector<UIAdventureEventBase*> _adventureEvens;
  UIAdventureEventBase* _curAdventureEvent = nullptr;
  std::vector<UIDailyIconInfo*> _dailyIconInfos;
  UIDailyIconInfo* _curDailyIconInfo = nullptr;
  std::vector<UILevelEventInfo*> _infoItems;
  int _maxItemCount = 10;
  std::vector<UISkillIconItem*> _skillItems;
  std::vector<std::shared_ptr<RewardData>> TotalRewards;
  bool _isTalentDay = false;
  int _round = 0;
  ::Ostrel::BattleData BattleData;
  int _luckyTimes = 0, _digTimes = 0;
  int _skillRare = -1;
  bool _needAddDay = true;
  engine::RoutineHandle _tipsRoutine;

  // ---- layout
  ::Ostrel::BgMoveControl* BgMoveControl = nullptr;
  engine::RectTransform* BgForwordMove = nullptr;
  MyButton* btnPause = nullptr;
  engine::RectTransform* Day = nullptr;
  engine::RectTransform* DailyInfos = nullptr;
  engine::RectTransform* CurDayTips = nullptr;
  engine::ui::Image* StateIcon = nullptr;
  MyText* txtStateDay = nullptr;
  MyText* txtRound = nullptr;
  MyText* txtCombo = nullptr;
  engine::ui::CanvasGroup* SkillContect = nullptr;
  engine::anim::SkeletonFigure* SkillBox = nullptr;
  PlayerInBattle* Player = nullptr;
  engine::ui::Image* imgExp = nullptr;
  engine::RectTransform* ExpPos = nullptr;
  MyText* txtLv = nullptr;
  engine::ui::Image* imgHp = nullptr;
  MyText* txtCurHp = nullptr;
  MyText* txtCurHp_PCT = nullptr;
  MyText* txtAtk = nullptr;
  MyText* txtDef = nullptr;
  ChangeSpeedItem* ChangeSpeed = nullptr;
  MyButton* btnBattleSpeedByAds = nullptr;
  engine::RectTransform* Infos = nullptr;
  engine::RectTransform* InfoContent = nullptr;
  engine::fx::ParticleEffect *VFXNormal = nullptr, *VFXMinorWin = nullptr, *VFXBigWin = nullptr;
  EventButton* NextDay = nullptr;
  engine::GameObject *imgBigWin = nullptr, *imgMinorWin = nullptr, *imgBadLuck = nullptr;
  engine::ui::Image* imgNextDayProgress = nullptr;
  engine::GameObject* NextDayTips = nullptr;
  EventButton* Battle = nullptr;
  MyButton* btnBattle = nullptr;
  MyText* txtBattle = nullptr;
  MyText* txtPoint = nullptr;
  // The adventure choice panels.
  engine::GameObject* Wizard = nullptr;
  MyButton *btnRecoveryHpByWizard = nullptr, *btnAddAtkByWizard = nullptr;
  MyText *txtRecoveryHp_Wizard = nullptr, *txtAtk_Wizard = nullptr;
  engine::GameObject* Elf = nullptr;
  MyButton *btnReduceMaxHpByElf = nullptr, *btnReduceAtkByElf = nullptr;
  MyText *txtReduceMaxHp_Elf = nullptr, *txtReduceAtk_Elf = nullptr;
  EventButton *GetSkill = nullptr, *GetMultipleSkill = nullptr, *GetBox = nullptr;
  MyButton* btnGetBox = nullptr;
  engine::GameObject* OldMan = nullptr;
  MyButton *btnHelpByOldMan = nullptr, *btnSkillLevelUpByOldMan = nullptr;
  MyText* txtReduceMaxHpByOldMan = nullptr;
  engine::GameObject* Monster = nullptr;
  MyButton *btnLeaveByMonster = nullptr, *btnFightByMonster = nullptr;
  engine::GameObject* RedBird = nullptr;
  MyButton *btnLeaveByRedBird = nullptr, *btnDoByRedBird = nullptr;
  engine::GameObject* GreenDevil_Step1 = nullptr;
  MyButton *btnLeaveByGreenDevil = nullptr, *btnBattleByGreenDevil = nullptr;
  engine::GameObject* GreenDevil_Step2 = nullptr;
  MyButton *btnLeftByGreenDevil = nullptr, *btnRightByGreenDevil = nullptr;
  engine::GameObject* Excalibur = nullptr;
  MyButton *btnLeftByExcalibur = nullptr, *btnRightByExcalibur = nullptr;
  engine::GameObject* Adventure = nullptr;
  MyButton *btnLeaveByAdventure = nullptr, *btnSelectByAdventure = nullptr;
  MyText* txtAdventurePro = nullptr;
  engine::GameObject* TarotCard = nullptr;
  MyButton *btnLeaveByTarotCard = nullptr, *btnSelectByTarotCard = nullptr;
  LocalizationText* txtTarotCardKey = nullptr;
  MyText* txtTarotCardPro = nullptr;
  engine::GameObject* Duel_Step1 = nullptr;
  MyButton *btnLeaveByDuel = nullptr, *btnHelpByDeul = nullptr;
  MyText* txtReduceMaxHp_Duel = nullptr;
  engine::GameObject* Duel_Step2 = nullptr;
  MyButton *btnHpleLeftByDuel = nullptr, *btnHelpRightByDeul = nullptr;
  engine::GameObject* Camp = nullptr;
  MyButton *btnHeal = nullptr, *btnHealByAds = nullptr;
  MyText* txtReduceMaxHp_Camp = nullptr;
  EventButton* Save = nullptr;
  engine::anim::SkeletonFigure* BattleTips = nullptr;
  // Where the hero stands, and the banner's node (shown while it plays).
  engine::RectTransform* PlayerPos = nullptr;
  engine::GameObject* BattleTipsRoot = nullptr;

  // ---- lucky counter
  // On the template slid out: nothing in play raises the counters yet, so a
  // player never sees them; the developer tools reach the widget here.
  engine::Weak<UI::UILuckyCounter::LuckyCounterEnter> LuckyCounterEnter;

  // ---- panel hooks
  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }
  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::GameOver, EventID::ChangeAttribute, EventID::HitCountUp, EventID::NextDay,
                     EventID::AddBattleExp, EventID::GetNewSkill, EventID::SkillLevelUp, EventID::AddSkillIcon2UI>;
  }

  // ---- operations
  DailyData* CurDaiylData();
  int NeedExp() const;
  void DoMove(int delayMs);
  engine::Tween DoRun(std::string animClip);
  UILevelEventInfo* CreateEventInfo(std::function<void()> callback = {});
  void AddInfoItem(UILevelEventInfo* card);
  void SetCurEvent(UIAdventureEventBase* actor);
  std::string GetMsg(const std::vector<std::string>& keys);
  void RefreshDailyIconInfo(UIDailyIconInfo& icon, bool reached);
  engine::Routine ShowNextDayTips();
  void RestartTips();
  void StopTips();
  void OnNextDayClick();
  void OnPauseClick();
  void OnBattleClick();
  // The skill pick of the get-skill button (the talent's free pick, the adventures' rewards).
  void OnGetSkillClick();
  // The fight won: its experience and the rewards its kills collected.
  void ShowBattleWinEvent(int exp, const std::vector<std::shared_ptr<RewardData>>& rewards);
  // Merges one reward into the run's totals by reward ID.
  void AddReward(std::shared_ptr<RewardData> reward);

  // ---- battle days, the result cards, the settlement and the revive
  // The three fights of a run and their hardness rows.
  enum class FightKind { BattleDay, Ambush, Roaming };
  // The HP and attack multipliers of a fight's monsters on day d (1-based)
  // of an n-day level of hardness H and A, whose day adds h and a.
  static std::pair<float, float> Hardness(FightKind kind, float d, float n, float H, float A, float h, float a);
  // The same for the fight of this run's current day record.
  std::pair<float, float> FightHardness(FightKind kind) const;
  // The experience the hero gains from amount: the talent's and the hero's
  // bonus, applied once, where the experience arrives.
  int BattleExpGain(int amount) const;
  // Ends the run in its settlement: won, or lost (defeat, give-up) on the
  // day reached; the best day is recorded first. onClose runs when the
  // settlement closes (the way home when empty). Later fight reports are
  // ignored once the run has ended.
  void OpenSettlement(bool isWin, int adventureDay, std::function<void()> onClose = {});
  bool IsRunEnded() const { return _ended; }
  // The way home once a run's settlement closed.
  static void RunEnded();
  // The box button: opens the elite's skill chest (UIAdvTreasure) of the
  // day's grade for the hero; the skill taken (none when nothing was taken)
  // comes back to OnSkillBoxResult.
  void DoOpenSkillBox();
  // A card that grew (a reward line came in) while it is the newest: the
  // list scrolls on so that it stays in view.
  void OnCardGrew(UILevelEventInfo& card);

  // ---- the fight's events, experience, level-ups and skill picks
  static constexpr float kCountUpSeconds = 0.28f;
  static constexpr float kExpFillSpeed = 2;  // of the bar, per second
  static constexpr float kLowHp = 0.3f;
  // What level `level` needs to reach the next one: level x 5 + 75.
  static int NeedExp(int level) { return level * 5 + 75; }
  // What an amount of experience becomes on arrival: the talent's percent
  // (whole) and the hero's attribute 98 (a fraction) are added, truncated.
  static int ExpWithBonus(int amount, int expUpPercent, float rate);
  // The hero takes the skill, with its card; input waits for the card.
  void ShowGetSkillInfo(const std::shared_ptr<SkillData>& skill);
  void ShowSkillLevelUpInfo(const std::shared_ptr<SkillData>& skill);
  void OnGetMultipleSkillClick();

  // ---- adventure choices, the skill chest and the pause menu
  // The choice buttons of the encounters (each does nothing unless its panel
  // is up and input is free).
  void OnRecoveryHpByWizardClick();
  void OnAddAtkByWizardClick();
  void OnReduceMaxHpByElfClick();
  void OnReduceAtkByElfClick();
  void DoLeaveByDuel();
  void DoHelpByDuel();
  void DoHelpLeftByDuel();
  void DoHelpRightByDuel();
  void DoLeaveByMonster();
  void DoFightByMonster();
  void DoCampEvent();
  void DoCampEventByAds();
  void DoSelectByTarotCard();
  void DoLeaveByTarotCard();
  void DoSelectByAdventure();
  void DoLeaveByAdventure();
  void OnBattleClickByAdventure();
  void OnLeftClickByExcailbur();
  void OnRightClickByExcailbur();
  void OnLeftClickByOldMan();
  void OnRightClickByOldMan();
  void DoLeaveByRedBird();
  void DoEventByRedBird();
  void DoLeaveByGreenDevil();
  void DoBattleByGreenDevil();
  void OnLeftClickByGreenDevil();
  void OnRightClickByGreenDevil();
  void DoSaveTravelerEvent();
  // What the angel, demon and slot-machine panels report when they close.
  void DoAngelEvent(int index, const std::string& attributeText);
  void DoDevilEvent(int index, const std::string& skillName);
  void DoMerchantEvent();
  // The panel the battle button serves while a door or arena fight waits
  // (empty: the battle day's own press).
  std::function<void()> _battleClickByAdventure;
  // Gives the run up from the pause menu: every fighter stops, the best day
  // is the day before and the run ends as lost.
  void GiveUp();
  // Where a choice panel stands when slid in, and where it hides.
  static constexpr float kChoiceShownY = 20;
  static constexpr float kChoiceHiddenY = -300;

  // ---- lucky days and their mini-games
  // What a mini-game of a big win reports: its reward and its kind (1 the
  // lucky treasure, 2 the treasure dig).
  using BigWinAction = std::function<void(std::shared_ptr<RewardData>, int)>;
  // The roll of a lucky day on its card: shows the outcome on the card and
  // returns it (0 normal, 1 bad luck, 2 minor win, 3 big win).
  using LuckyRoll = std::function<int(UILevelEventInfo& card, int day, int luckyTimes, int digTimes, BigWinAction)>;
  // Replaces the card's own roll (null restores it).
  static void SetLuckyRoll(LuckyRoll roll);
  // A big-win mini-game closed: its card, one more of its kind, and the
  // reward into the wallet (never into the run's totals).
  void CreateBigWinEvent(std::shared_ptr<RewardData> reward, int type);

  // ---- the run snapshot and the developer entry points
  // Ends the day first when needAddDay (CurDay + 1), then refreshes the
  // snapshot from the screen and the hero and writes it.
  void SaveBattleData(bool needAddDay);
  // The developer tools' shortcuts; nothing in play calls them.
  // One day of strip progress, without playing a day.
  void TopTest();
  // A fight against monster1 (and monster2 unless None) with the given
  // hardness as it stands: no level or day scaling.
  void OnBattleTest(float hpHardness, float atkHardness, MonsterID monster1, MonsterID monster2 = MonsterID::None);
  // Ends the run as if day `day` had been reached: won (with the boss's
  // stars) from the level's length on, lost below it.
  void CompleteLevel(int day);

 protected:
  void Update() override;
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void BuildDayStrip();
  void CreateDailyIcon(int day);
  void RefreshHud();
  void DayStep();
  void DoStoryEvent();
  void DoLuckyEvent();
  void DoBattleEvent();
  void DoAdventureEvent(int day);
  void FightStart(int rare, std::vector<MonsterBase*> monsters);
  void ShowNextDayButton();
  void EndRun();
  // HP and attack multipliers of the day's monsters.
  std::pair<float, float> BattleHardness() const;
  engine::Vec3 EncounterPosition() const;
  void ShowMsgCard(const std::string& msg, std::function<void()> callback = {});
  // The day bar's "on the move" caption with its running dots.
  void ShowMovingLabel();

  // ---- battle days
  // This run's own copy of its level row.
  LevelData _levelCopy;
  // The next-day press while an elite's box waits: the box falls.
  void DropSkillBox();
  void OnSkillBoxResult(SkillData* skill);
  void OnGameOver();
  // The chapter won: its three stars (won, in under 13 rounds, with 80 %
  // health left) recorded, and the next chapter opened after the highest.
  void RecordChapterWin(LevelManager& levels, int level);

  // ---- events and experience
  // The fight's reports and the skill panels' results; false for any other event.
  bool DoFightEvent(int eventID, const EventArgs& args);
  void CountUpStat(int attribute, float from, float to);
  void ShowHp(float shown, bool final);
  void ShowCombo(const EventArgs& args);
  void ShowRound(int round);
  // amount arrives; bonus false takes it as it is (experience handed back).
  void AddBattleExp(int amount, bool bonus);
  void LevelUp();
  void AddSkillIcon(const std::shared_ptr<SkillData>& skill);
  // The card of a skill gained or raised; input waits for it.
  void ShowSkillCard(const SkillData& skill);
  // Puts the next-day button back after a skill pick of a button.
  void ReturnFromSkillPick(EventButton* button);
  engine::Tween _hpPctBlink, _comboTween;

  // ---- adventures
  void OnAdventureArrived(AdventureEventID id);
  // The closing of most choices: the next-day button (after delay), then the walk.
  void AdventureReturnStep(float delay = 0.3f);
  // The next-day button at once, without the walk (the duel's end).
  void ShowNextDayAtOnce();
  void ShowGetSkillButton(float delay);
  void SlideInChoice(engine::GameObject* panel);
  static void HideChoice(engine::GameObject* panel);
  static bool ChoiceShown(const engine::GameObject* panel);
  // A card with only a message, and one whose change lines act on the hero.
  void ShowAdventureCard(const std::string& msg, std::function<void()> callback = {});
  void ShowChangeCard(const std::string& msg, std::vector<std::shared_ptr<RewardData>> lines,
                      std::function<void()> callback = {});
  // The adventure day's record (counted already, so the one before CurDay).
  DailyData* AdventureDayRecord();
  // The ambush of the door and the arena with the altered day record.
  void AmbushFight(DailyData& day);
  std::pair<float, float> RoamingHardness() const;
  void StopFighters();
  // The encounters' pop-ups; each reports through its callback above.
  void OpenAngelPanel();
  void OpenDemonPanel();
  void OpenSlotMachinePanel();
  void OpenWheelPanel();
  template <class T>
  T* CurEventAs() const;
  // f, run later only while this run is still on (an actor's animation may
  // end after the screen has closed or the run was given up).
  std::function<void()> WhileRunning(std::function<void()> f);
  void ElfChoice(RewardID line);
  void DuelOutcomeCard(const std::string& msg, std::vector<std::shared_ptr<RewardData>> lines, bool skill);
  void ArenaChoice(MonsterID monster, const std::string& key);
  void OldManChoice(bool skill);
  void CampHeal(int percent);

  // ---- lucky days
  int RollLucky(UILevelEventInfo& card);
  void PlayLuckyBanner(engine::GameObject* banner, UILevelEventInfo* card, int outcome);
  void UnlockAfterLuckyDay();

  engine::Tween _pointTween;
  bool _ended = false;

  // ---- the run snapshot and the developer entry points
  // The day record of the developer fight (its monsters read it while they fight).
  DailyData _testDay;
};

}  // namespace Ostrel
