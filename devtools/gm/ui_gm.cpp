/*
 * Runs the GM tools as one component of the root scene and carries out what the GM panel's buttons
 * ask for. Create builds the hidden button, the frame-rate readout and the log console, Awake
 * publishes the component through a weak global and switches those parts by the test
 * configuration, and Start collects the row IDs for the panel's pickers. A panel button finds the
 * component through Instance; its handler reads typed text back from the panel, changes the
 * managers that GameEntry hands out and answers through Tip. Managers and panel can be null, so
 * they are checked before use. Play time is counted whether or not developer mode is on.
 */
#include "devtools/gm/ui_gm.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "core/config/config_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/root_scene.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/talent_manager.h"
#include "data/shell/guide_manager.h"
#include "devtools/dev_commands.h"
#include "devtools/dev_mode.h"
#include "devtools/gm/ui_gm_panel.h"
#include "engine/app/app.h"
#include "engine/core/log_recent.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "hub/home/ui_home_setting.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

// Set in Awake and cleared in OnDestroy. It does not own the component; the scene object does.
engine::Weak<UIGM> g_instance;

// The amount typed in a field, spaces around it allowed; none when it is no number.
template <class T>
std::optional<T> Amount(const engine::ui::InputField* field) {
  // A missing field counts as no amount, so handlers need only one test for both cases.
  if (!field) return std::nullopt;
  std::string_view text = field->text();
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Only spaces are cut, so " 12 " is parsed as "12" while a tab still reaches the parser.
  return DevArg<T>::Parse(text);
}

// The text exactly as typed, for the tips; the numbers themselves go through Amount.
std::string TextOf(const engine::ui::InputField* field) { return field ? field->text() : std::string(); }

constexpr int kLogLines = 12;
// Counted in unscaled time, about four refreshes a second at every game speed.
constexpr float kLogRefreshSeconds = 0.25f;

}  // namespace

UIGM* UIGM::Instance() { return g_instance.Get(); }

UIGM* UIGM::Create() {
  using namespace engine;
  GameObject* root = GameObject::Create("UIGM");
  root->transform()->Stretch();
  root->AddComponent<ui::Canvas>()->set_sortingOrder(kSortingOrder);
  auto* gm = root->AddComponent<UIGM>();

  // The top right corner, right of the resource bar's last counter: nothing shows it is there.
  GameObject* button = GameObject::Create("btnGM", root);
  button->transform()->Place({1, 1}, {0, 0}, {110, 120}, {1, 1});
  button->AddComponent<ui::Image>()->set_color({0, 0, 0, 1});
  // The group's zero alpha hides the button, while the image beneath stays opaque and remains the
  // target for taps.
  button->AddComponent<ui::CanvasGroup>()->set_alpha(0);
  gm->btnGM = button->AddComponent<MyButton>();
  // The listener looks the component up at each tap instead of holding gm, so it does nothing once
  // the component is gone.
  gm->btnGM->onClick().AddListener([] {
    if (UIGM* g = UIGM::Instance()) g->ShowGMPanel();
  });
  button->SetActive(false);

  // The readout: a 200 x 200 box, its left edge 50 left of the middle, 100 above the bottom.
  GameObject* fps = GameObject::Create("FPS", root);
  fps->transform()->Place({0, 1}, {1080.0f / 2 - 50, -(1920.0f - 100)}, {200, 200}, {0, 1});
  gm->txtFPSOverlay = fps->AddComponent<ui::Text>();
  gm->txtFPSOverlay->set_fontSize(35);
  gm->txtFPSOverlay->set_alignment(ui::TextAnchor::UpperLeft);
  gm->txtFPSOverlay->set_raycastTarget(false);
  // Hidden until Update finds both isShowFPS and developer mode on.
  fps->SetActive(false);

  // The log console: the log's last lines over the lower screen, letting taps through.
  GameObject* log = GameObject::Create("LogTool", root);
  log->transform()->Place({0.5f, 0}, {0, 120}, {1040, 620}, {0.5f, 0});
  auto* plate = log->AddComponent<ui::Image>();
  plate->set_color({0, 0, 0, 0.6f});
  plate->set_raycastTarget(false);
  GameObject* lines = GameObject::Create("Lines", log);
  lines->transform()->Stretch(16, 12, 16, 12);
  gm->txtLogLines = lines->AddComponent<ui::Text>();
  gm->txtLogLines->set_fontSize(24);
  gm->txtLogLines->set_alignment(ui::TextAnchor::LowerLeft);
  gm->txtLogLines->set_raycastTarget(false);
  // Log messages may contain angle brackets; with rich text off they show as written instead of
  // being read as tags.
  gm->txtLogLines->set_supportRichText(false);
  gm->objLogTool = log;
  log->SetActive(false);
  return gm;
}

void UIGM::Awake() {
  g_instance = this;
  // A default TestConfig stands in when the manager or the record is missing, so ApplyConfig runs
  // in every case.
  TestConfig config;
  if (ConfigManager* manager = GameEntry::Config())
    if (const TestConfig* test = manager->GetConfig<TestConfig>()) config = *test;
  ApplyConfig(config);
}

void UIGM::ApplyConfig(const TestConfig& config) {
  _config = config;
  // OnFPSClick and OnLogClick flip these flags, so both must start false here. Otherwise applying
  // a configuration a second time would turn the tools off.
  isShowFPS = isShowLog = false;
  if (!DevMode::On()) {
    // Outside developer mode the configuration asks for nothing.
    EnableGM(false);
    UIHomeSetting::SetGMHook(nullptr);
    return;
  }
  // isShowLog is false at this point, so this call also hides a console left open by an earlier
  // configuration.
  EnableGM(_config.ShowTestButton);
  // The readout and the console follow the configuration only when the test button is asked for
  // too.
  if (_config.ShowTestButton) {
    if (_config.ShowFPS) OnFPSClick();
    if (_config.ShowConsole) OnLogClick();
  }
  // The hook can bring up the button even when the configuration left it out. Developer mode is
  // tested again when the hook fires, since it may have changed since now.
  UIHomeSetting::SetGMHook([] {
    UIGM* gm = UIGM::Instance();
    if (gm && DevMode::On()) gm->EnableGM(true);
  });
}

void UIGM::Start() {
  DataManager* data = GameEntry::Data();
  // Without the data manager the ID lists stay empty, and so do the panel's pickers.
  if (!data) return;
  for (const EquipmentData& row : data->GetAllEquipmentData()) EquipmentIds.push_back(row.ID);
  for (const PetData& row : data->GetAllPetData()) PetIds.push_back(row.ID);
  for (const RewardData& row : data->GetAllRewardData()) RewardIds.push_back(row.ID);
}

void UIGM::OnEnable() {
  // The guard keeps a second enable from starting another counter, which would add two for every
  // second.
  if (!playTime_.IsRunning()) playTime_ = engine::StartRoutine(this, CountPlayTime());
}

void UIGM::OnDestroy() {
  // Clears the global only if it still points here, so a late teardown cannot erase a newer
  // component that has already registered itself in Awake.
  if (g_instance.Get() == this) g_instance.Reset();
}

engine::Routine UIGM::CountPlayTime() {
  while (true) {
    // Shows the stored total before waiting, so an open panel is refreshed once a round and the
    // second is credited only after it has passed.
    if (UIGMPanel* p = Panel()) p->ShowPlayTime(GamePlayTimes());
    co_await engine::WaitSeconds(1);
    // The total is read afresh from the store instead of being kept in the routine, so a value
    // changed elsewhere is carried on from.
    if (GameDataManager* store = GameEntry::GameData()) store->SetInt(kGamePlayTimes, GamePlayTimes() + 1);
  }
}

int UIGM::GamePlayTimes() const {
  GameDataManager* store = GameEntry::GameData();
  return store ? store->GetInt(kGamePlayTimes, 0) : 0;
}

void UIGM::Update() {
  ++FrameCount;
  timePassed += engine::Time::deltaTime();
  if (timePassed > 1) {
    // deltaTime is scaled, so the time scale is multiplied back in to get frames per real second.
    // At speed 2 and 60 real frames a second each frame adds 1/30, so 31 frames pass the
    // one-second mark at about 1.033, and 2 * 31 / 1.033 gives 60.
    FPS = engine::Time::timeScale() * static_cast<float>(FrameCount) / timePassed;
    FrameCount = 0;
    timePassed = 0;
  }
  // Worked out every frame, so leaving developer mode hides the readout without touching
  // isShowFPS.
  const bool showFPS = isShowFPS && DevMode::On();
  if (txtFPSOverlay) {
    if (txtFPSOverlay->gameObject()->activeSelf() != showFPS) txtFPSOverlay->gameObject()->SetActive(showFPS);
    const int rounded = static_cast<int>(FPS + 0.5f);
    // Text and colour are rewritten only when the rounded rate changes: going from 59.6 to 60.3
    // rounds to 60 both times and writes nothing.
    if (showFPS && rounded != shownFPS_) {
      shownFPS_ = rounded;
      FPSColor = FPSColorOf(FPS);
      txtFPSOverlay->set_text(fmt::format("FPS: {:.0f}", FPS));
      txtFPSOverlay->set_color(FPSColor);
    }
  }
  if (objLogTool && objLogTool->activeSelf()) {
    logRefresh_ -= engine::Time::unscaledDeltaTime();
    if (logRefresh_ <= 0) RefreshLog();
  }
}

void UIGM::RefreshLog() {
  // The timer restarts before the text is checked, so a missing text does not bring a new attempt
  // every frame.
  logRefresh_ = kLogRefreshSeconds;
  if (!txtLogLines) return;
  std::string text;
  for (const engine::log::Entry& e : engine::log::Recent(kLogLines)) {
    // The break goes before each entry but the first, so the text does not end in an empty line.
    if (!text.empty()) text += '\n';
    text += e.level == engine::log::Level::Error ? "E " : e.level == engine::log::Level::Warning ? "W " : "I ";
    text += e.message;
  }
  txtLogLines->set_text(text);
}

engine::Color UIGM::FPSColorOf(float fps) {
  // The limits belong to the band above: 29.9 is red, 30 is yellow, 44.9 is yellow and 45 is
  // green.
  if (fps < 30) return {1, 0, 0, 1};
  if (fps < 45) return {1, 235.0f / 255, 4.0f / 255, 1};
  return {0, 1, 0, 1};
}

std::string UIGM::SwitchLabel(std::string_view name, bool on) {
  // The marks are rich text, so "FPS" switched on becomes "FPS(<color=green>ON</color>)" and the
  // label showing it must have rich text enabled.
  return std::string(name) + (on ? "(<color=green>ON</color>)" : "(<color=red>OFF</color>)");
}

void UIGM::EnableGM(bool enable) {
  if (btnGM) btnGM->gameObject()->SetActive(enable && DevMode::On());
  // The console follows isShowLog, not the enable argument: EnableGM(false) in developer mode
  // hides the button but leaves an open console up.
  if (objLogTool) objLogTool->SetActive(isShowLog && DevMode::On());
}

// Asks for the whole hierarchy, so a button that is active under an inactive parent counts as not
// shown.
bool UIGM::IsGMButtonShown() const { return btnGM && btnGM->gameObject()->activeInHierarchy(); }

UIGMPanel* UIGM::Panel() const {
  UIManager* ui = GameEntry::UI();
  return ui ? ui->GetUI<UIGMPanel>() : nullptr;
}

void UIGM::ShowGMPanel() {
  // The gate is here too, not only in what is shown: the panel sets money and wipes saves.
  if (!DevMode::On()) return;
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::打开GM界面);
  UIManager* ui = GameEntry::UI();
  if (!ui) return;
  UIGMPanel* panel = ui->OpenUI<UIGMPanel>(UILevel::CanvasPanel);
  // Clears what was typed last time and brings the switches, speed and counters up to date on
  // every opening made here.
  if (panel) panel->ResetFields();
}

void UIGM::HideGMPanel() {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIGMPanel>();
}

void UIGM::Tip(std::string text) {
  // With no panel to show it, the message is dropped.
  if (UIGMPanel* p = Panel(); p && p->txtTips) p->txtTips->set_text(text);
}

void UIGM::OnFPSClick() {
  isShowFPS = !isShowFPS;
  // No frame rate rounds to -1, so the next Update that shows the readout must write its text.
  // Update also does the showing and hiding.
  shownFPS_ = -1;
  if (UIGMPanel* p = Panel(); p && p->txtFPS) p->txtFPS->set_text(SwitchLabel("FPS", isShowFPS));
}

void UIGM::OnLogClick() {
  isShowLog = !isShowLog;
  if (UIGMPanel* p = Panel(); p && p->txtLog) p->txtLog->set_text(SwitchLabel("Log", isShowLog));
  if (objLogTool) {
    objLogTool->SetActive(isShowLog && DevMode::On());
    // Fills the console at once, so it does not open on old lines until the timer runs out.
    if (objLogTool->activeSelf()) RefreshLog();
  }
}

void UIGM::OnSpeedChange(float value) {
  engine::Time::set_timeScale(value);
  if (UIGMPanel* p = Panel(); p && p->txtSpeed) p->txtSpeed->set_text(UIGMPanel::SpeedText(value));
}

// ---- wallet and counters

void UIGM::OnSetEnergyClick() {
  UIGMPanel* p = Panel();
  DataManager* data = GameEntry::Data();
  std::optional<int> n = p ? Amount<int>(p->Energy) : std::nullopt;
  if (!n || !data) return;
  // Spending the whole balance first turns the add into a set: with 12 energy and 30 typed, 12 is
  // used up and then 30 is added. Coins and diamonds below work the same way.
  data->UseEnergy(data->CurEnergy());
  data->AddEnergy(*n);
  Tip("体力设置成功:" + TextOf(p->Energy));
}

void UIGM::OnSetCoinClick() {
  UIGMPanel* p = Panel();
  DataManager* data = GameEntry::Data();
  // Coins and diamonds are parsed as double, unlike energy, so amounts beyond the range of int can
  // be typed.
  std::optional<double> n = p ? Amount<double>(p->Coin) : std::nullopt;
  if (!n || !data) return;
  data->UseCoin(data->Coin());
  data->AddCoin(*n);
  Tip("金币设置成功:" + TextOf(p->Coin));
}

void UIGM::OnSetDiamondClick() {
  UIGMPanel* p = Panel();
  DataManager* data = GameEntry::Data();
  std::optional<double> n = p ? Amount<double>(p->Diamond) : std::nullopt;
  if (!n || !data) return;
  data->UseDiamond(data->Diamond());
  data->AddDiamond(*n);
  Tip("钻石设置成功:" + TextOf(p->Diamond));
}

void UIGM::OnSetAdsCountClick() {
  UIGMPanel* p = Panel();
  SDKManager* sdk = GameEntry::SDK();
  std::optional<int> n = p ? Amount<int>(p->AdsCount) : std::nullopt;
  if (!n || !sdk) return;
  sdk->SetTotalRewardAdsCount(*n);
  // Reports the count read back from the SDK manager, not the text typed.
  Tip("广告次数设置成功:" + std::to_string(sdk->TotalRewardAdsCount()));
}

// ---- grants

void UIGM::OnAddEquipmentClick() {
  UIGMPanel* p = Panel();
  DataManager* data = GameEntry::Data();
  EquipmentManager* equipment = GameEntry::Equipment();
  std::optional<int> q = p ? Amount<int>(p->Quality) : std::nullopt;
  if (!q || !data || !equipment) return;
  // Both ends are allowed, so 0 and 14 pass while -1 and 15 are refused before anything is looked
  // up.
  if (*q < 0 || *q > 14) {
    Tip("添加失败,品质等级只能在0～14之间");
    return;
  }
  const std::string id = UIGMPanel::Caption(p->Equipment);
  std::shared_ptr<EquipmentData> row = data->GetEquipmentData(id);
  // An empty picker gives an empty caption; if no row is found for the caption, nothing is granted
  // and no tip appears.
  if (!row) return;
  equipment->GetNewEquipment(*row, *q);
  Tip("成功添加装备:" + row->ID);
}

void UIGM::OnAddPetClick() {
  UIGMPanel* p = Panel();
  DataManager* data = GameEntry::Data();
  std::optional<int> n = p ? Amount<int>(p->PetCount) : std::nullopt;
  if (!n || !data) return;
  PetData* pet = data->GetPetData(UIGMPanel::Caption(p->Pet));
  if (!pet) return;
  // The first copy makes the pet owned; the spare copies are then set, not added.
  if (!pet->IsGet()) pet->AddSelfCount(1);
  // With 5 typed for a pet not yet owned, one copy is added first and the count is then set to 5,
  // not 6.
  pet->SetSelfCount(*n);
  Tip("成功添加" + TextOf(p->PetCount) + "只宠物" + pet->ID);
}

void UIGM::OnAddRewardClick() {
  UIGMPanel* p = Panel();
  DataManager* data = GameEntry::Data();
  std::optional<int> n = p ? Amount<int>(p->RewardCount) : std::nullopt;
  if (!n || !data) return;
  const std::string caption = UIGMPanel::Caption(p->Reward);
  std::shared_ptr<RewardData> reward = data->GetRewardData(caption);
  if (!reward) return;
  // The typed amount replaces the one on the record before the record is handed to AddReward.
  reward->Reward = *n;
  data->AddReward(*reward);
  Tip("成功添加" + TextOf(p->RewardCount) + "个" + caption);
}

// ---- talents

namespace {

enum class TalentStat { Atk, Def, Hp };

bool StatFull(const TalentData& stage, TalentStat stat) {
  switch (stat) {
    case TalentStat::Atk: return stage.IsMaxAtkLv();
    case TalentStat::Def: return stage.IsMaxDefLv();
    case TalentStat::Hp: return stage.IsMaxHpLv();
  }
  // A value outside the enum counts as full, so the buying loop would skip it.
  return true;
}

// One step paid with coins given for it first, so the wallet ends where it
// started. False when the step was not bought (the coins go back).
bool BuyStep(TalentManager& talents, DataManager& data, TalentStat stat) {
  TalentData* stage = talents.CurTalentData();
  if (!stage) return false;
  // Read before the upgrade, because a bought step can move the talents on to another stage; a
  // refund must match the coins given.
  const float price = stage->UpgradePrice;
  data.AddCoin(price);
  const bool bought = stat == TalentStat::Atk   ? talents.UpgradeAtk()
                      : stat == TalentStat::Def ? talents.UpgradeDef()
                                                : talents.UpgradeHp();
  if (!bought && price > 0) data.UseCoin(price);
  return bought;
}

// Buys steps of each stat in turn while below the target total (no target:
// to the top). Stops at the top, or when a step cannot be bought, which
// would otherwise loop for ever.
void RaiseTalents(TalentManager& talents, DataManager& data, std::optional<int> target) {
  // The target is a total over all talents, not a level of one stat.
  auto below = [&] { return !target || talents.TotalTalentLv() < *target; };
  while (!talents.IsMaxLv() && below()) {
    TalentData* stage = talents.CurTalentData();
    if (!stage) return;
    const int before = talents.TotalTalentLv();
    for (TalentStat stat : {TalentStat::Atk, TalentStat::Def, TalentStat::Hp}) {
      // A step can complete the stage and change the current one, so the stage is compared before
      // each purchase. With a total of 7, a target of 10 and room for two Atk steps, Atk takes
      // two, Def takes one and below() then ends the loops.
      while (!talents.IsMaxLv() && talents.CurTalentData() == stage && !StatFull(*stage, stat) && below())
        if (!BuyStep(talents, data, stat)) return;
    }
    // A round that bought nothing would repeat unchanged, as when all three stats are full but the
    // stage has not moved on.
    if (talents.TotalTalentLv() == before) return;
  }
}

}  // namespace

void UIGM::OnTalentUpgradesClick() {
  TalentManager* talents = GameEntry::Talent();
  DataManager* data = GameEntry::Data();
  if (!talents || !data) return;
  RaiseTalents(*talents, *data, std::nullopt);
  Tip("天赋成功升级至满级");
}

void UIGM::OnSetTalentLevelClick() {
  UIGMPanel* p = Panel();
  TalentManager* talents = GameEntry::Talent();
  DataManager* data = GameEntry::Data();
  std::optional<int> t = p ? Amount<int>(p->TalentLevel) : std::nullopt;
  if (!t || !talents || !data) return;
  // Levels are only ever raised here, so a target at or under the present total is refused.
  if (talents->IsMaxLv() || talents->TotalTalentLv() >= *t) {
    Tip("已满级或小于当前等级");
    return;
  }
  RaiseTalents(*talents, *data, *t);
  // The total reached, which the top of the talents may hold below the target.
  Tip(fmt::format("天赋已升到{0}", talents->TotalTalentLv()));
}

// ---- game flow

void UIGM::OnUnlockAllSystemClick() {
  DataManager* data = GameEntry::Data();
  if (!data) return;
  for (GameSystemData& row : data->GetAllGameSystemData()) row.DoUnlock();
  if (GuideManager* guide = GameEntry::Guide())
    for (int i = 0; i < kGuideCount; ++i) guide->CompleteGuide(static_cast<GuideID>(i));
  Tip("所有系统已解锁,请重启游戏");
}

void UIGM::OnChangeLvClick() {
  UIGMPanel* p = Panel();
  LevelManager* levels = GameEntry::Level();
  std::optional<int> lv = p ? Amount<int>(p->Lv) : std::nullopt;
  if (!lv || *lv < 0 || !levels) return;
  levels->SetPassedLevel(*lv);
  // Starts from the level read back from the manager, so the run matches what SetPassedLevel
  // stored.
  levels->StartLevel(levels->PassedLevel());
  HideGMPanel();
}

void UIGM::CompleteLv() {
  UIManager* ui = GameEntry::UI();
  // The battle screen doubles as the test for a run in progress; without it there is no level to
  // complete.
  UIBattleScene* run = ui ? ui->GetUI<UIBattleScene>() : nullptr;
  if (!run) {
    Tip("请在关卡战斗时使用");
    return;
  }
  run->CompleteLevel(60);
  HideGMPanel();
}

void UIGM::ClearData() {
  // Deletes every stored preference and quits.
  if (SDKManager* sdk = GameEntry::SDK()) sdk->ClearUserData();
}

void InstallGM() {
  // The result of Create is dropped because the component registers itself in Awake and is reached
  // through Instance.
  AddRootSceneMaker([] { UIGM::Create(); });
}

}  // namespace Ostrel
