#pragma once
// The lower part of the hero screen: the bottom bar (back and the enhance and
// blessing tabs) and the enhance panel with its level and star pages, each
// listing the hero's ten milestones. The level-up, one-click and star-up
// operations are the hero screen's (ui_role.h); the panel only shows.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UINode;
class UIRole;
struct TravelerData;

class UIRoleBottomBar : public engine::Component {
 public:
  MyButton* BackButton = nullptr;
  MyButton* EnhanceButton = nullptr;
  engine::GameObject* EnhanceRedPoint = nullptr;
  MyButton* BlessingButton = nullptr;
  engine::GameObject* BlessingRedPoint = nullptr;
  std::function<void()> EnhanceEvent;
  std::function<void()> BlessingEvent;

  void Init(std::function<void()> enhanceEvent, std::function<void()> blessingEvent);
  // Builds the whole bottom area of the hero screen under root (the enhance
  // and blessing panels, then the bar over them) and binds the screen's parts.
  static void Build(UINode& root, UIRole* panel);

 protected:
  void OnDestroy() override;

 private:
  int enhanceListener_ = 0;
  int blessingListener_ = 0;
};

// A level milestone: its text, and a lock with the level until it is reached.
class LevelBar : public engine::Component {
 public:
  engine::ui::Image* Bg = nullptr;
  MyText* DesText = nullptr;
  engine::GameObject* UnlockIcon = nullptr;
  MyText* UnLockLvText = nullptr;
  engine::GameObject* UnlockMask = nullptr;

  void SetData(int targetLv, int lv, std::string_view text);
  static LevelBar* Make(UINode& parent, std::string name);
};

// A star milestone: its text, masked until the star is reached.
class StarBar : public engine::Component {
 public:
  engine::ui::Image* Bg = nullptr;
  MyText* StarText = nullptr;
  MyText* DesText = nullptr;
  engine::GameObject* UnlockMask = nullptr;

  void SetData(int targetStar, int star, std::string_view text);
  static StarBar* Make(UINode& parent, std::string name);
};

class EnhancePanel : public engine::Component {
 public:
  static constexpr int kBars = 10;

  MyButton* LevelToggle = nullptr;
  MyButton* StarToggle = nullptr;
  engine::RectTransform* LevelText = nullptr;
  engine::RectTransform* StarText = nullptr;
  engine::GameObject* LevelRedPoint = nullptr;
  engine::GameObject* StarRedPoint = nullptr;
  engine::GameObject* objLevelPanel = nullptr;
  engine::GameObject* objStarPanel = nullptr;
  std::array<LevelBar*, kBars> LevelBars{};
  std::array<StarBar*, kBars> StarBars{};
  Ostrel::TravelerData* TravelerData = nullptr;
  std::function<void(bool)> LevelEvent;
  std::function<void(bool)> StarEvent;

  void InitEvent(std::function<void(bool)> levelEvent, std::function<void(bool)> starEvent);
  void DoEnterAnimation();
  void DoExitAnimation();
  void RefreshLevel();
  void RefreshStar();
  // The pages as the tabs' buttons show them.
  void OnLevelButton();
  void OnStarButton();
  bool IsLevelPage() const { return levelOn_; }
  bool IsStarPage() const { return starOn_; }
  engine::RectTransform* Rect();

  static EnhancePanel* Make(UINode& parent, std::string name);

 protected:
  void OnDestroy() override;

 private:
  void SetToggles(bool level);

  bool wired_ = false;
  bool levelOn_ = false;
  bool starOn_ = false;
  int levelListener_ = 0;
  int starListener_ = 0;
  engine::RectTransform* rect_ = nullptr;
};

}  // namespace Ostrel
