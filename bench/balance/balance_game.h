#pragma once
// One headless game for the balance bench: booted on a fresh save of its
// own, it plays whole runs through the run screen the way a player taps it
// (every choice made by a seeded policy) and, for a growing account, spends
// what the runs brought on talents and equipment between them.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace Ostrel {
class UIBase;
}

namespace balance {

// How the player picks skills and answers the encounters.
enum class Policy {
  First,  // always the first card and the first answer
  Power,  // the card of the highest power, the answers a careful player gives
  Random  // any card, any answer
};

const char* PolicyName(Policy policy);
// The data folder the games read (the source tree's by default).
std::string& DataDir();
// The IDs of the catalogue skills of a SkillType, read from the data folder.
std::vector<std::string> SkillsOfType(int type);

struct RunResult {
  int chapter = 0;  // 1-based
  bool won = false;
  bool stuck = false;  // the run neither ended nor moved within its time
  int dayReached = 0;  // the settlement's day
  int days = 0;        // of the chapter
  float powerAtStart = 0;
  std::map<std::string, int> rewards;  // the run's totals by reward ID
};

class BalanceGame {
 public:
  // A fresh account (a returning player's save: no first-launch story),
  // the game's random source seeded with seed, the policy's own with it too.
  BalanceGame(std::uint64_t seed, Policy policy);
  ~BalanceGame();
  BalanceGame(const BalanceGame&) = delete;
  BalanceGame& operator=(const BalanceGame&) = delete;

  // The highest chapter on offer (0-based), as home's Start plays it.
  int OfferedLevel() const;
  // Pretends the chapters before level are won (the account otherwise fresh).
  void PassLevelsBefore(int level);
  // Plays one run of the level to its settlement and claims it; energy is
  // topped up first, as hours between runs would.
  RunResult PlayRun(int level);
  // The next run's hero starts with this catalogue skill (the skill probe).
  void GiveAtStart(std::string skillID) { startSkill_ = std::move(skillID); }
  // Spends coins on talents, keys and diamonds on equipment chests, wears
  // the strongest items and raises what is worn, as far as the unlocked
  // systems allow.
  void SpendRewards();

 private:
  void Frame();
  bool DrivePanels();
  bool Answer(Ostrel::UIBase* top);
  bool DriveRunScreen();
  int Pick(int count, const double* powers);
  bool Coin(int percentTrue);

  std::string saveDir_;
  std::string startSkill_;
  Policy policy_;
  std::mt19937_64 rng_;
  int sinceAction_ = 0;  // frames the same unknown pop-up has been up
  const void* waitingOn_ = nullptr;
  const void* lookingAt_ = nullptr;  // the topmost pop-up and how long it has been up
  int lookFrames_ = 0;
  const void* reviveAsked_ = nullptr;  // the revive prompt already answered with the advert
};

}  // namespace balance
