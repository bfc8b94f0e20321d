#pragma once
// The permission service: when the services start it asks each configured permission source for
// its answer, one after another, and keeps the answers by key, so other code reads an answer
// later without asking again. No source exists in the game yet; the list is empty then.
//
//   auto permissions = manager.GetService<ads::PermissionService>();
//   std::string answer = co_await permissions->GetPermsission("consent", {});

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "framework/services/service.h"

namespace cairn::ads {

class IPermission {
 public:
  virtual ~IPermission() = default;
  // The key the answer is kept under.
  virtual std::string Permission() const = 0;
  virtual async::Task<std::string> Initialize(async::CancellationToken cancellationToken) = 0;
};

class PermissionService final : public AbstractService {
 public:
  CAIRN_TYPE(PermissionService, "Services.ConcreteServices.Advertisements.PermissionService", types::Base<AbstractService>);

  PermissionService() = default;
  explicit PermissionService(std::vector<std::shared_ptr<IPermission>> permissions) : Permissions(std::move(permissions)) {}

  bool IsNecessary() const override { return false; }
  // Asks the sources in order (a later one with the same key replaces the answer), then sets
  // Success. A source's failure ends the start with it: the answers so far stay, the state not.
  async::Task<bool> Initialize() override;
  // The stored answer (the token is not used); std::out_of_range for a key no source answered.
  async::Task<std::string> GetPermsission(const std::string& key, async::CancellationToken cancellationToken) const;

  std::vector<std::shared_ptr<IPermission>> Permissions;
  const std::map<std::string, std::string>& Results() const { return permissionResults; }

 private:
  std::map<std::string, std::string> permissionResults;
};

}  // namespace cairn::ads
