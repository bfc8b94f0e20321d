#include "tests/net/contract/contract_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "net/contract/network_contract.h"

namespace cairn::contract::test {
namespace {

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument(std::string("not a hex digit: ") + c);
}

class RegisterContract final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!rpc::StatusCode::IsEnumRegistered<ConnectionErrors>()) EnumContract::Register();
  }
};
[[maybe_unused]] ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new RegisterContract);

}  // namespace

Bytes Hex(std::string_view text) {
  Bytes out;
  int high = -1;
  for (char c : text) {
    if (c == ' ') continue;
    const int v = Digit(c);
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::byte>(high * 16 + v));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hex digits");
  return out;
}

}  // namespace cairn::contract::test
