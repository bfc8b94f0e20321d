/*
 * Fills the key-to-answer map during Initialize, awaiting the sources in turn; lookups then read
 * that map and never call a source.
 */
#include "services/advertisements/permission_service.h"

#include <stdexcept>

namespace cairn::ads {

async::Task<bool> PermissionService::Initialize() {
  for (const std::shared_ptr<IPermission>& source : Permissions) {
    if (!source) continue;
    std::string answer = co_await source->Initialize({});
    permissionResults[source->Permission()] = std::move(answer);
  }
  SetState(ServiceState::Success);
  co_return true;
}

async::Task<std::string> PermissionService::GetPermsission(const std::string& key, async::CancellationToken) const {
  const auto it = permissionResults.find(key);
  // Without a co_await this is a plain function, so a missing key throws from the call itself, not
  // from the task.
  if (it == permissionResults.end()) throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
  return async::FromResult(it->second);
}

}  // namespace cairn::ads
