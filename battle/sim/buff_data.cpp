/*
 * Tracks the stacks, start round and carried values of one buff, whose limit and duration come
 * from its row plus the extras.
 */
#include "battle/sim/buff_data.h"

#include <algorithm>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"

namespace Ostrel {

BuffData::BuffData(BattleBuffID id, int maxcountEx, int continueroundEx) {
  if (DataManager* data = GameEntry::Data())
    if (auto row = data->GetBattleBuffData(id)) Data = *row;
  MaxCount = Data.MaxCount + maxcountEx;
  ContinueRound = Data.ContinueRound + continueroundEx;
}

void BuffData::Add(int startRound, int count) {
  Count = std::min(Count + count, MaxCount);
  StartRound = startRound;
}

void BuffData::Add(int startRound, int count, float atk) {
  Atk = atk;
  Add(startRound, count);
}

bool BuffData::Add(float tempValue, int startRound, int count) {
  Count += count;
  StartRound = startRound;
  // With a limit of 3 and 2 stacks, adding 2 leaves 3 and returns false: TempValue gains nothing,
  // though StartRound is already renewed.
  if (Count > MaxCount) {
    Count = MaxCount;
    return false;
  }
  TempValue += tempValue;
  return true;
}

// TempValue2 grows only when the first value was accepted, which keeps both in step.
bool BuffData::Add(float tempValue1, float tempValue2, int startRound, int count) {
  if (!Add(tempValue1, startRound, count)) return false;
  TempValue2 += tempValue2;
  return true;
}

}  // namespace Ostrel
