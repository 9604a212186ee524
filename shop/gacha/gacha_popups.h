#pragma once
// The gacha screen's pop-ups: the ticket bundles, the event tasks, the rules,
// the odds and the exchange, each opened at the pop-up layer with no data.
// Titled cards that close; stand-ins until their own screens come.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class UIGachaBundle : public UIBase {
 public:
  static constexpr std::string_view Name = "UIGachaBundle";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The screen's blessing dot follows the bundles' uses.
  void OnClose() override;
};

class UIGachaEvent : public UIBase {
 public:
  static constexpr std::string_view Name = "UIGachaEvent";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The screen's task dot follows the claims.
  void OnClose() override;
};

class UIGachaRule : public UIBase {
 public:
  static constexpr std::string_view Name = "UIGachaRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class UIGachaRate : public UIBase {
 public:
  static constexpr std::string_view Name = "UIGachaRate";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class UIGachaExchange : public UIBase {
 public:
  static constexpr std::string_view Name = "UIGachaExchange";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The exchange box wobbles while an offer is affordable: it checks again.
  void OnClose() override;
};

}  // namespace Ostrel
