#pragma once
// The pooled reward cell: a frame by quality, the icon, the amount, and the
// equipment (SSR mark, part badge) and album (statue) variants. A tap on a
// plain item explains it in the owned-amount bubble; equipment, pets and
// album items do nothing here (their screens explain them).
#include <array>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

class UIRewardItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIRewardItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 180;

  RewardData rewardData;
  // By equipment frame level 0..5.
  std::array<const engine::gfx::Sprite*, 6> frameSprites{};
  std::array<const engine::gfx::Sprite*, 6> equipTypeContainerSprites{};
  // By equipment part number minus 1.
  std::vector<const engine::gfx::Sprite*> equipTypeSprites;

  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* ValueText = nullptr;
  engine::GameObject* SuperIcon = nullptr;
  engine::ui::Image* EquipTypeContainer = nullptr;
  engine::ui::Image* EquipTypeIcon = nullptr;
  engine::GameObject* PetCollectible = nullptr;
  engine::ui::Image* PetIcon = nullptr;

  // Frame level of an equipment quality: 0..2 as they are, 3 for 3-5, 4 for
  // 6-9, 5 from 10 on.
  static int FrameLevel(int quality);

  // Fills the cell; bgSize is the scale of the frame.
  void Init(const RewardData& reward, float bgSize);
  void SetIcon(const engine::gfx::Sprite* sprite);
  void SetIcon(std::string_view iconName);
  void SetFrameIcon(const engine::gfx::Sprite* sprite);
  void SetFrameIcon(std::string_view frameName);
  void SetValue(std::string_view text);
  // Activates the cell and pops it to full size.
  void DoStartAnimation();
  // A tap on the cell as the player would make it.
  void OnClick();

  void OnRecycle() override;

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::Weak<MyButton> button_;
  int clickListener_ = 0;
};

}  // namespace Ostrel
