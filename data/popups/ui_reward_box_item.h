#pragma once
// One candidate of a reward box: its frame, icon (or statue for an album
// item) and amount; in the choose-one popup also a toggle that selects it.
// A tap on the frame explains the item.
#include <functional>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "data/tables/reward_tables.h"

namespace engine::ui {
class Image;
class Toggle;
class ToggleGroup;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;

class UIRewardBoxItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIRewardBoxItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kWidth = 190, kHeight = 250;

  ::Ostrel::RewardData RewardData;
  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  engine::GameObject* objCollection = nullptr;
  engine::ui::Image* imgPet = nullptr;
  MyText* txtValue = nullptr;
  engine::ui::Toggle* tlgIsSelect = nullptr;
  std::function<void(const ::Ostrel::RewardData&)> OnSelect;

  void Init(const ::Ostrel::RewardData& reward);
  void Init(const ::Ostrel::RewardData& reward, engine::ui::ToggleGroup* group,
            std::function<void(const ::Ostrel::RewardData&)> onSelect);
  void OnSelectClick(bool on);
  void OnInfoClick();

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  engine::Weak<MyButton> info_;
  int infoListener_ = 0, toggleListener_ = 0;
  bool bound_ = false;
  void Bind();
};

}  // namespace Ostrel
