/*
 * Checks the vector arithmetic on small hand-computed values, with results compared exactly and
 * not within a tolerance.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "logic/locations/shared_vector3.h"

namespace cairn {
namespace {

// Compares bit patterns, so unlike ==, it tells -0 from 0; halfway from 2 to -2 must give plain 0.
void ExpectVector(const SharedVector3& v, float x, float y, float z) {
  EXPECT_EQ(std::bit_cast<uint32_t>(v.X), std::bit_cast<uint32_t>(x));
  EXPECT_EQ(std::bit_cast<uint32_t>(v.Y), std::bit_cast<uint32_t>(y));
  EXPECT_EQ(std::bit_cast<uint32_t>(v.Z), std::bit_cast<uint32_t>(z));
}

// A length of 0.000005 is treated as zero instead of being scaled up, while {3, 0, 4} is divided
// by its length 5.
TEST(SharedVector3, NormalizeGivesZeroBelowTheThreshold) {
  ExpectVector(SharedVector3::Normalize({0, 0, 0}), 0, 0, 0);
  ExpectVector(SharedVector3::Normalize({0.000005f, 0, 0}), 0, 0, 0);
  ExpectVector(SharedVector3::Normalize({3, 0, 4}), 0.6f, 0, 0.8f);
}

TEST(SharedVector3, LerpClampsItsFactor) {
  const SharedVector3 a{1, 2, 3};
  const SharedVector3 b{5, -2, 7};
  ExpectVector(SharedVector3::Lerp(a, b, 1.5f), 5, -2, 7);
  ExpectVector(SharedVector3::Lerp(a, b, -1), 1, 2, 3);
  ExpectVector(SharedVector3::Lerp(a, b, 0.5f), 3, 0, 5);
}

TEST(SharedVector3, CompareMeansEqualComponents) {
  EXPECT_TRUE(SharedVector3::Compare({1, 2, 3}, {1, 2, 3}));
  // The last value is the next float above 3, so the comparison has no tolerance.
  EXPECT_FALSE(SharedVector3::Compare({1, 2, 3}, {1, 2, 3.0000002f}));
}

TEST(SharedVector3, DistanceMagnitudeAndOperators) {
  EXPECT_EQ(SharedVector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
  EXPECT_EQ(SharedVector3::Magnitude({2, 3, 6}), 7.0f);
  ExpectVector(SharedVector3{4, 6, 8} - SharedVector3{1, 1, 1}, 3, 5, 7);
  ExpectVector(SharedVector3{4, 6, 8} / 2.0f, 2, 3, 4);
  ExpectVector(SharedVector3::FromFloats(1, 2, 3), 1, 2, 3);
  ExpectVector(SharedVector3{}, 0, 0, 0);
}

}  // namespace
}  // namespace cairn
