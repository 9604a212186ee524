#pragma once
// One timed status or buff on a fighter: a copy of its battle-buff row with
// its stacks, its start round and the attribute change it has applied, so
// that taking it off gives back exactly that.
#include "data/skills/skill_lifecycle_data.h"

namespace Ostrel {

struct BuffData {
  BattleBuffData Data;
  int Count = 0;
  int StartRound = 0;
  int ContinueRound = 0;
  int MaxCount = 0;
  float Atk = 0;
  float TempValue = 0;
  float TempValue2 = 0;

  BuffData() = default;
  // The row of id (an empty row, with an error logged, when the table has
  // none), with the extras on its stack limit and its rounds.
  BuffData(BattleBuffID id, int maxcountEx, int continueroundEx);

  BattleBuffID BuffID() const { return Data.BuffID(); }

  // Stacks up to the limit; every call restarts the duration.
  void Add(int startRound, int count);
  void Add(int startRound, int count, float atk);
  // A value-carrying stack: false (and the value kept) when the limit refuses it.
  bool Add(float tempValue, int startRound, int count);
  bool Add(float tempValue1, float tempValue2, int startRound, int count);
};

}  // namespace Ostrel
