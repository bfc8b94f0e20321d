#pragma once
// A flat and a fractional bonus. Two add part by part; applied to a base value b it gives
// b + b × Pct + Abs, in the order of single-precision operations that each user states.

#include "core/records/record.h"

namespace cairn {

struct AbsPctModificator {
  float Abs = 0;
  float Pct = 0;

  friend AbsPctModificator operator+(const AbsPctModificator& a, const AbsPctModificator& b) {
    return AbsPctModificator{a.Abs + b.Abs, a.Pct + b.Pct};
  }

  CAIRN_RECORD(AbsPctModificator, "CommonModules.AbsPctModificator", Struct, (0, Abs), (1, Pct))
};

}  // namespace cairn
