#pragma once
// EXPECT_NEAR for 3-vectors, component by component, naming the component that is off.

#include <gtest/gtest.h>

#include "engine/math/vector.h"

#define EXPECT_NEAR3(expected, actual, tolerance)              \
  do {                                                        \
    const ::cairn::engine::Vector3 e_ = (expected), a_ = (actual); \
    EXPECT_NEAR(e_.x, a_.x, tolerance) << "x";                \
    EXPECT_NEAR(e_.y, a_.y, tolerance) << "y";                \
    EXPECT_NEAR(e_.z, a_.z, tolerance) << "z";                \
  } while (false)
