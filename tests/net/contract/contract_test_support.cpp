/*
 * Registers the contract's status enumerations through a gtest environment, whose SetUp runs
 * before the first test, and turns hexadecimal text into bytes with the msgpack test helper.
 */
#include "tests/net/contract/contract_test_support.h"

#include <gtest/gtest.h>

#include "net/contract/network_contract.h"
#include "tests/platform/msgpack/hex.h"

namespace cairn::contract::test {
namespace {

class RegisterContract final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!rpc::StatusCode::IsEnumRegistered<ConnectionErrors>()) EnumContract::Register();
  }
};
// gtest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new RegisterContract);

}  // namespace

Bytes Hex(std::string_view text) { return msgpack::testing::FromHex(text); }

}  // namespace cairn::contract::test
