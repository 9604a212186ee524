#pragma once
#include <string>
#include <string_view>

#include "core/singleton.h"
#include "engine/core/log.h"

namespace Ostrel {

class TipsManager : public Singleton<TipsManager> {
 public:
  // The one-line toast of already localized text; until the toast widget
  // exists the message goes to the log.
  void ShowTips(std::string_view msg) {
    LastTips = std::string(msg);
    engine::log::Infof("提示: {}", msg);
  }
  std::string LastTips;

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
