#pragma once
// One reward of the traveler pass, as far as the red points need it: the
// claim mark it keeps in the store. The pass screen comes with the hero
// screens; the red point reads the same key.
#include <string>

namespace Ostrel {

class UIPassItem {
 public:
  // "TravelPass_" + reward position + "_" + pass level + "_" + "True" (paid
  // lane) or "False" (free lane).
  static std::string ClaimKey(int position, int passLevel, bool paid);
  static bool IsClaimed(int position, int passLevel, bool paid);
  static void MarkClaimed(int position, int passLevel, bool paid);
};

}  // namespace Ostrel
