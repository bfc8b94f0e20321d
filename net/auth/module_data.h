#pragma once
// NetworkIdentityProviderBase::GetModuleData (network_identity.h): a module record of the
// signed-in player from the identity service, read as the game's JSON form reads records.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/records/record.h"
#include "core/records/value_types.h"
#include "net/auth/network_identity.h"
#include "serialization/json/json_value_reader.h"

namespace cairn::auth {

template <class T>
async::Task<T> NetworkIdentityProviderBase::GetModuleData() {
  std::string_view name = RecordInfo<T>::Name;
  name.remove_prefix(name.rfind('.') == std::string_view::npos ? 0 : name.rfind('.') + 1);
  List<T> records = json::FromJson<List<T>>(ModuleDataText(name));
  if (records.empty()) throw std::runtime_error("the identity service holds no " + std::string(name));
  co_return std::move(records.front());
}

}  // namespace cairn::auth
