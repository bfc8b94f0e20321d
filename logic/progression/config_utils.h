#pragma once
// How a configured condition compares a measured value with its configured number.

#include <cstdint>
#include <stdexcept>

#include "core/records/enum.h"

namespace cairn {

enum class CompareType : int32_t {
  None = 0,
  Less = 1,
  LessEqual = 2,
  Equal = 3,
  Greater = 4,
  GreaterEqual = 5,
  NotEqual = 6,
  MultipleOf = 7,
  NotMultipleOf = 8,
};
CAIRN_ENUM(CompareType, "CommonModules.ConfigUtils.CompareType", None, Less, LessEqual, Equal, Greater, GreaterEqual,
           NotEqual, MultipleOf, NotMultipleOf)

// countTo is the measured value, countWith the configured one. A divisor of 0 leaves the
// remainder equal to countTo and -1 divides everything, so neither can fault. None and values
// outside the enum throw std::invalid_argument("Compare Type is not valid!").
inline bool CompareByType(CompareType howCompare, int64_t countTo, int64_t countWith) {
  auto remainderZero = [&] {
    if (countWith == 0) return countTo == 0;
    if (countWith == -1) return true;
    return countTo % countWith == 0;
  };
  switch (howCompare) {
    case CompareType::Less: return countTo < countWith;
    case CompareType::LessEqual: return countTo <= countWith;
    case CompareType::Equal: return countTo == countWith;
    case CompareType::Greater: return countTo > countWith;
    case CompareType::GreaterEqual: return countTo >= countWith;
    case CompareType::NotEqual: return countTo != countWith;
    case CompareType::MultipleOf: return remainderZero();
    case CompareType::NotMultipleOf: return !remainderZero();
    default: throw std::invalid_argument("Compare Type is not valid!");
  }
}

}  // namespace cairn
