#pragma once
// Weighted dice tables: every weighted choice of the logic (drop rows, quest ids, ability rolls,
// counts) draws one unit from such a table with the command's random generator. A draw is fully
// determined by the units, their order and the generator's state, so two cores replaying the
// same command pick the same unit.
//
// A draw takes exactly one number from the generator, whatever the table holds (also when it is
// empty): a caller that draws from a table that may be empty keeps the same sequence as a peer.
// The number is rounded to two decimals, halves to even, before the walk, so a draw can equal
// the total weight; then no running sum exceeds it and the first unit comes back.
//
// Units are values (WithIdDiceUnit, NumberDiceUnit: equal when all fields are equal) or pointers
// to definition records that carry their own weight (equal only when they are the same record;
// the definitions own them). A table never holds two equal units.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/random/shared_logic_random.h"

namespace cairn {

struct WithIdDiceUnit {
  std::string Id;
  float Weight = 0;
  friend bool operator==(const WithIdDiceUnit&, const WithIdDiceUnit&) = default;
};

struct NumberDiceUnit {
  int32_t Count = 0;
  float Weight = 0;
  friend bool operator==(const NumberDiceUnit&, const NumberDiceUnit&) = default;
};

namespace dice_detail {
template <class T>
float WeightOf(const T& unit) {
  if constexpr (std::is_pointer_v<T>) {
    return unit->Weight;
  } else {
    return unit.Weight;
  }
}
}  // namespace dice_detail

// A raw draw rounded as every dice draw is: widened to double, scaled by 100, rounded to the
// nearest integer with halves to even, divided by 100, narrowed back to float.
inline float RoundDiceDraw(float value) {
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

// T is a value unit or a pointer to a record with a float Weight.
template <class T>
class AbstractDiceTable {
 public:
  AbstractDiceTable() = default;
  virtual ~AbstractDiceTable() = default;
  AbstractDiceTable(const AbstractDiceTable&) = default;
  AbstractDiceTable& operator=(const AbstractDiceTable&) = default;

  // The live units in insertion order.
  virtual std::span<const T> Units() const { return _units; }

  // One unit: the first whose running weight sum exceeds the rounded draw; the first unit when
  // none does; the unit type's default (no id, count 0, null) for an empty table.
  virtual T Dice(SharedLogicRandom& r) const {
    const T fallback = _units.empty() ? T{} : _units.front();
    const float total = GetTotalWeight();
    const float x = GetRandomValue(r, total);
    float sum = 0;
    for (const T& unit : _units) {
      sum += dice_detail::WeightOf(unit);
      if (x < sum) return unit;
    }
    return fallback;
  }

  // Appends the unit unless an equal one is in the table.
  virtual void AddUnit(const T& unit) {
    for (const T& held : _units)
      if (held == unit) return;
    _units.push_back(unit);
  }

  // Removes the first equal unit, if any.
  virtual void RemoveUnit(const T& unit) {
    for (auto it = _units.begin(); it != _units.end(); ++it) {
      if (*it == unit) {
        _units.erase(it);
        return;
      }
    }
  }

  // One draw in [0, totalWeight], rounded (see RoundDiceDraw).
  float GetRandomValue(SharedLogicRandom& r, float totalWeight) const {
    return RoundDiceDraw(r.NextFloat(0.0f, totalWeight));
  }

  // The single-precision sum of the weights, in list order.
  float GetTotalWeight() const {
    float total = 0;
    for (const T& unit : _units) total += dice_detail::WeightOf(unit);
    return total;
  }

 private:
  std::vector<T> _units;
};

}  // namespace cairn
