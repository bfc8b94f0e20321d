// Weighted dice tables: the golden draws every later roll depends on, one random number per
// draw, rounding halves to even, the walk in stored order, fallbacks and unit equality.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random/shared_logic_random.h"
#include "logic/items/dice_table.h"
#include "logic/items/drop_defs.h"

namespace cairn {
namespace {

SharedLogicRandom Seeded(int32_t seed) {
  SharedLogicRandom r;
  r.ResetBySeed(seed);
  return r;
}

AbstractDiceTable<WithIdDiceUnit> TableOf(const std::vector<WithIdDiceUnit>& units) {
  AbstractDiceTable<WithIdDiceUnit> table;
  for (const auto& unit : units) table.AddUnit(unit);
  return table;
}

// Units a 1, b 2, c 0.5 (total 3.5) and the same units the other way round, drawn with the
// generator seeded as each command seeds it: the rounded draw and the unit of each order.
TEST(DiceTable, GoldenDrawsForFixedSeeds) {
  struct Case {
    int32_t Seed;
    float Rounded;
    const char* Forward;   // a, b, c
    const char* Backward;  // c, b, a
  };
  const Case cases[] = {
      {0, 2.54f, "b", "a"},  {1, 0.87f, "a", "b"},  {2, 2.70f, "b", "a"},  {3, 1.03f, "b", "b"},
      {4, 2.86f, "b", "a"},  {5, 1.18f, "b", "b"},  {6, 3.01f, "c", "a"},  {7, 1.34f, "b", "b"},
      {8, 3.17f, "c", "a"},  {9, 1.50f, "b", "b"},  {10, 3.33f, "c", "a"}, {11, 1.66f, "b", "b"},
      {1000, 0.53f, "a", "b"}, {1766800000, 2.92f, "b", "a"},
  };
  const auto forward = TableOf({{"a", 1}, {"b", 2}, {"c", 0.5f}});
  const auto backward = TableOf({{"c", 0.5f}, {"b", 2}, {"a", 1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Seed);
    SharedLogicRandom raw = Seeded(c.Seed);
    EXPECT_EQ(forward.GetRandomValue(raw, forward.GetTotalWeight()), c.Rounded);
    SharedLogicRandom r1 = Seeded(c.Seed);
    EXPECT_EQ(forward.Dice(r1).Id, c.Forward);
    SharedLogicRandom r2 = Seeded(c.Seed);
    EXPECT_EQ(backward.Dice(r2).Id, c.Backward);
  }
}

// Every draw takes exactly one number, whatever the table holds: the next number after it is
// the generator's second one.
TEST(DiceTable, EveryDrawTakesOneNumberEvenFromAnEmptyTable) {
  struct Case {
    const char* Name;
    std::vector<WithIdDiceUnit> Units;
    std::string Expected;
  };
  const Case cases[] = {
      {"empty", {}, ""},
      {"one unit of weight 0", {{"only", 0}}, "only"},
      {"one unit", {{"only", 5}}, "only"},
      {"three units", {{"a", 1}, {"b", 2}, {"c", 0.5f}}, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SharedLogicRandom r = Seeded(0);
    const WithIdDiceUnit unit = TableOf(c.Units).Dice(r);
    EXPECT_EQ(unit.Id, c.Expected);
    if (c.Units.empty()) {
      EXPECT_EQ(unit.Weight, 0.0f);
    }
    SharedLogicRandom reference = Seeded(0);
    reference.NextDouble();
    EXPECT_EQ(r.NextDouble(), reference.NextDouble());
  }
  AbstractDiceTable<NumberDiceUnit> counts;
  SharedLogicRandom r = Seeded(3);
  EXPECT_EQ(counts.Dice(r), (NumberDiceUnit{0, 0}));
  AbstractDiceTable<const RootDiceDef*> rows;
  EXPECT_EQ(rows.Dice(r), nullptr);
}

// Draws are rounded to two decimals, halves to even, in double; a draw that rounds up to the
// total passes every running sum and falls back to the first unit.
TEST(DiceTable, RoundedDrawsWalkTheRunningSums) {
  struct Case {
    float Raw;
    float Rounded;
  };
  const Case rounding[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {0.994f, 0.99f}, {0.995f, 1.0f},
                           {2.5f, 2.5f},    {1.005f, 1.0f},  {0.0f, 0.0f}};
  for (const Case& c : rounding) EXPECT_EQ(RoundDiceDraw(c.Raw), c.Rounded) << c.Raw;

  // Weights 1 and 3: [0, 1) the first, [1, 4) the second, 4 itself the first again. The walk
  // compares the rounded draw with each running sum; the seeds give draws on both sides.
  const auto table = TableOf({{"one", 1}, {"three", 3}});
  int first = 0;
  int second = 0;
  for (int32_t seed = 0; seed < 40; ++seed) {
    SharedLogicRandom probe = Seeded(seed);
    const float x = table.GetRandomValue(probe, 4.0f);
    SharedLogicRandom r = Seeded(seed);
    const std::string picked = table.Dice(r).Id;
    EXPECT_EQ(picked, x < 1.0f || x >= 4.0f ? "one" : "three") << x;
    (picked == "one" ? first : second)++;
  }
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
}

TEST(DiceTable, EqualUnitsAreHeldOnceAndRecordsByIdentity) {
  AbstractDiceTable<WithIdDiceUnit> ids;
  ids.AddUnit({"quest", 1});
  ids.AddUnit({"quest", 1});
  EXPECT_EQ(ids.Units().size(), 1u) << "the same id and weight once";
  ids.AddUnit({"quest", 2});
  EXPECT_EQ(ids.Units().size(), 2u) << "another weight is another unit";
  ids.RemoveUnit({"none", 1});
  EXPECT_EQ(ids.Units().size(), 2u);
  ids.RemoveUnit({"quest", 1});
  ASSERT_EQ(ids.Units().size(), 1u);
  EXPECT_EQ(ids.Units()[0].Weight, 2.0f);

  // Two rows alike in every field are two units; removing one leaves the other.
  RootDiceDef a;
  a.DropId = "same";
  a.Weight = 1;
  RootDiceDef b = a;
  AbstractDiceTable<const RootDiceDef*> rows;
  rows.AddUnit(&a);
  rows.AddUnit(&b);
  rows.AddUnit(&a);
  EXPECT_EQ(rows.Units().size(), 2u);
  rows.RemoveUnit(&a);
  ASSERT_EQ(rows.Units().size(), 1u);
  EXPECT_EQ(rows.Units()[0], &b);
  EXPECT_EQ(rows.GetTotalWeight(), 1.0f);
}

}  // namespace
}  // namespace cairn
