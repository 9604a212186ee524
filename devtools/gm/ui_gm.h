#pragma once
// The GM tools: a scene component of the root scene, there for the whole
// run of the program. It counts the play time ("GamePlayTimes") in every
// session; in developer mode only it also has the invisible GM button that
// opens the GM panel (UIGMPanel), the frame-rate readout, the on-screen log
// and the settings gesture's hook. Every handler of the panel is here.
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config_records.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Text;
}

namespace Ostrel {

class MyButton;
class UIGMPanel;

class UIGM : public engine::Component {
 public:
  static constexpr std::string_view kGamePlayTimes = "GamePlayTimes";
  static constexpr int kSortingOrder = 28000;  // above the panels, below the save notices

  // The component of the running game; null before boot and after teardown.
  static UIGM* Instance();
  // Makes the root scene's object with the component (each boot does).
  static UIGM* Create();

  // ---- the scene's parts
  MyButton* btnGM = nullptr;
  engine::ui::Text* txtFPSOverlay = nullptr;  // the readout itself
  engine::GameObject* objLogTool = nullptr;
  engine::ui::Text* txtLogLines = nullptr;

  engine::Color FPSColor{1, 0, 0, 1};
  float timePassed = 0;
  int FrameCount = 0;
  float FPS = 0;
  TestConfig _config;
  bool isShowFPS = false;
  bool isShowLog = false;

  // The row IDs the panel's pickers offer, in table order.
  std::vector<std::string> EquipmentIds, PetIds, RewardIds;

  // What the component does with the test configuration when it is created
  // (in developer mode only): the GM button, the readout and the log console.
  void ApplyConfig(const TestConfig& config);
  void EnableGM(bool enable);
  bool IsGMButtonShown() const;
  // Opens the panel; nothing outside developer mode.
  void ShowGMPanel();
  void HideGMPanel();
  UIGMPanel* Panel() const;

  void OnFPSClick();
  void OnLogClick();
  void OnSpeedChange(float value);

  void OnSetEnergyClick();
  void OnSetCoinClick();
  void OnSetDiamondClick();
  void OnSetAdsCountClick();
  void OnAddEquipmentClick();
  void OnAddPetClick();
  void OnAddRewardClick();
  void OnTalentUpgradesClick();
  void OnSetTalentLevelClick();
  void OnUnlockAllSystemClick();
  void OnChangeLvClick();
  void CompleteLv();
  void ClearData();

  // The readout's colour for a frame rate: red below 30, yellow below 45, else green.
  static engine::Color FPSColorOf(float fps);
  static std::string SwitchLabel(std::string_view name, bool on);
  int GamePlayTimes() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CountPlayTime();
  void Tip(std::string text);
  void RefreshLog();
  int shownFPS_ = -1;
  float logRefresh_ = 0;
  engine::RoutineHandle playTime_;
};

// Puts the GM tools into the root scene of every boot.
void InstallGM();

}  // namespace Ostrel
