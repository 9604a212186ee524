#pragma once
// The milestone strip of the gacha screen: six draw-count rewards, each paid
// once when the period's draw count reaches its target, claimed in any
// order; the sixth claim takes 300 off the count and opens them all again.
// Beside it the exchange box, which wobbles while an exchange is affordable.
#include <span>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/pool/pool_obj.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UINaughtyGhost;
struct GachaCountRewardData;
struct RewardData;

namespace UI::UIGacha {

class UIGachaLimitItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIGachaLimitItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The milestone shown.
  const GachaCountRewardData* gachaPrizePoolData = nullptr;
  const RewardData* rewardData = nullptr;

  MyButton* Bg = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* RewardCountText = nullptr;
  MyText* NeedCountText = nullptr;

  void SetData(const GachaCountRewardData& row);
  void OnBgClick();
  // Wobbling: reached and not claimed.
  bool Wobbling() const;

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::ui::Image* frame();
  UINaughtyGhost* ghost();
  engine::ui::Image* _frame = nullptr;
  UINaughtyGhost* _ghost = nullptr;
};

class LimitContainer : public BehaviourEx {
 public:
  std::vector<UIGachaLimitItem*> items;

  engine::RectTransform* ItemScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  MyButton* RewardBox = nullptr;

  void SetData();
  void SetBox();
  // The exchange box wobbles.
  bool BoxWobbling();

  std::span<const EventID> HandledEvents() const override;

 protected:
  void Start() override;
  void DoEvent(int eventID, const EventArgs& args) override;
  void OnDestroyed() override;

 private:
  UINaughtyGhost* ghost();
  UINaughtyGhost* _ghost = nullptr;
};

}  // namespace UI::UIGacha
}  // namespace Ostrel
