#pragma once
// What follows a forge combine: the blacksmith hammers once, then hands
// over to the success pop-up (a manual combine) or to the forge's callback
// (a quick craft). The success pop-up shows the raised item and the lines
// the step added, and closes on a tap once its entrance is over.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class EquipDesBar;
class MyText;
class UIFullScreenPanel;
class UIEquipSynthesisItem;
struct EquipmentData;

class UIEquipSynthesisFarrierData : public UIPanelData {
 public:
  // Manual combine: the forge's after-combine step, passed on to the success
  // pop-up; quick craft: opens the reward list.
  std::function<void()> Callback;
  std::shared_ptr<Ostrel::EquipmentData> EquipmentData;
  std::vector<std::pair<std::string, std::string>> DesList;
  bool IsOpenForQuickCraft = false;
};

class UIEquipSynthesisFarrier : public UIBaseOf<UIEquipSynthesisFarrierData> {
 public:
  static constexpr std::string_view Name = "UIEquipSynthesisFarrier";
  static constexpr std::string_view kSkeleton = "UIEquipSynthesisFarrier";
  static constexpr std::string_view kHammer = "hammer";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::anim::SkeletonFigure* Figure = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // It plays through; the back button does not cut it short.
  bool ClosesOnBack() const override { return false; }

 private:
  void OnComplete();

  engine::anim::TrackEntryPtr entry_;
  int handler_ = 0;
};

class UIEquipSynthesisSuccessData : public UIPanelData {
 public:
  std::function<void()> CallBack;
  std::shared_ptr<Ostrel::EquipmentData> EquipmentData;
  std::vector<std::pair<std::string, std::string>> DesList;
};

class UIEquipSynthesisSuccess : public UIBaseOf<UIEquipSynthesisSuccessData> {
 public:
  static constexpr std::string_view Name = "UIEquipSynthesisSuccess";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The editor's lines; a longer description gets more.
  static constexpr int kBars = 3;
  static constexpr float kBarWidth = 760;
  static constexpr float kFirstBar = 0.2f;
  static constexpr float kBarStep = 0.12f;

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* TopBar = nullptr;
  UIEquipSynthesisItem* Item = nullptr;
  MyText* EquipName = nullptr;
  engine::GameObject* EffectList = nullptr;
  UIFullScreenPanel* ClickToCloseMask = nullptr;
  std::vector<EquipDesBar*> bars;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // The entrance is over: a tap closes it.
  bool CanClose() const { return closable_; }
  // Seconds from opening until a tap closes it.
  float EntranceSeconds() const;

 private:
  void InitData();
  void DoAnimationPrev();
  void DoAnimation();
  void OnTap();

  bool closable_ = false;
  bool closing_ = false;
};

}  // namespace Ostrel
