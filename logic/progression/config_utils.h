#pragma once
// How a configured condition compares a measured value with its configured number.

#include <cstdint>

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

}  // namespace cairn
