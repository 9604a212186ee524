/*
 * Plays the real game headless in place of a person. A BalanceGame boots the game on a throwaway
 * save, and PlayRun then steps it frame by frame: pop-ups are answered first, then the buttons of
 * the run screen, until the settlement shows or the frame limit is spent. SpendRewards turns what
 * a run brought into talents, chests and equipment between runs. Choices go through the policy,
 * with chance drawn from a generator of the player's own. The game lives in process-wide
 * singletons that both the constructor and the destructor reset, so two BalanceGame objects must
 * not be alive at once.
 */
#include "balance_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <map>
#include <memory>
#include <vector>

#include "battle/sim/player_in_battle.h"
#include "data/shell/guide_manager.h"
#include "core/kernel/game_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/shop_manager.h"
#include "data/managers/skill_manager.h"
#include "data/managers/talent_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/level_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "flow/game.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run/merchant/ui_slot_machine.h"
#include "data/popups/ui_new_traveler.h"
#include "run/minigames/ui_adv_angel.h"
#include "run/minigames/ui_adv_demon.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run/screen/ui_battle_scene.h"
#include "run/settlement/ui_revive.h"
#include "run/settlement/ui_settlement.h"
#include "run/skills/ui_choose_skill.h"
#include "screens/hero/talents/ui_talent.h"

namespace balance {

using namespace Ostrel;

namespace {

// The step handed to each Tick, however long the frame really took. Frame counts below are
// therefore engine time: 60 * 60 * 40 is 144000 frames, or 40 minutes, and 60 * 8 is 8 seconds.
constexpr float kFrame = 1.0f / 60.0f;
// Game time a run may take before it counts as stuck (a 30-day chapter at
// battle speed 1 takes some ten minutes).
constexpr int kRunFrameLimit = 60 * 60 * 40;
// Frames an unknown pop-up stays up before the player presses its first button.
constexpr int kPatience = 60 * 8;

// Dereferenced unchecked, so it needs a booted game.
UIManager& UI() { return *GameEntry::UI(); }

// OSTREL_BALANCE_TRACE=1: every action of the player on standard error.
void Trace(const char* what, int value = -1) {
  // The variable is looked up on the first call and the answer kept for the life of the process.
  static const bool on = std::getenv("OSTREL_BALANCE_TRACE") != nullptr;
  if (!on) return;
  const UIBattleScene* s = GameEntry::UI()->GetUI<UIBattleScene>();
  std::fprintf(stderr, "[day %d] %s %d\n", s ? s->CurDay : -1, what, value);
}

// The test used throughout for "a player could see this": active along with its parents and not on
// its way out. A null object counts as not live.
bool Live(const engine::GameObject* go) { return go && go->activeInHierarchy() && !go->IsDestroying(); }

// The topmost live panel of class T on the pop-up layer (one that is closing
// is not there any more for a player).
template <class T>
T* Shown() {
  engine::RectTransform* pops = UI().GetUIRoot()->Container(UILevel::PopUI);
  if (!pops) return nullptr;
  const auto& children = pops->gameObject()->children();
  // Later children lie on top, so the search runs backwards and the first match is the topmost
  // one.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (T* panel = (*it)->GetComponent<T>(); panel && Live(*it)) return panel;
  return nullptr;
}

// The live buttons under go, in hierarchy order.
std::vector<MyButton*> Buttons(engine::GameObject* go) {
  // Stays empty when go itself is not live. Hidden, closing and disabled buttons are left out, so
  // whatever is listed here also passes the checks in Press.
  std::vector<MyButton*> out;
  if (!Live(go)) return out;
  for (MyButton* b : go->GetComponentsInChildren<MyButton>())
    if (b && Live(b->gameObject()) && b->IsInteractable()) out.push_back(b);
  return out;
}

// Fires the click handler directly, without a pointer event. False means nothing was pressed,
// which callers pass on so that the press is tried again on a later frame.
bool Press(MyButton* button) {
  if (!button || !Live(button->gameObject()) || !button->IsInteractable()) return false;
  button->onClick().Invoke();
  return true;
}

// The button may sit on the named child or below it. A missing panel or child gives null, which
// Press answers with false.
MyButton* ChildButton(engine::GameObject* panel, std::string_view child) {
  engine::GameObject* go = panel ? panel->Find(child) : nullptr;
  return go ? go->GetComponentInChildren<MyButton>() : nullptr;
}

// The encounter panel of the run screen that is up, with the answer a
// careful player gives (true: the right-hand one).
struct ChoiceUp {
  engine::GameObject* panel = nullptr;
  bool carefulRight = false;
};

ChoiceUp UpChoice(UIBattleScene& s) {
  // Built anew on each call because the panels belong to the screen passed in. If two were active
  // at once, the earlier row would win.
  const std::pair<engine::GameObject*, bool> panels[] = {
      {s.Wizard, true},
      {s.Elf, false},
      {s.OldMan, true},
      {s.Monster, true},
      {s.RedBird, true},
      {s.GreenDevil_Step1, false},
      {s.GreenDevil_Step2, false},
      {s.Excalibur, false},
      {s.Adventure, true},
      {s.TarotCard, true},
      {s.Duel_Step1, true},
      {s.Duel_Step2, false},
      {s.Camp, true},
  };
  for (const auto& [panel, right] : panels)
    if (panel && panel->activeSelf()) return {panel, right};
  return {};
}

// The topmost live pop-up other than the run screen.
UIBase* TopPopUp() {
  engine::RectTransform* pops = UI().GetUIRoot()->Container(UILevel::PopUI);
  if (!pops) return nullptr;
  const auto& children = pops->gameObject()->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* panel = (*it)->GetComponent<UIBase>();
    // The run screen lives on the same layer. Without this test it would be returned whenever
    // nothing lies above it, and PlayRun would take it for an unknown pop-up and press its first
    // button.
    if (panel && Live(*it) && !dynamic_cast<UIBattleScene*>(panel)) return panel;
  }
  return nullptr;
}

// A missing skill ranks at -1, below any skill whose power is zero or more, and can still be
// indexed like the others.
double PowerOf(const std::shared_ptr<SkillData>& skill) { return skill ? skill->Power : -1; }

}  // namespace

// Hands out a reference so that the caller can replace the folder. It must do so before a
// BalanceGame is built, since the constructor reads it.
std::string& DataDir() {
  static std::string dir = OSTREL_ASSETS_DIR;
  return dir;
}

std::vector<std::string> SkillsOfType(int type) {
  std::vector<std::string> out;
  std::ifstream in(DataDir() + "/JsonData/SkillData.json");
  // Parsing with exceptions off turns a missing or broken file into a discarded value, which is no
  // array, so the caller gets an empty list.
  const nlohmann::json rows = nlohmann::json::parse(in, nullptr, false);
  if (!rows.is_array()) return out;
  for (const auto& row : rows)
    for (const auto& t : row.value("Types", nlohmann::json::array()))
      if (t.is_number_integer() && t.get<int>() == type) out.push_back(row.value("ID", ""));
  return out;
}

// The command line matches its policy names against these strings too, so changing one changes the
// accepted option.
const char* PolicyName(Policy policy) {
  switch (policy) {
    case Policy::First: return "first";
    case Policy::Power: return "power";
    case Policy::Random: return "random";
  }
  return "?";
}

// The player's choices draw from rng_ and the game from engine::Random. Both follow from the seed,
// but a choice made here never shifts the game's own sequence.
BalanceGame::BalanceGame(std::uint64_t seed, Policy policy) : policy_(policy), rng_(seed * 0x9E3779B97F4A7C15ull + 1) {
  char folder[] = "/tmp/ostrel-balance-XXXXXX";
  // mkdtemp writes the final name into the array, which is why it is not a string literal. On
  // failure saveDir_ stays empty and the destructor removes nothing.
  if (mkdtemp(folder)) saveDir_ = folder;
  engine::log::SetConsoleLevel(engine::log::Level::Error);
  // Drops what an earlier game in this process left behind. The store, clock, random seed and
  // folders are set up after this and before Boot, so the game starts on them.
  GameEntry::ResetForTests();
  engine::Store::Get().UseMemory();
  // A fixed date and time keep the real day out of the results, so the same seed meets the same
  // calendar whenever the bench runs.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 10, 0, 0));
  engine::Random::Seed(seed);
  engine::ui::Install();
  engine::sdk::SdkRuntime::Get().Reset();
  engine::sdk::SdkRuntime::Get().script().SetAllFrames(0);
  engine::device::SetSaveFolder(saveDir_);
  const std::string data = DataDir();
  engine::device::SetDataFolder(data);
  if (engine::DataFolder::Root() != data) engine::DataFolder::SetRoot(data);
  // A save that has had its first launch: the run starts from home.
  engine::Store::Get().SetInt("FirstGame", 1);
  InstallGame();
  // Boot does not finish the start by itself: frames have to run until IsReady before the managers
  // used below can be relied on.
  GameEntry::Boot();
  engine::App::Get().RunUntil([] { return GameEntry::GM() && GameEntry::GM()->IsReady; }, 60 * 20);
  // The guides' fingers wait for a tap the bench never gives.
  if (GuideManager* guides = GameEntry::Guide())
    for (int v = 0; v < kGuideCount; ++v) guides->JustCompleteGuide(static_cast<GuideID>(v));
  // Gives the home screen time to bring up its opening pop-ups, which are then closed so that the
  // first run starts with none in the way.
  engine::App::Get().StepSeconds(8);
  UI().CloseAllPopUI();
  engine::App::Get().StepFrames(2);
}

// The game is taken down before its save folder is deleted. The error_code overload keeps a failed
// removal from throwing out of a destructor.
BalanceGame::~BalanceGame() {
  GameEntry::ResetForTests();
  engine::Store::Get().UseMemory();
  engine::device::SetSaveFolder({});
  std::error_code ec;
  if (!saveDir_.empty()) std::filesystem::remove_all(saveDir_, ec);
}

// Levels count from 0, so the number of levels passed is also the index of the next one: after two
// wins it is 2, the third chapter.
int BalanceGame::OfferedLevel() const { return GameEntry::Level()->PassedLevel(); }

// For level 3 this marks three levels as passed and gives levels 0, 1 and 2 their full day count
// as best day. Level 0 changes no best day. An index beyond the table throws from at().
void BalanceGame::PassLevelsBefore(int level) {
  LevelManager& levels = *GameEntry::Level();
  levels.SetPassedLevel(level);
  for (int l = 0; l < level; ++l)
    levels.SetLevelMaxDay(l, static_cast<int>(levels.LevelDatas.at(static_cast<std::size_t>(l)).Days.size()));
}

// Returns an index from 0 to count - 1, or 0 when there is nothing to choose from. The powers are
// read under Policy::Power alone, so a caller that has ruled that policy out may pass null.
int BalanceGame::Pick(int count, const double* powers) {
  if (count <= 0) return 0;
  switch (policy_) {
    case Policy::First: return 0;
    // The first of equal maxima wins: powers 120, 300, 300 give index 1.
    case Policy::Power: return static_cast<int>(std::max_element(powers, powers + count) - powers);
    case Policy::Random: return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(rng_));
  }
  return 0;
}

// Draws 1 to 100 inclusive, so 50 is an even chance, 0 is never true and 100 always is.
bool BalanceGame::Coin(int percentTrue) { return std::uniform_int_distribution<int>(1, 100)(rng_) <= percentTrue; }

void BalanceGame::Frame() { engine::App::Get().Tick(kFrame); }

// The topmost pop-up of a run, answered the way a player taps it, after a
// moment's look; true when it was answered.
bool BalanceGame::DrivePanels() {
  UIBase* top = TopPopUp();
  // The pointer is only compared here, so it does no harm if the panel it named is gone by now. A
  // different panel on top starts the look afresh.
  if (top != lookingAt_) {
    lookingAt_ = top;
    lookFrames_ = 0;
  }
  if (!top) return false;
  // Half a second to look at a panel (a second for the skill cards to come).
  const int wait = dynamic_cast<UIChooseSkill*>(top) ? 60 : 30;
  // The count rises on each call that finds the same panel on top, so the 30th such call answers
  // it, or the 60th for skill cards.
  if (++lookFrames_ < wait) return false;
  const bool acted = Answer(top);
  // Reset only after an answer: a panel that stays up gets another full look before its next step,
  // while one that was not ready is asked again on the very next frame.
  if (acted) lookFrames_ = 0;
  return acted;
}

// Answers one step of a known panel. False means either that the panel is not ready yet or that
// its type is unknown; PlayRun's patience rule takes over if that lasts.
bool BalanceGame::Answer(UIBase* top) {
  if (auto* choice = dynamic_cast<UIChooseSkill*>(top)) {
    // The list may hold fewer skills than the screen has cards, and the powers array has room for
    // kOfferCount, so the smaller number bounds both loops.
    const int n = std::min<int>(UIChooseSkill::kOfferCount, static_cast<int>(choice->skillDataList.size()));
    double powers[UIChooseSkill::kOfferCount] = {};
    for (int i = 0; i < n; ++i) powers[i] = PowerOf(choice->skillDataList[static_cast<std::size_t>(i)]);
    const int pick = Pick(n, powers);
    if (std::getenv("OSTREL_BALANCE_TRACE"))
      for (int i = 0; i < n; ++i)
        std::fprintf(stderr, "    offer %s %.0f\n", choice->skillDataList[static_cast<std::size_t>(i)]->ID.c_str(),
                     powers[i]);
    Trace("skill choice", pick);
    choice->PickOffer(pick);
    return true;
  }
  if (auto* chest = dynamic_cast<UIAdvTreasure*>(top)) {
    // A chest takes two answers: the first opens it, and a later one, after another look, picks
    // among its skills. Until the skills are filled in, it reports no action and is asked again.
    if (!chest->IsOpened()) {
      Trace("chest open");
      chest->OnOpenClick();
      return true;
    }
    const int n = static_cast<int>(chest->chooseSkills.size());
    if (n == 0) return false;
    std::vector<double> powers(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) powers[static_cast<std::size_t>(i)] = PowerOf(chest->chooseSkills[i]);
    Trace("chest skill");
    chest->TakeSkill(Pick(n, powers.data()));
    return true;
  }
  if (auto* mixed = dynamic_cast<UIMixedChooseSkill*>(top)) {
    if (!mixed->ChooseButton || !Live(mixed->ChooseButton->gameObject())) return false;
    const int n = std::min<int>(3, static_cast<int>(mixed->_skillDataList.size()));
    double powers[3] = {};
    for (int i = 0; i < n; ++i) powers[i] = PowerOf(mixed->_skillDataList[static_cast<std::size_t>(i)]);
    Trace("tree house pick");
    // Selecting only marks the item; the choose button confirms it, so the order of these two
    // calls matters.
    mixed->SkillItemClickEvent(Pick(n, powers));
    mixed->ChooseButtonClickEvent();
    return true;
  }
  if (auto* angel = dynamic_cast<UIAdvAngel*>(top)) {
    // The coin is tossed for the random policy alone. The other two take the skill here and accept
    // the demon below, without drawing from rng_.
    const bool heal = policy_ == Policy::Random && Coin(50);
    Trace(heal ? "angel heal" : "angel blessing");
    if (heal) angel->TakeHeal();
    else angel->TakeSkill();
    return true;
  }
  if (auto* demon = dynamic_cast<UIAdvDemon*>(top)) {
    const bool refuse = policy_ == Policy::Random && Coin(50);
    Trace(refuse ? "demon refused" : "demon accepted");
    return Press(refuse ? demon->_refuseMyButton : demon->_acceptMyButton);
  }
  if (auto* slots = dynamic_cast<UISlotMachine*>(top)) {
    if (!slots->_canClick) return false;
    // The second spin is the merchant's advert: with no views left, the way back.
    const bool advert = slots->_nowState == UISlotMachine::SpinButtonType::SpinSpend;
    // Spinning on with no advert views left would get nowhere, so the player leaves by the back
    // button instead.
    if (advert && GameEntry::Ads()->GetAdsLimit(AdsID::云游商人) <= 0) {
      Trace("slots back");
      return slots->BackButton && Press(slots->BackButton->button);
    }
    if (!slots->SpinButton || !slots->SpinButton->canClick) return false;
    Trace("slots spin");
    return Press(slots->SpinButton->ButtonBody);
  }
  if (auto* prize = dynamic_cast<UISlotMachineAttributesReward*>(top)) return Press(prize->ContinueButton);
  if (auto* prize = dynamic_cast<UISlotMachineSkillReward*>(top)) return Press(prize->ContinueButton);
  if (auto* prize = dynamic_cast<UIAdvWheelRouletteReward*>(top)) return Press(prize->ContinueButton);
  if (auto* card = dynamic_cast<UIAdvWheelReward*>(top)) {
    card->CloseStep();
    return true;
  }
  if (auto* wheel = dynamic_cast<UIAdvWheel*>(top)) {
    if (!wheel->ButtonBody || !wheel->ButtonBody->_canClick) return false;
    Trace("wheel spin");
    return Press(wheel->ButtonBody->button);
  }
  if (auto* hero = dynamic_cast<UINewTraveler*>(top)) {
    hero->OnCloseClick();
    return true;
  }
  if (auto* revive = dynamic_cast<UIRevive*>(top)) {
    // The advert revive; once refused (no views left today) the death is taken.
    if (revive != reviveAsked_) {
      reviveAsked_ = revive;
      Trace("revive");
      revive->OnReviveClick();
    } else {
      Trace("no revive");
      revive->OnCloseClick();
    }
    return true;
  }
  if (auto* dig = dynamic_cast<UIAdvTreasureDig*>(top)) {
    // A card not yet tapped; the board closes itself once a bar is full.
    std::vector<UIAdvTreasureDig::FlopItem*> left;
    // Only cards neither clicked nor turned remain, so no card is tapped twice. With none left the
    // answer is false, and the board is left to close itself.
    for (auto* card : dig->flopItems)
      if (card && !card->_isClick && !card->Turned()) left.push_back(card);
    if (left.empty()) return false;
    // The null powers are fine here because Pick is reached under the random policy alone; the
    // other two take the first card left.
    const int i = policy_ == Policy::Random ? Pick(static_cast<int>(left.size()), nullptr) : 0;
    Trace("dig", i);
    left[static_cast<std::size_t>(i)]->ButtonInvoke();
    return true;
  }
  return false;
}

// The run screen's own buttons; true when one was pressed.
bool BalanceGame::DriveRunScreen() {
  UIBattleScene* s = Shown<UIBattleScene>();
  // The screen says itself when it accepts input. Pressing while m_HandleAble is off would act in
  // the middle of one of its own steps.
  if (!s || !s->m_HandleAble) return false;
  if (s->Battle && s->Battle->IsShow()) {
    Trace("battle");
    // An adventure may put its own handler on the battle button; when it is set it takes the place
    // of the normal click.
    if (s->_battleClickByAdventure) s->_battleClickByAdventure();
    else s->OnBattleClick();
    return true;
  }
  if (s->GetBox && s->GetBox->IsShow()) {
    Trace("box");
    s->DoOpenSkillBox();
    return true;
  }
  // An open encounter is settled before the skill, rescue and next-day buttons below are looked
  // at. The first policy goes left, the power policy takes the table's side and the random one
  // tosses a coin.
  if (ChoiceUp up = UpChoice(*s); up.panel) {
    bool right = false;
    switch (policy_) {
      case Policy::First: right = false; break;
      case Policy::Power: right = up.carefulRight; break;
      case Policy::Random: right = Coin(50); break;
    }
    // The camp's double rest is an advert: with no views left today, the free rest.
    if (up.panel == s->Camp && right && GameEntry::Ads()->GetAdsLimit(AdsID::休息点双倍恢复) <= 0) right = false;
    Trace(up.panel->name().c_str(), right);
    return Press(ChildButton(up.panel, right ? "Right" : "Left"));
  }
  if (s->GetSkill && s->GetSkill->IsShow()) {
    Trace("get skill");
    s->OnGetSkillClick();
    return true;
  }
  if (s->GetMultipleSkill && s->GetMultipleSkill->IsShow()) {
    Trace("tree house");
    s->OnGetMultipleSkillClick();
    return true;
  }
  if (s->Save && s->Save->IsShow()) {
    Trace("rescue");
    s->DoSaveTravelerEvent();
    return true;
  }
  if (s->NextDay && s->NextDay->IsShow()) {
    Trace("next day");
    s->OnNextDayClick();
    return true;
  }
  return false;
}

// Plays one level from home to settlement and leaves the game at home again. The level counts from
// 0, while the chapter in the result counts from 1: level 0 is reported as chapter 1.
RunResult BalanceGame::PlayRun(int level) {
  RunResult result;
  result.chapter = level + 1;
  DataManager& data = *GameEntry::Data();
  LevelManager& levels = *GameEntry::Level();
  result.days = static_cast<int>(levels.LevelDatas.at(static_cast<std::size_t>(level)).Days.size());
  // Tops energy up to its limit so that a run is not turned away for lack of it; a larger stock is
  // kept as it is.
  data.SetCurEnergy(std::max(data.CurEnergy(), data.EnergyLimit()));
  result.powerAtStart = GameEntry::PlayerData()->Power();
  UI().CloseAllPopUI();
  // A refused start is reported as stuck at once, with no frame played.
  if (!levels.StartLevel(level, {})) {
    result.stuck = true;
    return result;
  }
  // These fields outlive a run, so they are cleared here. Otherwise a panel remembered from the
  // last run could be matched against one of this run.
  sinceAction_ = 0;
  waitingOn_ = nullptr;
  reviveAsked_ = nullptr;
  lookingAt_ = nullptr;
  for (int frame = 0; frame < kRunFrameLimit; ++frame) {
    // The starting skill waits until the run screen has its player, is given before that frame's
    // first action, and is then cleared, so later runs of this object start without it. An unknown
    // ID is dropped the same way.
    if (!startSkill_.empty())
      if (UIBattleScene* s = Shown<UIBattleScene>(); s && s->Player) {
        std::shared_ptr<SkillData> skill;
        if (GameEntry::Skill()->TryGetSkillData(startSkill_, skill)) s->Player->OnGet(skill, false);
        startSkill_.clear();
      }
    if (UISettlement* settlement = Shown<UISettlement>()) {
      const UISettlementData& d = *settlement->Data();
      result.won = d.IsWin;
      result.dayReached = d.AdventureDay;
      // The same reward may come in several lines, so amounts are added up by ID: two lines of 50
      // count as 100.
      for (const auto& reward : d.Rewards)
        if (reward) result.rewards[reward->ID] += reward->Reward;
      // Let its lines come in, take the rewards and go home.
      engine::App::Get().StepSeconds(4);
      settlement->OnClaimClick();
      // Going home takes some frames and may raise reward pop-ups, which are closed as they
      // appear. The loop ends once the run screen is gone, or after 1200 frames, which is 20
      // seconds.
      for (int i = 0; i < 60 * 20 && Shown<UIBattleScene>(); ++i) {
        if (UIReward* reward = Shown<UIReward>()) UI().CloseUI(reward);
        Frame();
      }
      UI().CloseAllPopUI();
      engine::App::Get().StepFrames(2);
      return result;
    }
    // At most one action happens in a frame, and pop-ups come first. While a pop-up is still being
    // looked at, DriveRunScreen is asked as well, and m_HandleAble decides whether it may press.
    const bool acted = DrivePanels() || DriveRunScreen();
    // A pop-up the player does not know, up for a while: the first of its buttons.
    UIBase* top = acted ? nullptr : TopPopUp();
    // Any action makes top null and so restarts the wait. Only a pop-up that stays on top for more
    // than 480 further frames with no action gets the fallback: its first live button, or closing
    // when it has none.
    if (top != waitingOn_) {
      waitingOn_ = top;
      sinceAction_ = 0;
    } else if (top && ++sinceAction_ > kPatience) {
      sinceAction_ = 0;
      const std::vector<MyButton*> buttons = Buttons(top->gameObject());
      Trace(top->gameObject()->name().c_str(), static_cast<int>(buttons.size()));
      if (!buttons.empty()) Press(buttons.front());
      else UI().CloseUI(top);
    }
    // The frame runs after the player's action, so what a press set going is seen by the next pass
    // of the loop.
    Frame();
  }
  result.stuck = true;
  if (UIBattleScene* s = UI().GetUI<UIBattleScene>()) {
    // CurDay counts from 1 and the day it names was not finished: stuck on day 5 gives 4 days
    // reached.
    result.dayReached = s->CurDay - 1;
    if (std::getenv("OSTREL_BALANCE_TRACE")) {
      std::fprintf(stderr, "  round %d, hero hp %.0f/%.0f dead %d, time scale %.2f\n", s->_round,
                   s->Player && s->Player->HpComponent ? s->Player->HpComponent->CurHp : -1.0f,
                   s->Player && s->Player->HpComponent ? s->Player->HpComponent->MaxHp : -1.0f,
                   s->Player ? static_cast<int>(s->Player->IsDead) : -1, engine::Time::timeScale());
      if (auto* fight = dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent))
        for (auto* m : fight->Monsters)
          std::fprintf(stderr, "  monster hp %.0f dead %d\n", m && m->HpComponent ? m->HpComponent->CurHp : -1.0f,
                       m ? static_cast<int>(m->IsDead) : -1);
      std::fprintf(stderr, "stuck on day %d: input %d, next %d battle %d skill %d box %d\n", s->CurDay, s->m_HandleAble,
                   s->NextDay && s->NextDay->IsShow(), s->Battle && s->Battle->IsShow(),
                   s->GetSkill && s->GetSkill->IsShow(), s->GetBox && s->GetBox->IsShow());
      // Prints the day before and the current one. With CurDay 5 the indices are 3 and 4, shown as
      // days 4 and 5; on day 1 the lower bound of 0 leaves just that day.
      for (int d = std::max(0, s->CurDay - 2); d < s->CurDay && s->CurLevelData; ++d) {
        const DailyData& day = s->CurLevelData->Days[static_cast<std::size_t>(d)];
        std::fprintf(stderr, "  day %d type %d event %s\n", d + 1, static_cast<int>(day.CurLevelEventType),
                     day.AdventureEventData ? day.AdventureEventData->ID.c_str() : "-");
      }
      if (engine::RectTransform* pops = UI().GetUIRoot()->Container(UILevel::PopUI))
        for (engine::GameObject* child : pops->gameObject()->children())
          std::fprintf(stderr, "  pop-up %s %d\n", child->name().c_str(), child->activeInHierarchy());
    }
  }
  // No settlement took the player home here, so the run screen is closed by hand.
  UI().CloseAllPopUI();
  UI().CloseUI<UIBattleScene>();
  engine::App::Get().StepFrames(2);
  return result;
}

// Meant for between runs, with the game at home. Chests are opened before equipment is sorted, so
// fresh draws can be worn and upgraded in the same call.
void BalanceGame::SpendRewards() {
  DataManager& data = *GameEntry::Data();
  PlayerDataManager& player = *GameEntry::PlayerData();
  auto unlocked = [&](GameSystemID id) {
    const GameSystemData* row = data.GetGameSystemData(id);
    return row && row->IsUnlock();
  };

  // Talents: through their screen, which also pays each stage's coin milestone.
  if (unlocked(GameSystemID::天赋)) {
    UITalent* talent = UI().OpenUI<UITalent>(UILevel::Common);
    TalentManager& talents = *GameEntry::Talent();
    for (int guard = 0; talent && guard < 5000; ++guard) {
      TalentData* stage = talents.CurTalentData();
      // Stops when no stage is left, at the top level, or when the coins do not cover the next
      // training.
      if (!stage || talents.IsMaxLv() || data.Coin() < static_cast<double>(stage->UpgradePrice)) break;
      const int before = talents.TotalTalentLv();
      // The stat with the fewest trainings first, so the stage fills evenly.
      for (int i = 0; i < 3 && talents.TotalTalentLv() == before; ++i) talent->AddButtonClickEvent((before + i) % 3);
      // No stat took the training, and trying again would change nothing.
      if (talents.TotalTalentLv() == before) break;
      if (UIReward* reward = Shown<UIReward>()) UI().CloseUI(reward);
    }
    engine::App::Get().StepFrames(2);
    if (talent) UI().CloseUI(talent);
  }

  // Equipment chests with keys, then with diamonds, while the shop is open.
  ShopManager& shop = *GameEntry::Shop();
  if (unlocked(GameSystemID::商店)) {
    // The member pointers tie each pool to its own key count and key payment, so one loop body
    // serves all three.
    struct Chest {
      int pool;
      double (DataManager::*keys)() const;
      bool (DataManager::*useKeys)(double);
      double price;
    };
    const Chest chests[] = {
        {ShopManager::Rare, &DataManager::SR_BoxKey, &DataManager::UseSR_BoxKey, 300},
        {ShopManager::Gold, &DataManager::S_BoxKey, &DataManager::UseS_BoxKey, 120},
        {ShopManager::Silver, &DataManager::N_BoxKey, &DataManager::UseN_BoxKey, 40},
    };
    // The draw follows only a payment that returned true. The guard ends the loop even if the key
    // count never falls.
    for (const Chest& c : chests)
      for (int guard = 0; guard < 200 && shop.CanDraw(c.pool) && (data.*c.keys)() >= 1; ++guard)
        if ((data.*c.useKeys)(1)) shop.SingleDraw(c.pool);
    // Keys of all pools are used up before any diamonds go, and the table's order is the order of
    // spending: 500 diamonds pay for one chest at 300, one at 120 and two at 40, as long as
    // CanDraw allows them.
    for (const Chest& c : chests)
      for (int guard = 0; guard < 200 && shop.CanDraw(c.pool) && data.Diamond() >= c.price; ++guard)
        if (data.UseDiamond(c.price)) shop.SingleDraw(c.pool);
    UI().CloseAllPopUI();
  }

  // The strongest owned item of each part on, then levels for what is worn.
  if (unlocked(GameSystemID::装备)) {
    std::vector<std::shared_ptr<EquipmentData>> owned = GameEntry::Equipment()->CurPlayerEquipments();
    // Sorts a copy of the list, strongest first, so the first items that fit a part are its best.
    std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a->Power() > b->Power(); });
    // Weapons and clothes take one slot, rings and jewels two.
    std::map<int, int> worn;
    // With rings of power 90, 70 and 50, the first two fill both slots and the third is passed
    // over. An item already worn still uses up a slot, but is not put on again.
    for (const auto& item : owned) {
      const int slots = item->PartId == 1 || item->PartId == 2 ? 1 : 2;
      if (worn[item->PartId] >= slots) continue;
      ++worn[item->PartId];
      if (!item->IsEquipped()) player.SetEquipment(item, false);
    }
    // Each pass raises every worn item by at most one step, which spreads the stones and drawings
    // instead of pouring them into the first item. The loop ends with the first pass that raises
    // nothing.
    for (int guard = 0; guard < 2000; ++guard) {
      bool raised = false;
      for (const auto& item : player.EquipmentDatas()) {
        if (!item || item->IsMaxLevel()) continue;
        if (item->IsReady2Evolution()) {
          // The call stands left of the || so that it runs even when an earlier item has already
          // set raised.
          if (data.EquipmentDrawing() >= item->CurEvolutionRes()) raised = item->DoStateUp() || raised;
        } else if (data.EquipmentStone() >= item->CurUpgradeRes()) {
          raised = item->DoLevelUp() || raised;
        }
      }
      if (!raised) break;
    }
  }
  // Upgrades may leave pop-ups behind; they are cleared so that the next run does not start under
  // them.
  UI().CloseAllPopUI();
  engine::App::Get().StepFrames(2);
}

}  // namespace balance
