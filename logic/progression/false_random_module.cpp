/*
 * Keeps one record per name and turns its run of failures or successes into the chance for the
 * next roll.
 */
#include "logic/progression/false_random_module.h"

#include <algorithm>

namespace cairn {

bool FalseRandomModule::GetRandomTemporary(const std::string& randomId, float startValue) {
  auto it = std::find_if(_temporaryRandomObjects.begin(), _temporaryRandomObjects.end(),
                         [&](const TemporaryRandomObject& o) { return o.RandomId == randomId; });
  if (it == _temporaryRandomObjects.end()) {
    _temporaryRandomObjects.push_back({randomId, startValue, 0, 0});
    // The push may reallocate the list, so the iterator is taken afresh.
    it = std::prev(_temporaryRandomObjects.end());
  }
  TemporaryRandomObject& record = *it;
  // In single precision, in this order.
  float chance = record.StartRandomValue + record.StartRandomValue * static_cast<float>(record.RandomCounter);
  // With a base of 0.2, two failures in a row give 0.6 and one success gives 0.18; one of the two
  // counters is always zero.
  chance = chance * (1.0f + static_cast<float>(record.SuccessResultInARow) * -0.1f);
  const float roll = _random->NextFloat(0.0f, 1.0f);
  const bool success = roll < chance;
  if (success) {
    record.RandomCounter = 0;
    ++record.SuccessResultInARow;
  } else {
    ++record.RandomCounter;
    record.SuccessResultInARow = 0;
  }
  return success;
}

}  // namespace cairn
