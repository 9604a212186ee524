#pragma once
// The big-luck draw behind the lucky counter's big-luck button. With a full
// counter (spent on opening) the player pulls the reel up to five times;
// every angel or demon card flies into its count panel, and the first panel
// that fills grants its skill through the roulette prize and ends the visit.
// A counter that is not full shows what is missing and a back button only.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/core/math.h"
#include "ids/skill_id.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LuckyCounterAccess;
class MyButton;
class UINode;

namespace UI::UILuckyCounter {
class DrawMachine;
class SpinButton;
}  // namespace UI::UILuckyCounter

namespace UI::LuckyCount {

class BigLuckyCountPanel : public engine::Component {
 public:
  int count = 0;
  // Per icon: its own image and its first child's.
  std::vector<std::array<engine::ui::Image*, 2>> _icons;
  engine::RectTransform* Container = nullptr;

  // Icons below the count in colour, the others grey.
  void SetCount(int n);
  int Count() const { return count; }
  // The icons under Container: the cards that fill the panel.
  int Capacity() const;
  // The next icon to fill (the last one when full; null without icons).
  engine::RectTransform* NowCountRt() const;
  engine::RectTransform* Rt() const { return transform(); }

  // A titled panel of `icons` icons in the given colour on node.
  static BigLuckyCountPanel* BuildInto(UINode& node, std::string_view titleKey, engine::Color color, int icons);

 private:
  void CollectIcons();
};

}  // namespace UI::LuckyCount

namespace UI::UIBigLuckyCount {

class BigLuckyItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "BigLuckyItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The icon's look per card type.
  std::array<engine::Color, 2> sprites{};
  engine::ui::Image* Icon = nullptr;

  void SetData(int type);
};

}  // namespace UI::UIBigLuckyCount

class UIBigLuckyCountData : public UIPanelData {
 public:
  std::shared_ptr<LuckyCounterAccess> LuckyCounterButton;
  int DrawCount = 5;
  // Results fixed in advance (card types); their number replaces DrawCount.
  std::optional<std::vector<int>> DrawResult;
};

class UIBigLuckyCount : public UIBaseOf<UIBigLuckyCountData> {
 public:
  using BigLuckyCountPanel = UI::LuckyCount::BigLuckyCountPanel;
  using BigLuckyItem = UI::UIBigLuckyCount::BigLuckyItem;
  static constexpr std::string_view Name = "UIBigLuckyCount";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The skill a filled panel grants, by card type.
  static constexpr std::array<SkillID, 2> kRewardSkills = {SkillID::三项之力, SkillID::五毒攻击};
  static constexpr float kFlightSeconds = 0.5f;
  static constexpr float kEndScale = 0.4f;

  std::array<BigLuckyCountPanel*, 2> _countPanels{};
  engine::Weak<BigLuckyItem> _luckyItem;

  engine::RectTransform* Background = nullptr;
  engine::RectTransform* TitleBar = nullptr;
  BigLuckyCountPanel* AngelPanel = nullptr;
  BigLuckyCountPanel* DemonPanel = nullptr;
  UI::UILuckyCounter::DrawMachine* DrawMachine = nullptr;
  MyButton* BackButton = nullptr;
  UI::UILuckyCounter::SpinButton* SpinButton = nullptr;
  engine::GameObject* NoClickMask = nullptr;

  // The flight's control point: up from the midpoint, turned by `degrees`,
  // as far as begin is from the midpoint.
  static engine::Vec3 ControlPoint(engine::Vec3 begin, engine::Vec3 end, float degrees);
  // The quadratic Bezier point at t, t clamped to [0, 1].
  static engine::Vec3 Bezier(engine::Vec3 begin, engine::Vec3 control, engine::Vec3 end, float t);

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::LockUILucky, EventID::AddLuckyDraw>;
  }
  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // The device's back leaves only where the back button does.
  bool ClosesOnBack() const override;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void DoEntrance();
  void OnLuckyDraw(int type, bool isOver, engine::RectTransform* origin);
  void Landed(int type, bool isOver);
  void OpenReward(int type);
  void Unlock();
  void End();
  void SlideInBackButton();
};

}  // namespace Ostrel
