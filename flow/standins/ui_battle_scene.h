#pragma once
// The run screen as the launch and the level flow see it: it opens with the
// level to play and, when it closes, the run is over and the home screen
// shows again. A stand-in: the run screen itself (run/) replaces it and
// brings the days, the fights and the result.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class MyButton;
class MyText;

class UIBattleSceneData : public UIPanelData {
 public:
  // Index of the level to play; the first launch passes 0.
  int Level = 0;
};

class UIBattleScene : public UIBaseOf<UIBattleSceneData> {
 public:
  static constexpr std::string_view Name = "UIBattleScene";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* txtLevel = nullptr;
  MyButton* btnBack = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void ClearUIComponents() override;
};

}  // namespace Ostrel
