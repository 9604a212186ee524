#pragma once
// The pooled cell of one pet: its icon in its rarity frame, its level, the
// deployed mark and the selection frame. The yard's deploy list and the pet
// list's strip use it; the owner gives it its tap.
#include <functional>
#include <string_view>

#include "core/pool/pool_obj.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
struct PetData;

class UIPetItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIPetItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 180;

  PetData* petData = nullptr;
  MyButton* Bg = nullptr;
  engine::GameObject* SelectFrame = nullptr;
  engine::ui::Image* FrameBg = nullptr;
  engine::GameObject* Perfect = nullptr;
  engine::GameObject* BlackMaskContainer = nullptr;  // may be missing
  MyText* LevelValue = nullptr;                      // may be missing
  LocalizationText* BlackMaskText = nullptr;
  engine::ui::Image* PetIcon = nullptr;
  engine::GameObject* RedPoint = nullptr;

  void SetData(PetData* data);
  void EnableSelectFrame(bool on);
  void EnableRedPoint(bool on);
  // Replaces every earlier tap action.
  void AddClickEvent(std::function<void(UIPetItem&)> action);
  // The pop-in: scales from 0 to the cell's scale in 0.2 s.
  void DoAnimation();

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  void ClearClick();
};

}  // namespace Ostrel
