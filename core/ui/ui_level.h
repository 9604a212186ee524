#pragma once
// The layer of a panel under the UI root, bottom to top.

namespace Ostrel {

enum class UILevel : int {
  Bg = -2,
  Common = 0,         // the tab screens behind the navigation bar
  PopUI = 2,          // every other screen and pop-up; these make up the pop-up list
  CanvasPanel = 100,  // the overlay above everything
};

inline constexpr UILevel kUILevels[] = {UILevel::Bg, UILevel::Common, UILevel::PopUI, UILevel::CanvasPanel};

constexpr const char* UILevelName(UILevel level) {
  switch (level) {
    case UILevel::Bg: return "Bg";
    case UILevel::Common: return "Common";
    case UILevel::PopUI: return "PopUI";
    case UILevel::CanvasPanel: return "CanvasPanel";
  }
  return "";
}

}  // namespace Ostrel
