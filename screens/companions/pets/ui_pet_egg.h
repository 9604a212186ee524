#pragma once
// One egg button of the yard's egg table: how many pets a draw gives, its
// price in eggs (or in diamonds when the eggs are short) or its advert views
// left, and the bubble that cycles the draw's multiple. A tap opens the hatch.
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class MyButton;
class MyText;

class UIPetEgg : public engine::Component {
 public:
  std::vector<int> drawMultiple;
  int drawMultipleIndex = 0;
  int drawCount = 35;
  int costEgg = 30;
  // Diamonds at multiple 1; 0 or less makes an advert egg.
  int needStep = 600;
  bool _canGet = false;
  // The price icons' colours stand in for the sprites: eggs, diamonds.
  std::array<engine::Color, 2> needIconColors{};

  MyButton* Bg = nullptr;
  MyText* RewardCountText = nullptr;
  MyText* NeedCountText = nullptr;
  engine::ui::Image* NeedIcon = nullptr;
  engine::GameObject* RedPoint = nullptr;
  MyButton* Bubble = nullptr;
  MyText* BubbleCount = nullptr;

  bool IsAdv() const { return needStep <= 0; }
  int Multiple() const;
  int NowDrawCount() const { return drawCount * Multiple(); }
  int NowNeedCount() const { return needStep * Multiple(); }
  int NowCostCount() const { return costEgg * Multiple(); }

  void ReflushPanel();
  void ReflushUIBubble();
  void OnBubbleClick();
  void OnEggClick();
  void EnableRedPoint(bool on);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OpenDraw(bool isAds) const;
  bool wired_ = false;
};

}  // namespace Ostrel
