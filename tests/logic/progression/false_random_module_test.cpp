// Rolls that remember their streaks: the chance after failures and successes, base chances fixed
// by the first roll of a name, and the one draw each roll takes.

#include "logic/progression/false_random_module.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/core/formats/format_test_util.h"

namespace cairn {
namespace {

using formats_test::FromHexAs;
using formats_test::HexOf;

// The draws a seeded generator gives, as the module turns them into floats.
std::vector<float> Draws(int32_t seed, size_t count) {
  SharedLogicRandom random;
  random.ResetBySeed(seed);
  std::vector<float> out;
  for (size_t i = 0; i < count; ++i) out.push_back(random.NextFloat(0.0f, 1.0f));
  return out;
}

// The chance of the next roll, as the module computes it.
float Chance(float base, int32_t failures, int32_t successes) {
  float chance = base + base * static_cast<float>(failures);
  return chance * (1.0f + static_cast<float>(successes) * -0.1f);
}

// Replays a named random against the generator's own draws: every answer is roll < chance, and
// the streaks move as the answers say.
TEST(FalseRandom, EachRollComparesOneDrawWithTheStreakAdjustedChance) {
  for (float base : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    SCOPED_TRACE(base);
    SharedLogicRandom random;
    random.ResetBySeed(1234);
    FalseRandomModule module(random);
    const std::vector<float> draws = Draws(1234, 200);
    int32_t failures = 0;
    int32_t successes = 0;
    for (float draw : draws) {
      const bool want = draw < Chance(base, failures, successes);
      ASSERT_EQ(module.GetRandomTemporary("chest", base), want);
      failures = want ? 0 : failures + 1;
      successes = want ? successes + 1 : 0;
      ASSERT_EQ(module.TemporaryRandomObjects()[0].RandomCounter, failures);
      ASSERT_EQ(module.TemporaryRandomObjects()[0].SuccessResultInARow, successes);
    }
  }
}

// What the replay above holds the module to, at the streaks that matter.
TEST(FalseRandom, StreaksMoveTheChanceAsDesigned) {
  EXPECT_EQ(Chance(0.25f, 3, 0), 1.0f) << "three failures of a quarter chance: a sure roll";
  EXPECT_EQ(Chance(0.5f, 1, 0), 1.0f);
  EXPECT_EQ(Chance(0.5f, 0, 10), 0.0f) << "ten successes in a row: no chance";
  EXPECT_EQ(Chance(0.0f, 50, 0), 0.0f);

}

TEST(FalseRandom, TheFirstRollOfANameFixesItsBaseChanceAndNamesAreCaseSensitive) {
  SharedLogicRandom random;
  random.ResetBySeed(99);
  FalseRandomModule module(random);
  module.GetRandomTemporary("Chest", 0.3f);
  module.GetRandomTemporary("Chest", 0.9f);
  module.GetRandomTemporary("chest", 0.6f);
  const auto& records = module.TemporaryRandomObjects();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].RandomId, "Chest");
  EXPECT_EQ(records[0].StartRandomValue, 0.3f);
  EXPECT_EQ(records[1].RandomId, "chest");
  EXPECT_EQ(records[1].StartRandomValue, 0.6f);
  // Three rolls, three draws.
  SharedLogicRandom same;
  same.ResetBySeed(99);
  for (int i = 0; i < 3; ++i) same.NextDouble();
  EXPECT_EQ(random.NextDouble(), same.NextDouble());
}

TEST(FalseRandom, TheRandomRecordIsAFloatAndACounter) {
  EXPECT_EQ(HexOf(RandomObject{0.25f, 4}), "92 ca 3e 80 00 00 04");
  const auto read = FromHexAs<RandomObject>("92 ca 3e 80 00 00 04");
  EXPECT_EQ(read.StartRandomValue, 0.25f);
  EXPECT_EQ(read.RandomCounter, 4);
}

}  // namespace
}  // namespace cairn
