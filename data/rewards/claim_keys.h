#pragma once
// The store keys of claim flags that a screen writes and the red points read.
//
// The seven-day login reward: the day of the round that a login day count
// shows, and the key of its claim flag. Claims are kept per round, so the
// days of a later round can be claimed again; the first round keeps the
// key it always had ("HasGetDailyReward" + day).
#include <string>

namespace Ostrel::DailyLogin {

inline constexpr int kDays = 7;

// 1 to 7 for a count above 0 (8 gives 1, 14 gives 7, 15 gives 1); 0 for 0.
constexpr int Day(int loginDays) { return loginDays <= 0 ? 0 : (loginDays - 1) % kDays + 1; }
// 0 for the first seven days, 1 for the next seven, and so on.
constexpr int Round(int loginDays) { return loginDays <= 0 ? 0 : (loginDays - 1) / kDays; }

inline std::string ClaimKey(int loginDays) {
  const int round = Round(loginDays);
  std::string key = "HasGetDailyReward";
  if (round > 0) key += std::to_string(round) + "_";
  return key + std::to_string(Day(loginDays));
}

}  // namespace Ostrel::DailyLogin

namespace Ostrel {

// A reward of the traveler pass: "TravelPass_" + reward position + "_" + the
// row's pass level + "_" + "True" (paid lane) or "False" (free lane).
inline std::string PassClaimKey(int position, int passLevel, bool paid) {
  return "TravelPass_" + std::to_string(position) + "_" + std::to_string(passLevel) + "_" + (paid ? "True" : "False");
}

}  // namespace Ostrel
