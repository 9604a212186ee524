#pragma once
// Every pass of the data check, in the order they run. X(Name) is the pass
// function void DataCheck::Check##Name(const DataSet&, ProblemSink&),
// defined in a source of data/check/ (a pass named here and defined nowhere
// fails the link). Add a pass by adding its line and its source.
#include "data/check/check_pass.h"

#define OSTREL_CHECK_PASSES(X) \
  X(Tables)                    \
  X(SkillCatalogue)            \
  X(Texts)                     \
  X(Sprites)                   \
  X(LevelList)

namespace Ostrel::DataCheck {
#define OSTREL_DECLARE_CHECK_PASS(Name) void Check##Name(const DataSet& data, ProblemSink& sink);
OSTREL_CHECK_PASSES(OSTREL_DECLARE_CHECK_PASS)
#undef OSTREL_DECLARE_CHECK_PASS
}  // namespace Ostrel::DataCheck
