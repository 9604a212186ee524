#pragma once
// A milestone tile of the chapter box: the day it stands for (or the
// cleared-chapter text on the last day) and the chapter.
#include "engine/scene/component.h"

namespace Ostrel {

class MyText;

class ChapterInfo : public engine::Component {
 public:
  MyText* txtDay = nullptr;
  MyText* txtLevel = nullptr;

  void Init(int day, int maxDay, int level);
};

}  // namespace Ostrel
