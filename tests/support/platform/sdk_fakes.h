#pragma once
// The platform SDKs' fakes as tests use them: a call the test did not script fails the running
// test, naming the call.

#include <gtest/gtest.h>

#include "platform/sdk/sdk_answers.h"

namespace cairn::test {

inline sdk::UnscriptedCall FailTheTest() {
  return [](const sdk::SdkCall& call) { ADD_FAILURE() << "unscripted SDK call: " << call.Name << "(" << call.Detail << ")"; };
}

}  // namespace cairn::test
