#pragma once
// A lucky counter without a button, for the pop-ups that spend one.
#include "run/merchant/ui_adv_wheel.h"

namespace testsupport {

class CounterStub : public Ostrel::LuckyCounterAccess {
 public:
  CounterStub(int count, int max) : count_(count), max_(max) {}
  bool CanUse() const override { return count_ >= max_; }
  bool ToUse() override {
    if (!CanUse()) return false;
    count_ = 0;
    return true;
  }
  int Count() const override { return count_; }
  int MaxCount() const override { return max_; }

 private:
  int count_, max_;
};

}  // namespace testsupport
