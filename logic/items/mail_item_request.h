#pragma once
// What callers hand the mail: an item id and a count. Apart from the mail module so that a
// module that only passes requests on need not parse the mail's whole declaration.

#include <cstdint>
#include <string>

#include "core/records/value_types.h"

namespace cairn {

using MailItemRequest = KeyValuePair<std::string, int32_t>;

}  // namespace cairn
