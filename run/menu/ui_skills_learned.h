#pragma once
// The skills the hero has learned in this run, as icons; a tap on one shows
// its name and description in a bubble. The game stands still while the
// list is open. Opened from the run's pause button it is also the pause
// menu: resume, the sound switch and the way home (which gives the run up,
// after a confirmation in UISkillsLearnedTips).
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class Graphic;
class Image;
}  // namespace engine::ui
namespace engine {
class RectTransform;
}

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
class UIFullScreenPanel;
class UIReBuildLayout;
struct SkillData;

class UISkillsLearnedData : public UIPanelData {
 public:
  // The hero whose skills are listed; none: the open run's hero.
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  // The pause menu's layout.
  bool IsSettingLayout = false;
};

namespace UI::UISkillsLearned {

// One icon of the list.
class SkillItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "SkillItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::GameObject* isUpgradeImage = nullptr;
  engine::ui::Image* SkillIcon = nullptr;
  engine::ui::Image* FrameIcon = nullptr;
  MyButton* FrameButton = nullptr;

  void SetData(const SkillData& skill);
  void ResetState();
  engine::Tween PlayAnimationOfScale();
  void AddClickEvent(std::function<void()> action);
  void OnRecycle() override;
};

// The name and description of the tapped skill.
class SkillTipsBubble : public engine::Component {
 public:
  engine::GameObject* SkillNameBar = nullptr;
  MyText* SkillName = nullptr;
  MyText* SkillDes = nullptr;

  void SetData(const SkillData& skill);
  // Pops the bubble up with its foot at that world point.
  void SetPositionAt(engine::Vec3 world);

 protected:
  void OnDestroy() override;
};

}  // namespace UI::UISkillsLearned

class UISkillsLearned : public UIBaseOf<UISkillsLearnedData> {
 public:
  static constexpr std::string_view Name = "UISkillsLearned";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The sound switch's icons: on, off.
  static constexpr std::array<std::string_view, 2> audioIcons{"Icon_Sound_On", "Icon_Sound_Off"};

  bool _nowCloseAudioState = false;
  float _defaultGameSpeed = 1;

  engine::ui::Graphic* Mask = nullptr;
  UIFullScreenPanel* MaskClick = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::RectTransform* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  UI::UISkillsLearned::SkillTipsBubble* SkillTipsBubble = nullptr;
  UIReBuildLayout* BubbleLayout = nullptr;
  UIFullScreenPanel* BubbleMask = nullptr;
  engine::GameObject* CloseText = nullptr;
  engine::GameObject* ResumeButton = nullptr;
  MyButton* ButtonBody = nullptr;
  engine::ui::Image* BlackMask = nullptr;
  MyButton* VolumeSwitch = nullptr;
  engine::ui::Image* VolumeIcon = nullptr;
  MyButton* HomeSwitch = nullptr;

  // Opens the list of the hero's learned skills (not the pause layout) over
  // whatever is up; a second open while one is shown changes nothing.
  static void Show(::Ostrel::CharacterBase* hero);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Init();
  void InitSettingLayout();
  void OnResumeClick();
  void OnVolumeClick();
  void OnHomeClick();
  void ShowBubble(UI::UISkillsLearned::SkillItem* item, const SkillData& skill);
  // The list's icons, in order.
  const std::vector<UI::UISkillsLearned::SkillItem*>& Items() const { return items_; }
  // The skills the list shows: every owned one but the weapon, pet,
  // artifact, mount and traveler skills, in the hero's order.
  static std::vector<std::shared_ptr<SkillData>> ListedSkills(const CharacterBase& hero);

 private:
  void RefreshVolumeIcon();
  std::vector<UI::UISkillsLearned::SkillItem*> items_;
  int resumeListener_ = 0, volumeListener_ = 0, homeListener_ = 0;
  bool resuming_ = false;
};

class UISkillsLearnedTipsData : public UIPanelData {};

// Asks before the run is given up.
class UISkillsLearnedTips : public UIBaseOf<UISkillsLearnedTipsData> {
 public:
  static constexpr std::string_view Name = "UISkillsLearnedTips";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Graphic* Mask = nullptr;
  UIFullScreenPanel* MaskClick = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* ConfirmButton = nullptr;
  MyButton* CancleButton = nullptr;
  MyButton* CloseButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void Confirm();

 private:
  int confirmListener_ = 0, cancelListener_ = 0, closeListener_ = 0;
};

}  // namespace Ostrel
