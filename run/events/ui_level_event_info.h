#pragma once
// One message card of the run screen's card list: a day header and a text.
// The result, change and reward lines of the cards are later work; a card
// here shows its header and message.
#include <string>
#include <string_view>

#include "core/pool/pool_obj.h"

namespace Ostrel {

class CharacterBase;
class MyText;

class UILevelEventInfo : public PoolObj {
 public:
  static constexpr std::string_view Name = "UILevelEventInfo";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* txtDay = nullptr;
  MyText* txtMsg = nullptr;
  CharacterBase* Player = nullptr;

  // day 0 or less shows no header.
  void ShowMsgInfo(int day, const std::string& msg, float scale = 1);
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace Ostrel
