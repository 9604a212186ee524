#pragma once
// The capsule gacha: one or ten draws of treasure silver coins from the ring
// of fifteen prizes, the draw-count milestones, the countdown to the next
// period of seven days, and the ways to the bundles, event tasks, rules, odds
// and exchange. Home's gacha button opens it at the pop-up layer with no
// data; it stands as a full screen all the same (both bars hidden, home
// closed) and reopens home when it closes.
#include <span>
#include <string_view>

#include "core/kernel/behaviour_ex.h"
#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIReBuildLayout;

namespace UI::UIGacha {

class DrawMachine;
class LimitContainer;

// The owned gacha tickets.
class UIGachaDrawContainer : public BehaviourEx {
 public:
  MyText* DrawValue = nullptr;
  void SetData();
  std::span<const EventID> HandledEvents() const override;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;
  void OnDestroyed() override;

 private:
  MyButton* bt();
  MyButton* _bt = nullptr;
};

// The one-draw or the ten-draw: draws when the tickets cover it, else opens the bundles.
class DrawButton : public engine::Component {
 public:
  bool isTen = false;
  MyButton* Bg = nullptr;
  MyText* DrawCountText = nullptr;
  engine::GameObject* TopContainer = nullptr;
  MyText* TopDrawCountText = nullptr;

  int Cost() const { return isTen ? 10 : 1; }
  void OnClick();

 protected:
  void Start() override;
  void OnDestroy() override;
};

class UIGachaBottomBar : public BehaviourEx {
 public:
  MyButton* BackButton = nullptr;
  MyButton* EventButton = nullptr;
  engine::GameObject* EnhanceRedPoint = nullptr;
  MyButton* BundleButton = nullptr;
  engine::GameObject* BlessingRedPoint = nullptr;

  void SetRedPoints();
  std::span<const EventID> HandledEvents() const override;

 protected:
  void Start() override;
  void DoEvent(int eventID, const EventArgs& args) override;
  void OnDestroyed() override;
};

// The countdown to the next period, and the rules behind its tip icon.
class UIGachaTimeContainer : public engine::Component {
 public:
  MyText* TimeText = nullptr;
  MyButton* TipIcon = nullptr;
  void SetTime();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoopTask();
  UIReBuildLayout* rbl();
  UIReBuildLayout* _rbl = nullptr;
  engine::RoutineHandle loop_;
};

}  // namespace UI::UIGacha

class UIGachaData : public UIPanelData {};

class UIGacha : public UIBaseOf<UIGachaData> {
 public:
  static constexpr std::string_view Name = "UIGacha";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  UI::UIGacha::UIGachaDrawContainer* DrawContainer = nullptr;
  UI::UIGacha::UIGachaTimeContainer* TimeContainer = nullptr;
  UI::UIGacha::DrawMachine* DrawMachine = nullptr;
  UI::UIGacha::LimitContainer* LimitContainer = nullptr;
  UI::UIGacha::DrawButton* DrawButton = nullptr;
  UI::UIGacha::DrawButton* DrawButton10 = nullptr;
  UI::UIGacha::UIGachaBottomBar* BottomBar = nullptr;
  engine::GameObject* ClickMask = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // A draw plays through: the back button waits for it.
  bool ClosesOnBack() const override;
  std::span<const EventID> HandledEvents() const override;

  void InitGachaData();
  void InitNavigationBar();
  void InitPanel();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine LoopDo();
  engine::RoutineHandle loop_;
  bool entered_ = false;
};

}  // namespace Ostrel
