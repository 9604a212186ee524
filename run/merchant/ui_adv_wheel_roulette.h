#pragma once
// The skill roulette behind the fortune wheel's skill sectors: a reel of
// skill faces that spins along a speed curve and stops with the skill drawn
// at opening in its middle; then the prize panel shows it. Closing the prize
// grants the skill (or levels it up when the hero holds it).
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
struct SkillData;
struct WheelReward;

namespace UI::UIAdvWheelRoulette {

class RouletteItem : public engine::Component {
 public:
  float speed = 1;
  bool run = false;
  float topPositionY = 0;
  float bottomPositionY = 0;
  float sourcePositionY = 0;
  engine::ui::Image* Icon = nullptr;
  engine::GameObject* IsUpgrade = nullptr;
  engine::ui::Image* image = nullptr;
  std::vector<std::function<void(RouletteItem*)>> _resetPositionAction;

  void StartToScroll();
  void AddResetPositionEvent(std::function<void(RouletteItem*)> action) {
    _resetPositionAction.push_back(std::move(action));
  }
  void SetIcon(const engine::gfx::Sprite* sprite);
  void SetFrame(const engine::gfx::Sprite* sprite);
  void SetIsUpgrade(bool on);
  // Shows a skill on the face.
  void Show(const SkillData& skill);
  float Girth() const { return girth_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float girth_ = 1;
};

}  // namespace UI::UIAdvWheelRoulette

class UIAdvWheelRouletteData : public UIPanelData {
 public:
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  std::shared_ptr<::Ostrel::WheelReward> WheelReward;
  bool IsLegendary = false;
};

class UIAdvWheelRoulette : public UIBaseOf<UIAdvWheelRouletteData> {
 public:
  using RouletteItem = UI::UIAdvWheelRoulette::RouletteItem;
  static constexpr std::string_view Name = "UIAdvWheelRoulette";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::vector<RouletteItem*> items;
  engine::AnimationCurve curve;
  std::vector<std::shared_ptr<SkillData>> skillList;
  float duration = 5;
  float speed = 0;
  int _targetIndex = 0;
  bool _isEnd = false;

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;

  // The candidates for a hero holding held: five Legend skills, or Normal and
  // Legend ones merged at random until either list runs out.
  static std::vector<std::shared_ptr<SkillData>> Candidates(bool legendary, const ::Ostrel::CharacterBase* hero);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

 protected:
  void Update() override;

 private:
  void EndAction(RouletteItem* face);
  bool spinning_ = false;
  float elapsed_ = 0;
  bool prizeOpened_ = false;
};

class UIAdvWheelRouletteRewardData : public UIPanelData {
 public:
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  std::shared_ptr<::Ostrel::SkillData> SkillData;
};

class UIAdvWheelRouletteReward : public UIBaseOf<UIAdvWheelRouletteRewardData> {
 public:
  static constexpr std::string_view Name = "UIAdvWheelRouletteReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::array<engine::Color, 3> quiltyBarSprites{};
  std::array<engine::Color, 3> containerPanelSprites{};
  static constexpr std::array<std::string_view, 3> _quiltyKeys = {"普通", "传说", "神话"};

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::RectTransform* TopBar = nullptr;
  engine::ui::Image* ContentPanel = nullptr;
  MyText* TitleText = nullptr;
  MyText* DesText = nullptr;
  engine::ui::Image* IconContainer = nullptr;
  engine::GameObject* IsUpgrade = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* QualityBar = nullptr;
  MyText* QualityText = nullptr;
  MyButton* ContinueButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }
};

}  // namespace Ostrel
