#pragma once
// Shared by the contract's tests: bytes from hexadecimal text, and the contract's status
// enumerations registered once for the test process, before any status code exists.

#include <string_view>

#include "core/records/value_types.h"

namespace cairn::contract::test {

// "96 01 c0" -> the three bytes; spaces are ignored.
Bytes Hex(std::string_view text);

}  // namespace cairn::contract::test
