#pragma once
// A drop-down: a caption showing the chosen option; a tap opens a list of
// the options over everything (behind it a full-screen blocker that closes it).
#include <string>
#include <vector>

#include "engine/gfx/sprite.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    const gfx::Sprite* image = nullptr;
  };

  const std::vector<OptionData>& options() const { return options_; }
  void set_options(std::vector<OptionData> o);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& opts);

  int value() const { return value_; }
  // Clamped to the options; fires onValueChanged on a change.
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  UIEvent<int>& onValueChanged() { return onValueChanged_; }

  Text* captionText() const { return caption_.Get(); }
  void set_captionText(Text* t);
  Image* captionImage() const { return captionImage_.Get(); }
  void set_captionImage(Image* i);
  // Height of one row of the list; the drop-down's own height when 0.
  float itemHeight() const { return itemHeight_; }
  void set_itemHeight(float h) { itemHeight_ = h; }
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return list_.Alive(); }
  // The open list's root (null when closed); rows are its children in option order.
  GameObject* listObject() const { return list_.Get(); }

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  std::vector<OptionData> options_;
  int value_ = 0;
  float itemHeight_ = 0;
  Weak<Text> caption_;
  Weak<Image> captionImage_;
  Weak<GameObject> list_, blocker_;
  UIEvent<int> onValueChanged_;
};

}  // namespace engine::ui
